#pragma once
#include <wx/string.h>

class wxSizer;
class wxStaticText;
class wxWindow;

// A short line beside a field that says why the field's text cannot be used. It keeps its
// room while hidden, so a dialog keeps its size as the line comes and goes.
namespace ProblemLine {
// The line, hidden, added to `row` after the field.
wxStaticText* add(wxWindow* parent, wxSizer* row, const wxString& text);
} // namespace ProblemLine
