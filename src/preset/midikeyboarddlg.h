#pragma once
#include "app/eventdelivery.h"
#include "preset/midiportopener.h"
#include "preset/presetkeyboard.h"

#include <memory>
#include <wx/dialog.h>

class DialogFont;
class MIDI;
class MIDIKeyPresetSelImpl;
class MyPanel;
class Ziduz2000;
class wxSlider;
class wxToggleButton;

// The MIDI keyboard window: a top-level window of its own (no parent) from which the user
// plays the instrument: a row of preset buttons that select a preset everywhere, a
// modulation wheel that sends controller 1, and the preset keyboard, which shows the
// selected preset's maps and sends notes. Wheel and keys open the MIDI ports when they
// are closed and send nothing while a transfer runs. Its close box only hides it.
class MIDIKeyboardDlg : public wxDialog
{
public:
    // Kept hidden between uses: its controls sit out the idle loop until it is shown.
    bool SendIdleEvents(wxIdleEvent& event) override
    {
        return eventdelivery::passIdleOverShownWindows(this, event);
    }

    static constexpr unsigned kPresets = 12;
    static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;
    static constexpr int kWheelId = 8000;
    static constexpr unsigned char kModWheelController = 1;

    // Not shown by the constructor.
    MIDIKeyboardDlg(const wxString& title, const wxPoint& position, int width, int height, MyPanel* panel,
                    MIDI* midi, Ziduz2000* image);
    ~MIDIKeyboardDlg() override;

    // While true, the wheel and the keyboard send nothing and leave the ports closed.
    void setMIDIInhibit(bool inhibit);
    bool getMIDIInhibit() const { return m_inhibit; }
    // Shows a preset selected anywhere: the keyboard draws preset 0..11 and its button is
    // pressed.
    void activatePreset(unsigned char preset);
    // A preset button was pressed: the main panel makes that preset current everywhere.
    void presetSelected(unsigned char preset);
    // The settings may have changed: the next failure to open the ports is told again.
    void rearmMIDIFailureReport() { m_opener.rearm(); }

    wxToggleButton* getPresetButton(unsigned index) const;
    PresetKeyboard* getKeys() const { return m_keyboard; }
    wxSlider* getModWheel() const { return m_modWheel; }

private:
    void OnModWheelChange(wxScrollEvent& event);
    void OnClose(wxCloseEvent& event);

    MyPanel* m_panel;
    MIDI* m_midi;
    PresetKeyboard* m_keyboard = nullptr;
    MIDIKeyPresetSelImpl* m_presetRow = nullptr;
    wxSlider* m_modWheel = nullptr;
    bool m_inhibit = false;
    MidiPortOpener m_opener;
    std::unique_ptr<DialogFont> m_font;

    wxDECLARE_EVENT_TABLE();
};
