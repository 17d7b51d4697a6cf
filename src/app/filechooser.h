#pragma once
#include <wx/string.h>

class wxWindow;

// How the file commands ask the user for a data file and whether an existing one may be
// replaced. The program shows the toolkit's dialogs; tests answer in their place.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen path, or an empty text when the user cancelled.
    virtual wxString chooseFileToLoad(wxWindow* parent) = 0;
    // The path as the user typed or picked it (an extension may still be missing). The
    // dialog itself does not ask about replacing a file: the caller asks once, about the
    // name it actually writes.
    virtual wxString chooseFileToSave(wxWindow* parent) = 0;
    // True when the existing file at `path` may be replaced.
    virtual bool confirmReplace(wxWindow* parent, const wxString& path) = 0;
};

// The toolkit's file dialogs and a yes/no message box.
class WxFileChooser : public FileChooser
{
public:
    wxString chooseFileToLoad(wxWindow* parent) override;
    wxString chooseFileToSave(wxWindow* parent) override;
    bool confirmReplace(wxWindow* parent, const wxString& path) override;
};
