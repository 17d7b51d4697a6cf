/*
 * Builds the scaled values dialog as a two-column grid of six panels: the velocity and filter
 * groups on top, the two envelope graphs in the middle, and the VCA and VCF envelope groups below.
 * Each group is a flex grid whose first two rows hold labels and whose last row holds read-only
 * value fields. The fields are written in order into m_valueFields, so indexes 0–4 are velocity,
 * 5–8 filter, 9–13 VCA and 14–18 VCF. The MapWidgets helpers make the labels, fields, grids and
 * graph panels, and the VCF graph's left press is bound in the constructor and unbound in the
 * destructor.
 */
#include "layout/mapscaledvaluesdialog.h"

#include "controls/pagefont.h"

#include "controls/envdisp.h"
#include "layout/mapwidgets.h"

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace MapWidgets;

namespace {

constexpr int kBorder = 5;
// Both graphs get this size.
const wxSize kGraphSize(245, 150);
// The widest text a field shows; the fields set no maximum length (GTK would show nothing
// of a longer text the program sets).
const char* const kWidestValue = "INST.";

// Only the groups get the sunken border; the graph panels come from newGraphPanel instead.
wxPanel* newGroupPanel(wxWindow* parent)
{
    return new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
}

// One label cell of a group's grid.
struct LabelCell {
    const char* text;
    bool title;
    int flags;
};

// Adds one cell per entry in list order, so a list fills the grid row by row.
void addLabels(wxWindow* panel, wxFlexGridSizer* grid, std::initializer_list<LabelCell> cells)
{
    for (const LabelCell& cell : cells)
        grid->Add(newLabel(panel, cell.text, cell.title), 0, cell.flags, kBorder);
}

constexpr int kCentre = wxALIGN_CENTER_HORIZONTAL;

} // namespace

MapScaledValuesDialog::MapScaledValuesDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& position, const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::FitContents);
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    // Zero rows with two columns means rows appear as panels are added; the six panels below make
    // three rows of two.
    auto* top = new wxFlexGridSizer(0, 2, 0, 0);
    top->SetFlexibleDirection(wxBOTH);
    top->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_velocityPanel = createVelocityGroup();
    top->Add(m_velocityPanel, 0, wxEXPAND | wxALL, kBorder);
    m_filterPanel = createFilterGroup();
    top->Add(m_filterPanel, 0, wxEXPAND | wxALL, kBorder);
    m_vcaGraphPanel = newGraphPanel(this, "VCA Envelope Graph", titleFont(), kGraphSize, wxEmptyString, m_vcaGraph);
    top->Add(m_vcaGraphPanel, 1, wxEXPAND | wxALL, kBorder);
    // The VCF graph panel's font names no face.
    const wxFont vcfFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString);
    m_vcfGraphPanel = newGraphPanel(this, "VCF Envelope Graph", vcfFont, kGraphSize, kVcfGraphTip, m_vcfGraph);
    top->Add(m_vcfGraphPanel, 1, wxEXPAND | wxALL, kBorder);
    // The envelope groups fill their cells; an alignment beside wxEXPAND would stop that.
    m_vcaEnvelopePanel = createEnvelopeGroup("VCA", 9);
    top->Add(m_vcaEnvelopePanel, 0, wxEXPAND | wxALL, kBorder);
    // These starts differ from MapPanel::Scaling_te, where 5 is AMP_ATTACK and 15 is
    // FILTER_CUTOFF, so an index into this dialog's fields is not a Scaling_te.
    m_vcfEnvelopePanel = createEnvelopeGroup("VCF", 14);
    top->Add(m_vcfEnvelopePanel, 0, wxEXPAND | wxALL, kBorder);

    // Layout and Fit run only after all six panels are in place. Fit sizes the dialog to the
    // grid's minimum, and Centre then places that fitted size.
    SetSizer(top);
    Layout();
    top->Fit(this);
    Centre(wxBOTH);
    // Only the VCF graph is bound. Because OnLeftDown is virtual, this member pointer dispatches
    // to a subclass's override.
    m_vcfGraph->Bind(wxEVT_LEFT_DOWN, &MapScaledValuesDialog::OnLeftDown, this);
}

MapScaledValuesDialog::~MapScaledValuesDialog()
{
    // Unbinds the same handler the constructor bound, so m_vcfGraph must still point to the graph
    // here.
    m_vcfGraph->Unbind(wxEVT_LEFT_DOWN, &MapScaledValuesDialog::OnLeftDown, this);
}

wxStaticBox* MapScaledValuesDialog::getVcfGraphBox() const
{
    // Returns nullptr if the panel's sizer is not a wxStaticBoxSizer; newGraphPanel gives the
    // panel one, which yields its box.
    auto* box = dynamic_cast<wxStaticBoxSizer*>(m_vcfGraphPanel->GetSizer());
    return box != nullptr ? box->GetStaticBox() : nullptr;
}

template <std::size_t N>
void MapScaledValuesDialog::addValueFields(wxWindow* panel, wxFlexGridSizer* grid, unsigned firstField,
                                           const int (&flags)[N])
{
    // firstField + i must stay below kValueFields (19). For example, the VCF group starts at 14
    // with five flag sets and ends at 18.
    for (std::size_t i = 0; i < N; ++i) {
        m_valueFields[firstField + i] = newValueField(panel, kWidestValue, 0);
        grid->Add(m_valueFields[firstField + i], 0, flags[i], kBorder);
    }
}

wxPanel* MapScaledValuesDialog::createVelocityGroup()
{
    wxPanel* panel = newGroupPanel(this);
    wxFlexGridSizer* grid = newGrid(5);
    // Nine labels plus "S. Start" make two rows of five. The first row is blank except for
    // "Velocity" in the middle column, and the second row holds the five column names.
    addLabels(panel, grid,
              {{"", false, wxALL},
               {"", false, wxALIGN_RIGHT | wxALL},
               {"Velocity", true, wxALIGN_RIGHT | wxTOP | wxBOTTOM},
               {"", false, wxRIGHT | wxTOP | wxBOTTOM},
               {"", false, wxALL},
               {"Attack ", false, kCentre | wxLEFT},
               {"Release", false, kCentre},
               {"VCA Peak", false, kCentre | wxLEFT},
               {"VCF Peak", false, kCentre | wxLEFT | wxBOTTOM}});
    // Added outside addLabels because it needs a tooltip.
    wxStaticText* start = newLabel(panel, "S. Start");
    start->SetToolTip("Sample Start Point");
    grid->Add(start, 0, kCentre | wxLEFT, kBorder);
    // One flag set per field in column order; the five sets produce fields 0–4.
    const int fieldFlags[] = {wxALIGN_RIGHT | wxLEFT | wxRIGHT, wxALIGN_RIGHT | wxLEFT | wxRIGHT,
                              wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, wxALIGN_RIGHT | wxLEFT | wxRIGHT,
                              wxLEFT | wxRIGHT | wxBOTTOM};
    addValueFields(panel, grid, 0, fieldFlags);
    finish(panel, grid);
    return panel;
}

wxPanel* MapScaledValuesDialog::createFilterGroup()
{
    wxPanel* panel = newGroupPanel(this);
    wxFlexGridSizer* grid = newGrid(4);
    // Eight labels fill two rows of four. "Fil" is right-aligned with no right border and "ter"
    // has no left border, so the word reads across the two middle columns.
    addLabels(panel, grid,
              {{"", false, wxALL},
               {"Fil", true, wxALIGN_RIGHT | wxLEFT | wxTOP | wxBOTTOM},
               {"ter", true, wxRIGHT | wxTOP | wxBOTTOM},
               {"", false, wxALIGN_RIGHT | wxALL},
               {"Cutoff ", false, kCentre | wxLEFT},
               {"Reson.", false, kCentre | wxLEFT},
               {"Env. Amt", false, kCentre | wxLEFT},
               {"KB Track", false, kCentre | wxLEFT | wxBOTTOM}});
    const int fieldFlags[] = {wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, kCentre | wxLEFT | wxRIGHT,
                              wxALIGN_RIGHT | wxLEFT | wxRIGHT, kCentre | wxLEFT | wxRIGHT};
    // Fields 5–8, under Cutoff, Reson., Env. Amt and KB Track.
    addValueFields(panel, grid, 5, fieldFlags);
    finish(panel, grid);
    return panel;
}

wxPanel* MapScaledValuesDialog::createEnvelopeGroup(const wxString& title, unsigned firstField)
{
    wxPanel* panel = newGroupPanel(this);
    wxFlexGridSizer* grid = newGrid(5);
    // The first row is blank, the title right-aligned, "Envelope", blank, blank. The second row
    // holds the five stage names, and the third row holds the fields.
    grid->Add(newLabel(panel, ""), 0, wxALL, kBorder);
    grid->Add(newLabel(panel, title, true), 0, wxALIGN_RIGHT | wxALL, kBorder);
    addLabels(panel, grid,
              {{"Envelope", true, wxTOP | wxBOTTOM},
               {"", false, wxRIGHT | wxTOP | wxBOTTOM},
               {"", false, wxALL},
               {"Attack", false, kCentre},
               {"Decay", false, kCentre},
               {"Sustain", false, kCentre},
               {"Release", false, kCentre | wxLEFT | wxBOTTOM},
               {"  2nd Rel.", false, kCentre | wxBOTTOM}});
    // The VCF group's decay field has no bottom border.
    const int decayFlags = wxALIGN_RIGHT | wxLEFT | wxRIGHT | (title == "VCA" ? wxBOTTOM : 0);
    // For example, createEnvelopeGroup("VCF", 14) leaves decay field 15 without a bottom border,
    // while "VCA" gives field 10 one.
    const int fieldFlags[] = {wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, decayFlags, wxLEFT | wxRIGHT,
                              kCentre | wxLEFT | wxRIGHT, kCentre | wxLEFT | wxRIGHT};
    addValueFields(panel, grid, firstField, fieldFlags);
    finish(panel, grid);
    return panel;
}
