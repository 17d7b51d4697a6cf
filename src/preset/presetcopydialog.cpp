#include "preset/presetcopydialog.h"

#include <wx/spinctrl.h>

PresetCopyDialog::PresetCopyDialog(wxWindow* parent, wxWindowID, const wxPoint&)
    : PresetCopyDlg(parent, wxID_ANY, "Copy Preset", wxDefaultPosition, wxDefaultSize,
                    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxBORDER_THEME)
{
}

int PresetCopyDialog::getDestination() const
{
    return m_destination->GetValue();
}

void PresetCopyDialog::OnOK(wxCommandEvent&)
{
    m_copy = true;
    EndModal(wxID_OK);
}

void PresetCopyDialog::OnCancel(wxCommandEvent&)
{
    m_copy = false;
    EndModal(wxID_CANCEL);
}
