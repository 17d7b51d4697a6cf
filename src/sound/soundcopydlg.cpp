#include "sound/soundcopydlg.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

SoundCopyDialog::SoundCopyDialog(wxWindow* parent, wxWindowID, const wxPoint&)
    : SoundCopyDlg(parent, wxID_ANY, "Copy Sound", wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxDOUBLE_BORDER)
{
    m_parametersOnly->SetValue(true);
    m_destination->explainWith(m_destinationProblem);
}

int SoundCopyDialog::ShowModal()
{
    // Whatever ended the last showing, this one copies only when "Copy" ends it.
    m_copy = false;
    m_copyButton->SetValue(false);
    m_cancelButton->SetValue(false);
    return SoundCopyDlg::ShowModal();
}

bool SoundCopyDialog::getCopyParametersOnly() const
{
    return m_parametersOnly->GetValue();
}

int SoundCopyDialog::getDestination() const
{
    return m_destination->typedValue().value_or(0);
}

void SoundCopyDialog::OnOK(wxCommandEvent&)
{
    // A text that names no sound copies nothing: the dialog stays, and its line says why.
    if (!m_destination->typedValue()) {
        m_copyButton->SetValue(false);
        return;
    }
    m_copy = true;
    close(wxID_OK);
}

void SoundCopyDialog::OnCancel(wxCommandEvent&)
{
    m_copy = false;
    close(wxID_CANCEL);
}

void SoundCopyDialog::close(int answer)
{
    if (IsModal())
        EndModal(answer);
    else
        Hide();
}
