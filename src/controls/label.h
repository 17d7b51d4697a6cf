#pragma once
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxStaticText;
class wxWindow;

// The labels of the program's windows. Each takes the font of the window it is made in, as
// every control does; a plain label that takes it asks GTK for the attributes of the font it
// had before and measures itself again, work that costs as much as making the label and
// changes nothing: the label is measured once it is made.
namespace Label {
wxStaticText* create(wxWindow* parent, const wxString& text, const wxSize& size = wxDefaultSize, long style = 0);
} // namespace Label
