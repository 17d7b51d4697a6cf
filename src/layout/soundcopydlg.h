#pragma once
#include "controls/typedspinctrl.h"

#include <memory>
#include <wx/dialog.h>

class DialogFont;
class wxCheckBox;
class wxStaticText;
class wxToggleButton;

// Layout of the "Copy Sound" dialog: the destination sound 1..16 with a hidden line beside
// it for a text that is none, "Copy Parameters only", and the "Copy" and "Cancel" toggle
// buttons, whose clicks go to handlers that only let the event go on; SoundCopyDialog acts
// on them.
class SoundCopyDlg : public wxDialog
{
public:
    SoundCopyDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                 long style);
    ~SoundCopyDlg() override;

    // The controls, for the subclass and for tests that drive them.
    TypedSpinCtrl* m_destination;
    wxStaticText* m_destinationProblem;
    wxCheckBox* m_parametersOnly;
    wxToggleButton* m_copyButton;
    wxToggleButton* m_cancelButton;

protected:
    virtual void OnOK(wxCommandEvent& event) { event.Skip(); }
    virtual void OnCancel(wxCommandEvent& event) { event.Skip(); }

private:
    std::unique_ptr<DialogFont> m_font;
};
