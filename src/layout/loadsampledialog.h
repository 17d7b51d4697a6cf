#pragma once
#include <memory>
#include <wx/dialog.h>
#include <wx/spinctrl.h>

class DialogFont;
class WaveDisp;
class wxButton;
class wxOwnerDrawnComboBox;
class wxPanel;
class wxRadioBox;
class wxTextCtrl;

// Layout of the sample import dialog: the waveform view, the rate and channel choices,
// the point and information fields, the SoundFont sample list and the four buttons. Every
// handler only lets the event go on; LoadSampleDlg does the work.
class LoadSampleDialog : public wxDialog
{
public:
    LoadSampleDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "Import Sample",
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(600, 540),
                     long style = wxDEFAULT_DIALOG_STYLE);
    ~LoadSampleDialog() override;

    // The controls, for the subclass and for tests that drive them.
    wxPanel* m_viewPanel;
    WaveDisp* m_waveDisp;
    wxRadioBox* m_sampleRateBox;
    wxTextCtrl* m_inputRateText;
    wxTextCtrl* m_sampleWordsText;
    wxSpinCtrl* m_startPointSpin;
    wxSpinCtrl* m_endPointSpin;
    wxRadioBox* m_channelBox;
    // Editable, with a popup that draws only the rows in view: a SoundFont may list tens
    // of thousands of samples, which GTK's own combo box takes minutes to fill.
    wxOwnerDrawnComboBox* m_soundCombo;
    wxTextCtrl* m_rootKeyText;
    wxButton* m_loadButton;
    wxButton* m_playButton;
    wxButton* m_importButton;
    wxButton* m_cancelButton;

protected:
    virtual void OnDestSampleRate(wxCommandEvent& event) { event.Skip(); }
    virtual void OnStartPoint(wxSpinEvent& event) { event.Skip(); }
    virtual void OnEndPoint(wxSpinEvent& event) { event.Skip(); }
    virtual void OnChannelSelect(wxCommandEvent& event) { event.Skip(); }
    virtual void OnSoundChange(wxCommandEvent& event) { event.Skip(); }
    virtual void OnLoad(wxCommandEvent& event) { event.Skip(); }
    virtual void OnPlay(wxCommandEvent& event) { event.Skip(); }
    virtual void OnImport(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

private:
    wxPanel* createViewPanel();
    wxPanel* createSettingsPanel();
    wxPanel* createButtonPanel();
    void connectEvents();
    void disconnectEvents();
    std::unique_ptr<DialogFont> m_font;
};
