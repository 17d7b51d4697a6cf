#pragma once
#include "layout/synthmodel.h"

#include <cstdint>

class WaveGen;

// The wave generator's model page ("SynModel"): the synthesis model, FM algorithm and
// feedback go straight into the engine; the rate, length mode and fixed length go to the
// generator; every change renders again.
class SynModel : public SynthModel
{
public:
    SynModel(wxWindow* parent, WaveGen* generator);

    // Model, FM algorithm, FM feedback and sample length from the engine and the
    // generator; the rate, the length mode and the slider's enabled state stay.
    void updateGUI();
    // Select the control's item only; neither renders. A value the control has no item
    // for (only from a damaged settings block) leaves the rate as it is and selects no
    // length mode.
    void setSampleRate(uint32_t rateIndex);
    uint32_t getSampleRate() const;
    // Also enables the sample-length slider for fixed length (0) only.
    void setLengthMode(uint32_t mode);
    uint32_t getLengthMode() const;

protected:
    void OnModelChange(wxCommandEvent& event) override;
    void OnFMAlgChange(wxScrollEvent& event) override;
    void OnFMFeedbackChange(wxScrollEvent& event) override;
    void OnDestSampleRate(wxCommandEvent& event) override;
    void OnLengthMode(wxCommandEvent& event) override;
    void OnLength(wxScrollEvent& event) override;

private:
    void enableLength(uint32_t mode);

    WaveGen* m_generator;
};
