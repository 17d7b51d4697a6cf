#pragma once
#include <wx/string.h>

class wxTextCtrl;

// Puts a page's refresh text into a field without raising a change event, and only when
// the field shows something else: a field that already shows the text keeps its caret,
// and one whose text is replaced (a typed "d#4" shown as "D#4") has it at the end.
void showText(wxTextCtrl* field, const wxString& text);
