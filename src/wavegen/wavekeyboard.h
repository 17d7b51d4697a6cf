#pragma once
#include "controls/keyboard.h"

class WaveGen;

// The wave generator's keyboard: a key press makes that key the note the generator
// renders; the note shows in red with the band of keys around it that the sample can be
// played on at the generator's rate.
class WaveKeyboard : public Keyboard
{
public:
    WaveKeyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, WaveGen* generator);

    void noteOn() override;
    void noteOff() override {}

    // Colours the note and `below` / `above` keys around it (every other key plain) and
    // repaints.
    void highlightNotes(unsigned char note, unsigned char below, unsigned char above);

    static wxColour noteColour() { return wxColour(255, 0, 0); }
    static wxColour bandColour() { return wxColour(255, 210, 210); }
    // The band colour 50 darker in each channel, for the black keys in the band.
    static wxColour blackBandColour();

private:
    WaveGen* m_generator;
};
