#pragma once
#include "layout/dcosetpanel.h"

class WaveGen;

// One oscillator's page ("DCO 1" .. "DCO 4"): each control writes its value straight into
// the engine's records of oscillator `dco` (0..3) and has the generator render again.
class DCOSet : public DCOSetPanel
{
public:
    DCOSet(wxWindow* parent, int dco, WaveGen* generator);

    // Every control from the engine's records of the page's oscillator; raises no event.
    void updateGUI();

protected:
    void OnDCOChange(wxCommandEvent& event) override;
    void OnLevelChange(wxScrollEvent& event) override;
    void OnTranspose(wxScrollEvent& event) override;
    void OnFine(wxScrollEvent& event) override;
    void OnSubOSC(wxScrollEvent& event) override;
    void OnVolWaveChange(wxCommandEvent& event) override;
    void OnVolLevelChange(wxScrollEvent& event) override;
    void OnVolFreqChange(wxScrollEvent& event) override;
    void OnADSRChange(wxScrollEvent& event) override;

private:
    void render();

    int m_dco;
    WaveGen* m_generator;
};
