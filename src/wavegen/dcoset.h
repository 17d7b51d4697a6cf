#pragma once
#include <wx/panel.h>

class WaveGen;

// One oscillator's page ("DCO 1" .. "DCO 4"): waveform, volume, transpose, tune,
// sub-oscillator, volume modulation and output envelope of oscillator `dco` (0..3).
class DCOSet : public wxPanel
{
public:
    DCOSet(wxWindow* parent, int dco, WaveGen* generator);

    // The controls from the engine's records of the page's oscillator.
    void updateGUI();

private:
    int m_dco;
    WaveGen* m_generator;
};
