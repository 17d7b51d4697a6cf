#pragma once
#include <wx/panel.h>

class wxComboBox;
class wxRadioBox;
class wxSlider;
class wxStaticText;

// Layout of the wave generator's model page: the "Algorithm" group (synthesis model, FM
// algorithm and FM feedback) and the "Output" group (sample rate, length mode and sample
// length). Every slider reports all nine scroll events; each handler here only lets the
// event go on, SynModel does the work.
class SynthModel : public wxPanel
{
public:
    SynthModel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style);
    ~SynthModel() override;

    // The panels and controls, for the page and for tests that drive them.
    wxPanel* m_contentPanel = nullptr;
    wxRadioBox* m_modelRadio = nullptr;
    wxPanel* m_fmPanel = nullptr;
    wxStaticText* m_fmAlgorithmLabel = nullptr;
    wxSlider* m_fmAlgorithmSlider = nullptr;
    wxStaticText* m_fmFeedbackLabel = nullptr;
    wxSlider* m_fmFeedbackSlider = nullptr;
    wxRadioBox* m_sampleRateRadio = nullptr;
    wxStaticText* m_lengthModeLabel = nullptr;
    wxComboBox* m_lengthModeCombo = nullptr;
    wxStaticText* m_sampleLengthLabel = nullptr;
    wxSlider* m_sampleLengthSlider = nullptr;

protected:
    virtual void OnModelChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnFMAlgChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnFMFeedbackChange(wxScrollEvent& event) { event.Skip(); }
    virtual void OnDestSampleRate(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLengthMode(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLength(wxScrollEvent& event) { event.Skip(); }

private:
    wxSizer* createAlgorithmGroup();
    wxSizer* createOutputGroup();
    // Binds (or unbinds) the two radio boxes, the combo box's selection and the nine
    // scroll events of each slider.
    void connectControls(bool connect);
};
