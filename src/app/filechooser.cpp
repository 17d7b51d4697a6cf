/*
 * Shows the toolkit's file dialogs for .p2k data files and asks before replacing an existing one.
 */
#include "app/filechooser.h"

#include "samples/filequestions.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {
wxString showFileDialog(wxWindow* parent, const wxString& message, const wxString& wildcard, long style)
{
    wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard, style);
    // Cancelling or closing the dialog gives an empty string, which callers read as no choice;
    // chosenPath reads the path only from a confirmed dialog.
    return dialog.ShowModal() == wxID_OK ? chosenPath(dialog) : wxString();
}
} // namespace

wxString WxFileChooser::chooseFileToLoad(wxWindow* parent)
{
    return showFileDialog(parent, "Load Data File", "Data files (*.p2k)|*.p2k", wxFD_OPEN);
}

wxString WxFileChooser::chooseFileToSave(wxWindow* parent)
{
    return showFileDialog(parent, "Save Data File", "Data Files (*.p2k)|*.p2k", wxFD_SAVE);
}

bool WxFileChooser::confirmReplace(wxWindow* parent, const wxString& path)
{
    wxString question = wxString::Format("A file named \"%s\" already exists. Do you want to replace it?",
                                         displayFileName(path));
    // No is the default button, so pressing Enter keeps the existing file.
    return wxMessageBox(question, "Save Data File", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION | wxCENTRE, parent) == wxYES;
}
