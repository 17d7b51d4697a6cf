/*
 * Lays out the map copy dialog as a two-column grid, sizes the dialog to that grid, centres it,
 * and then binds the combo box and both toggle buttons to virtual handlers. The destructor unbinds
 * the same three bindings.
 */
#include "layout/mapcopydlg.h"

#include "controls/label.h"
#include "controls/pagefont.h"
#include "controls/problemline.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kBorder = 5;
constexpr int kDestinationWidth = 70;
} // namespace

MapCopyDlg::MapCopyDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                       const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::FitContents);
    // Clears any size limits, so the Fit below sets the dialog's size from its contents alone.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    // Cells fill left to right: the label and its field, the checkbox and an empty cell, then Copy
    // and Cancel.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_destinationLabel = Label::create(this, "Destination:");
    grid->Add(m_destinationLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    const wxSize destinationSize(kDestinationWidth, -1);
    // Made 70 pixels wide and held there by equal minimum and maximum sizes, so neither the sizer
    // nor a long entry changes its width.
    m_destination = new wxComboBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, destinationSize);
    m_destination->SetMinSize(destinationSize);
    m_destination->SetMaxSize(destinationSize);
    auto* field = new wxBoxSizer(wxHORIZONTAL);
    field->Add(m_destination, 0, 0, 0);
    // The problem line goes into the same horizontal row as the combo box, after it.
    m_destinationProblem = ProblemLine::add(this, field, "Choose a destination from the list");
    grid->Add(field, 0, wxALL, kBorder);
    m_soundMappings = new wxCheckBox(this, wxID_ANY, "Copy Sound Mappings");
    grid->Add(m_soundMappings, 0, wxALL, kBorder);
    // This empty label fills the cell beside the checkbox, so Copy and Cancel start a new row
    // together.
    m_gap = Label::create(this, wxEmptyString);
    grid->Add(m_gap, 0, wxALL, kBorder);
    m_copy = new wxToggleButton(this, wxID_ANY, "Copy");
    grid->Add(m_copy, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);
    m_cancel = new wxToggleButton(this, wxID_ANY, "Cancel");
    grid->Add(m_cancel, 0, wxALL | wxALIGN_CENTER_VERTICAL, kBorder);

    SetSizer(grid);
    Layout();
    // Sets the dialog's size to the grid's minimum size.
    grid->Fit(this);
    Centre(wxBOTH);

    // Bound to the virtual handlers, so the subclass's overrides receive the events.
    m_destination->Bind(wxEVT_COMBOBOX, &MapCopyDlg::OnDestinationChange, this);
    m_copy->Bind(wxEVT_TOGGLEBUTTON, &MapCopyDlg::OnOK, this);
    m_cancel->Bind(wxEVT_TOGGLEBUTTON, &MapCopyDlg::OnCancel, this);
}

MapCopyDlg::~MapCopyDlg()
{
    m_destination->Unbind(wxEVT_COMBOBOX, &MapCopyDlg::OnDestinationChange, this);
    m_copy->Unbind(wxEVT_TOGGLEBUTTON, &MapCopyDlg::OnOK, this);
    m_cancel->Unbind(wxEVT_TOGGLEBUTTON, &MapCopyDlg::OnCancel, this);
}
