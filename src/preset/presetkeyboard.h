#pragma once
#include "controls/keyboard.h"

class MIDI;
class MidiPortOpener;
class MyPresetParam;
class Ziduz2000;

// The keyboard that shows how one preset lays its two maps over the keys: each sound's
// range in the sound's colour, its number on the range's top key, and in Split mode the
// split point marked "S". On the preset page (with the controller) a click sets a split
// point of the current preset; in the MIDI keyboard window (with MIDI) it plays the note
// on the instrument, unless a transfer is running.
class PresetKeyboard : public Keyboard
{
public:
    PresetKeyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, MyPresetParam* controller,
                   Ziduz2000* image, MIDI* midi, unsigned char preset);

    // Shows preset 0..11 and repaints.
    void setPreset(unsigned char preset);
    unsigned char getPreset() const { return m_preset_u8; }
    // While true presses and releases send nothing and never open the ports.
    void setMIDIInhibit(bool inhibit) { m_inhibit = inhibit; }
    bool getMIDIInhibit() const { return m_inhibit; }
    // Who opens the ports for a press; without one, MIDI::init, which reports each failure.
    void setPortOpener(MidiPortOpener* opener) { m_opener = opener; }

    void setupKeyboadInfo() override;
    void noteOn() override;
    void noteOff() override;

private:
    bool portsOpen();

    MyPresetParam* m_controller;
    unsigned char m_preset_u8;
    Ziduz2000* m_image;
    MIDI* m_midi;
    bool m_inhibit = false;
    MidiPortOpener* m_opener = nullptr;
};
