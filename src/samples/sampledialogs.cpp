/*
 * Gives the toolkit-backed SampleDialogs: wxWidgets file dialogs and message boxes, with every
 * chosen path taken through chosenPath so file names that are not valid UTF-8 survive. toolkit()
 * hands out one shared instance for the whole program.
 */
#include "samples/sampledialogs.h"

#include "samples/filequestions.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {

class ToolkitSampleDialogs : public SampleDialogs
{
public:
    wxString chooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard) override
    {
        wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard, wxFD_OPEN);
        // Cancelling returns an empty string, which callers treat as "do nothing".
        return dialog.ShowModal() == wxID_OK ? chosenPath(dialog) : wxString();
    }

    wxString chooseFileToSave(wxWindow* parent, const wxString& message, const wxString& wildcard,
                              bool confirmOverwrite) override
    {
        // The toolkit's own overwrite prompt is added only on request; chooseSaveTarget asks false
        // and asks itself after adding the extension.
        const long style = confirmOverwrite ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_SAVE;
        wxFileDialog dialog(parent, message, wxEmptyString, wxEmptyString, wildcard, style);
        return dialog.ShowModal() == wxID_OK ? chosenPath(dialog) : wxString();
    }

    bool askYesNo(wxWindow* parent, const wxString& message, const wxString& caption) override
    {
        // wxNO_DEFAULT makes No the default button.
        return wxMessageBox(message, caption, wxYES_NO | wxNO_DEFAULT | wxCENTRE, parent) == wxYES;
    }

    void showError(wxWindow* parent, const wxString& message) override
    {
        wxMessageBox(message, "Error", wxOK | wxCENTRE, parent);
    }
};

} // namespace

SampleDialogs& SampleDialogs::toolkit()
{
    // A function-local static: created on first use and shared by every caller.
    static ToolkitSampleDialogs dialogs;
    return dialogs;
}
