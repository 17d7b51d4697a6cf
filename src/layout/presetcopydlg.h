#pragma once
#include "controls/typedspinctrl.h"

#include <memory>
#include <wx/dialog.h>

class DialogFont;
class wxStaticText;
class wxToggleButton;

// Layout of the "Copy Preset" dialog: the destination preset 1..12 with a hidden line
// beside it for a text that is none, "Copy" and "Cancel". Both handlers only let the event
// go on; PresetCopyDialog does the work.
class PresetCopyDlg : public wxDialog
{
public:
    static constexpr int kSpinWidth = 50;
    static constexpr int kPresets = 12;

    PresetCopyDlg(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "Copy Preset",
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxBORDER_THEME);
    ~PresetCopyDlg() override;

    wxStaticText* m_destinationLabel = nullptr;
    TypedSpinCtrl* m_destination = nullptr;
    wxStaticText* m_destinationProblem = nullptr;
    wxToggleButton* m_copyButton = nullptr;
    wxToggleButton* m_cancelButton = nullptr;

protected:
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

private:
    std::unique_ptr<DialogFont> m_font;
};
