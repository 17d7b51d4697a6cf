#pragma once
// Pieces the page layouts are built from.
#include "controls/label.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace LayoutParts {

// A flexible grid of `columns` columns, no gaps, flexible both ways, nothing growable.
inline wxFlexGridSizer* flexGrid(int columns)
{
    auto* sizer = new wxFlexGridSizer(0, columns, 0, 0);
    sizer->SetFlexibleDirection(wxBOTH);
    sizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return sizer;
}

// A plain panel that lets the Tab key move through its controls.
inline wxPanel* tabPanel(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
}

// A label on one line.
inline wxStaticText* label(wxWindow* parent, const wxString& text)
{
    return Label::create(parent, text);
}

// The panel takes its sizer, lays itself out and fits the sizer to itself.
inline void settle(wxPanel* panel, wxSizer* sizer)
{
    panel->SetSizer(sizer);
    panel->Layout();
    sizer->Fit(panel);
}

} // namespace LayoutParts
