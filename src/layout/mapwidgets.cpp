/*
 * Builds the pieces shared by the map layouts: labels that can take a bold title font, fixed-width
 * read-only value fields, flex grids that grow by rows, and graph panels that wrap an EnvDisp in a
 * titled static box. Each helper creates its window under the given parent and returns it. finish
 * attaches a sizer and shrinks the window to that sizer's minimum.
 */
#include "layout/mapwidgets.h"

#include "controls/envdisp.h"
#include "controls/label.h"

#include <algorithm>
#include <wx/panel.h>
#include <wx/statbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace MapWidgets {
namespace {
constexpr int kValueFieldWidth = 40;
}

const char* const kVcfGraphTip =
    "Click to switch between VCF Envelope Settings and VCF Cutoff Modulation by the Envelope Settings";

wxFont titleFont()
{
    return wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Tahoma");
}

wxStaticText* newLabel(wxWindow* parent, const wxString& text, bool title)
{
    auto* label = Label::create(parent, text);
    if (title)
        label->SetFont(titleFont());
    return label;
}

wxTextCtrl* newValueField(wxWindow* parent, const wxString& widest, unsigned long maxLength)
{
    auto* field = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(kValueFieldWidth, -1),
                                 wxTE_READONLY | wxTE_CENTRE);
    // The width is the larger of 40 and the size needed to show widest, so a narrow widest still
    // gets 40 pixels.
    const int width = std::max(kValueFieldWidth, field->GetSizeFromTextSize(field->GetTextExtent(widest)).x);
    field->SetInitialSize(wxSize(width, -1));
    // A maxLength of zero means no limit is set.
    if (maxLength > 0)
        field->SetMaxLength(maxLength);
    field->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    return field;
}

wxFlexGridSizer* newGrid(int columns)
{
    // Zero rows means rows are added as cells fill the columns; for example, ten cells in five
    // columns make two rows.
    auto* grid = new wxFlexGridSizer(0, columns, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    return grid;
}

wxPanel* newGraphPanel(wxWindow* parent, const wxString& title, const wxFont& font, const wxSize& graphSize,
                       const wxString& tooltip, EnvDisp*& graph)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    panel->SetFont(font); // before the box, so that its title shows in it
    auto* box = new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, title), wxVERTICAL);
    // graph is written through the reference, so the caller's pointer is set before this returns.
    graph = new EnvDisp(panel, wxID_ANY, wxDefaultPosition, graphSize);
    if (!tooltip.empty())
        graph->SetToolTip(tooltip);
    // wxEXPAND alone: wx 3.2 refuses an alignment beside it in a box sizer.
    box->Add(graph, 1, wxEXPAND, 0);
    finish(panel, box);
    return panel;
}

void finish(wxWindow* panel, wxSizer* sizer)
{
    // The sizer must be attached before Fit, which then sizes the panel to the sizer's minimum.
    panel->SetSizer(sizer);
    panel->Layout();
    sizer->Fit(panel);
}

} // namespace MapWidgets
