#pragma once
#include <memory>
#include <wx/dialog.h>

class DialogFont;
class wxCheckBox;
class wxComboBox;
class wxFlexGridSizer;
class wxScrollEvent;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

// Layout of the configuration dialog: font size, audio device, MIDI ports and channel,
// and the burst interface rows. Every handler only lets the event go on; CfgDlg does the
// work.
class ConfigDlg : public wxDialog
{
public:
    static constexpr int kLabelWidth = 100;
    // The clock divider slider's range and the COM ports offered (COM1 to COM9).
    static constexpr int kMinDivider = 4;
    static constexpr int kMaxDivider = 16;
    static constexpr int kComPorts = 9;

    ConfigDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "Configuration",
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    ~ConfigDlg() override;

protected:
    virtual void OnFontSize(wxCommandEvent& event) { event.Skip(); }
    virtual void OnAudioDevice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnInDevice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnOutDevice(wxCommandEvent& event) { event.Skip(); }
    virtual void OnChannel(wxSpinEvent& event);
    virtual void OnUseBurstHW(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBurstAlways(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBurstHWCOM(wxCommandEvent& event) { event.Skip(); }
    virtual void OnBurstSpeed(wxScrollEvent& event);

    wxComboBox* m_fontSize = nullptr;
    wxComboBox* m_audioDevice = nullptr;
    wxComboBox* m_inDevice = nullptr;
    wxComboBox* m_outDevice = nullptr;
    wxSpinCtrl* m_channel = nullptr;
    wxCheckBox* m_useBurst = nullptr;
    wxCheckBox* m_burstAlways = nullptr;
    wxComboBox* m_comPort = nullptr;
    wxSlider* m_divider = nullptr;
    wxTextCtrl* m_speed = nullptr;

private:
    void createControls();
    void arrange();
    // Adds a label and its control to `grid`; returns the label for its tooltip.
    wxStaticText* addRow(wxFlexGridSizer* grid, const wxString& label, wxWindow* control,
                         int labelWidth = kLabelWidth);
    void connectEvents();
    void disconnectEvents();
    std::unique_ptr<DialogFont> m_font;
};
