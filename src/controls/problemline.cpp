#include "controls/problemline.h"

#include "controls/label.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {
constexpr int kGap = 8;
} // namespace

namespace ProblemLine {

wxStaticText* add(wxWindow* parent, wxSizer* row, const wxString& text)
{
    wxStaticText* line = Label::create(parent, text);
    // GTK measures a label that was never shown in its default font, not the dialog's:
    // the room is the text's own extent in the line's font (as GTK gives a shown label).
    line->SetMinSize(line->GetTextExtent(text) + wxSize(1, 0));
    row->Add(line, 0, wxLEFT | wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN, kGap);
    line->Hide();
    return line;
}

} // namespace ProblemLine
