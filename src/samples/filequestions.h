#pragma once
#include "core/files/fileextension.h"

#include <string>
#include <vector>
#include <wx/string.h>

class SampleDialogs;
class wxWindow;

// The questions every page's file commands share: the path a chooser returned in the
// file system's own bytes, and the one question before a file is replaced.

// The path as the file system spells it; empty when it cannot be represented.
std::string toFileSystemPath(const wxString& path);
bool fileExists(const std::string& path);

// Asks once whether the existing files may be replaced; true when the user says Yes.
bool confirmReplacing(SampleDialogs& dialogs, wxWindow* parent, const std::vector<std::string>& existing,
                      const wxString& caption);

// Where a "Save" command writes: the chooser's path (the chooser itself asks before it
// returns an existing file), with `extension` appended by `rule`. The chooser never saw
// a name the program appended to, so when that file exists the program asks once, under
// `caption`. Empty when the user cancelled or declined.
std::string chooseSaveTarget(SampleDialogs& dialogs, wxWindow* parent, const wxString& message,
                             const wxString& wildcard, const std::string& extension,
                             FileExtension::Match_te rule, const wxString& caption);
