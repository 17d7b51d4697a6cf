#include "preset/presetcopydialog.h"

#include <wx/stattext.h>
#include <wx/tglbtn.h>

PresetCopyDialog::PresetCopyDialog(wxWindow* parent, wxWindowID, const wxPoint&)
    : PresetCopyDlg(parent, wxID_ANY, "Copy Preset", wxDefaultPosition, wxDefaultSize,
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxBORDER_THEME)
{
    m_destination->explainWith(m_destinationProblem);
}

int PresetCopyDialog::getDestination() const
{
    return m_destination->typedValue().value_or(0);
}

void PresetCopyDialog::OnOK(wxCommandEvent&)
{
    // A text that names no preset copies nothing: the dialog stays, and its line says why.
    if (!m_destination->typedValue()) {
        m_copyButton->SetValue(false);
        return;
    }
    m_copy = true;
    EndModal(wxID_OK);
}

void PresetCopyDialog::OnCancel(wxCommandEvent&)
{
    m_copy = false;
    EndModal(wxID_CANCEL);
}
