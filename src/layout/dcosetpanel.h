#pragma once
#include <wx/panel.h>

class wxFlexGridSizer;
class wxRadioBox;
class wxSlider;
class wxStaticText;

// Layout of one oscillator page of the wave generator: the "DCO" group (waveform, and the
// sliders "Volume", "Transpose", "Tune", "Sub"), the "Volume modulation" group (waveform,
// "Modulation", "Frequency") and the "Envelope" group ("Attack", "Decay", "Sustain",
// "Mod"). Every slider is vertical with its minimum at the bottom and reports all nine
// scroll events; each handler here only lets the event go on, DCOSet does the work.
class DCOSetPanel : public wxPanel
{
public:
    DCOSetPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style);
    ~DCOSetPanel() override;

    // The three groups side by side are wider than a small display at a large font; there
    // the envelope goes under the other two. Returns whether the page changed.
    bool stackGroups();

    // The panels and controls, for the page and for tests that drive them.
    wxPanel* m_outerPanel = nullptr;
    wxPanel* m_dcoPanel = nullptr;
    wxPanel* m_sliderPanel = nullptr;
    wxRadioBox* m_waveRadio = nullptr;
    wxSlider* m_volumeSlider = nullptr;
    wxSlider* m_transposeSlider = nullptr;
    wxSlider* m_tuneSlider = nullptr;
    wxSlider* m_subSlider = nullptr;
    wxStaticText* m_volumeLabel = nullptr;
    wxStaticText* m_transposeLabel = nullptr;
    wxStaticText* m_tuneLabel = nullptr;
    wxStaticText* m_subLabel = nullptr;
    wxPanel* m_modulationPanel = nullptr;
    wxRadioBox* m_modWaveRadio = nullptr;
    wxSlider* m_modulationSlider = nullptr;
    wxSlider* m_frequencySlider = nullptr;
    wxStaticText* m_modulationLabel = nullptr;
    wxStaticText* m_frequencyLabel = nullptr;
    wxPanel* m_envelopePanel = nullptr;
    wxSlider* m_attackSlider = nullptr;
    wxSlider* m_decaySlider = nullptr;
    wxSlider* m_sustainSlider = nullptr;
    wxSlider* m_modSlider = nullptr;
    wxStaticText* m_attackLabel = nullptr;
    wxStaticText* m_decayLabel = nullptr;
    wxStaticText* m_sustainLabel = nullptr;
    wxStaticText* m_modLabel = nullptr;

protected:
    virtual void OnDCOChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLevelChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnTranspose(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFine(wxScrollEvent& event) { event.Skip(); }
    virtual void OnSubOSC(wxScrollEvent& event) { event.Skip(); }
    virtual void OnVolWaveChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnVolLevelChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnVolFreqChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnADSRChange(wxScrollEvent& event) { event.Skip(); }

private:
    // The groups: three columns side by side, or two with the envelope below.
    wxFlexGridSizer* m_groups = nullptr;

    wxPanel* createDcoGroup();
    wxPanel* createModulationGroup();
    wxPanel* createEnvelopeGroup();
    // Binds (or unbinds) the two radio boxes and the nine scroll events of each slider.
    void connectControls(bool connect);
};
