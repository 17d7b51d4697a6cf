#pragma once
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class EnvDisp;
class wxFlexGridSizer;
class wxPanel;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxWindow;

// What the map editor's layouts (the map page and the scaled values dialog) make alike:
// the bold title font, unwrapped labels, read-only value fields and their panels' grids.
namespace MapWidgets {

// Bold 8-point "Tahoma" of the swiss family.
wxFont titleFont();

// A label that never wraps; in the title font when `title`.
wxStaticText* newLabel(wxWindow* parent, const wxString& text, bool title = false);

// A read-only, centred field of the light 3D colour, at least 40 pixels wide and wide
// enough for `widest` inside GTK's entry padding. `maxLength` 0 sets no maximum: a
// toolkit maximum also cuts what the program sets.
wxTextCtrl* newValueField(wxWindow* parent, const wxString& widest, unsigned long maxLength);

// A grid of `columns` without gaps, flexible both ways, its fixed cells as specified.
wxFlexGridSizer* newGrid(int columns);

// A graph in a titled box on a panel of its own, the panel in `font` (the box title's).
// Returns the panel; the graph goes to `graph`.
wxPanel* newGraphPanel(wxWindow* parent, const wxString& title, const wxFont& font, const wxSize& graphSize,
                       const wxString& tooltip, EnvDisp*& graph);

// The VCF graph's tooltip, on the map page and in the scaled values dialog.
extern const char* const kVcfGraphTip;

// A panel is finished before it joins its parent: sizer set, laid out, fitted.
void finish(wxWindow* panel, wxSizer* sizer);

} // namespace MapWidgets
