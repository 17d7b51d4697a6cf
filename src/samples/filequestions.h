#pragma once
#include "core/files/fileextension.h"

#include <string>
#include <vector>
#include <wx/string.h>

class SampleDialogs;
class wxFileDialog;
class wxWindow;

// The questions every page's file commands share: the path a chooser returned in the
// file system's own bytes, and the one question before a file is replaced.
//
// File names are bytes: a name that is not valid UTF-8 (a Latin-1 "café.p2k" from an old
// disk) must load like any other. Paths travel between the program's parts as wxString,
// which keeps such bytes as private characters, so the two conversions below give back
// the very bytes; for people a name is shown through displayName().

// The path as the file system spells it; empty when it cannot be represented.
std::string toFileSystemPath(const wxString& path, const wxMBConv& conversion = *wxConvFileName);
// The reverse, for a path the file system gave; empty when its encoding cannot hold it.
wxString fromFileSystemPath(const std::string& path, const wxMBConv& conversion = *wxConvFileName);
// A path or name for people: UTF-8 when it is, the locale's encoding next, Latin-1 last,
// so no name shows empty.
wxString displayName(const std::string& path);
// The last part of a path, for people.
wxString displayFileName(const wxString& path);
// The file the user accepted in a toolkit file dialog, taken from the file chooser itself
// in the file system's bytes (the toolkit's own answer drops a name that is not valid
// UTF-8). A name the file system's encoding cannot hold comes back as text that names no
// file, so the command reports its usual error instead of doing nothing.
wxString chosenPath(wxFileDialog& dialog);
wxString chosenPathFrom(const std::string& bytes, const wxString& toolkitPath,
                        const wxMBConv& conversion = *wxConvFileName);
bool fileExists(const std::string& path);

// Asks once whether the existing files may be replaced; true when the user says Yes.
bool confirmReplacing(SampleDialogs& dialogs, wxWindow* parent, const std::vector<std::string>& existing,
                      const wxString& caption);

// Where a "Save" command writes: the chooser's path with `extension` appended by `rule`.
// When that file exists the program asks once, under `caption`, about it; the chooser
// asks nothing, as it only knows the name typed, which may not be the file written.
// Empty when the user cancelled or declined.
std::string chooseSaveTarget(SampleDialogs& dialogs, wxWindow* parent, const wxString& message,
                             const wxString& wildcard, const std::string& extension,
                             FileExtension::Match_te rule, const wxString& caption);
