#pragma once
#include <cstdint>
#include <wx/panel.h>

class WaveGen;

// The wave generator's model page ("SynModel"): synthesis model, FM algorithm and
// feedback, output rate, length mode and fixed length.
class SynModel : public wxPanel
{
public:
    SynModel(wxWindow* parent, WaveGen* generator);

    // The controls from the engine and the generator.
    void updateGUI();
    // Select the control's item only; neither renders.
    void setSampleRate(uint32_t rateIndex);
    void setLengthMode(uint32_t mode);

private:
    WaveGen* m_generator;
};
