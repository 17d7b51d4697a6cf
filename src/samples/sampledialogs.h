#pragma once
#include <wx/string.h>

class wxWindow;

// The modal questions the sample import dialog and the samples page ask: file choosers,
// a yes/no question and the error box. The program shows the toolkit's dialogs; tests
// install answers of their own so that nothing waits for a person.
class SampleDialogs
{
public:
    virtual ~SampleDialogs() = default;
    // The chosen path; empty when the user cancelled.
    virtual wxString chooseFileToOpen(wxWindow* parent, const wxString& message, const wxString& wildcard) = 0;
    // The chosen path; empty when the user cancelled. With `confirmOverwrite` the chooser
    // asks before it returns an existing file.
    virtual wxString chooseFileToSave(wxWindow* parent, const wxString& message, const wxString& wildcard,
                                      bool confirmOverwrite) = 0;
    // True when the user answers Yes. No is the default button, so Return leaves things as
    // they are (a file about to be replaced stays).
    virtual bool askYesNo(wxWindow* parent, const wxString& message, const wxString& caption) = 0;
    // An error box with the caption "Error" and an OK button, centred.
    virtual void showError(wxWindow* parent, const wxString& message) = 0;

    // The toolkit's dialogs, shared by every page.
    static SampleDialogs& toolkit();
};
