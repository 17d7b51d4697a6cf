#pragma once
#include <wx/string.h>

class wxTextCtrl;
class wxWindow;

// Puts a page's refresh text into a field without raising a change event, and only when
// the field shows something else: a field that already shows the text keeps its caret,
// and one whose text is replaced (a typed "d#4" shown as "D#4") has it at the end.
void showText(wxTextCtrl* field, const wxString& text);

// Gives a control (a button, a label) a new label only when it shows another: GTK builds a
// button's label anew on every write, and the control is then measured and drawn again.
void setLabelIfChanged(wxWindow* control, const wxString& text);
