/*
 * Builds the "Copy Preset" dialog: a two-column grid with the destination label and a 1..kPresets
 * spin field on the first row, and the "Copy" and "Cancel" toggle buttons on the second. The
 * dialog font is set up before any control is made, so every control inherits it. After layout,
 * the grid sizes the dialog to its minimum and the dialog is centred. The constructor connects
 * both buttons' toggle events, and the destructor disconnects them with the same arguments.
 */
#include "layout/presetcopydlg.h"

#include "controls/label.h"
#include "controls/pagefont.h"
#include "controls/problemline.h"

#include <algorithm>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

PresetCopyDlg::PresetCopyDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::FitContents);
    // Two columns with no gaps. Cells fill left to right: label and field on the first row, Copy
    // and Cancel on the second.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->SetFlexibleDirection(wxBOTH);
    grid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_NONE);

    m_destinationLabel = Label::create(this, "Destination:");
    grid->Add(m_destinationLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Range 1..kPresets (1..12), starting at 1, with a requested width of kSpinWidth (50).
    m_destination = new TypedSpinCtrl(this, 1, kPresets, 1, wxSize(kSpinWidth, -1));
    // GTK draws the -/+ buttons only beside room for the digits: wider than 50 pixels.
    m_destination->SetMinSize(wxSize(std::max(kSpinWidth, m_destination->GetBestSize().x), -1));
    auto* field = new wxBoxSizer(wxHORIZONTAL);
    field->Add(m_destination, 0, wxEXPAND);
    // The problem line goes into `field` beside the spin control. Its text is built from kPresets,
    // giving "Type a number from 1 to 12".
    m_destinationProblem = ProblemLine::add(this, field, wxString::Format("Type a number from 1 to %d", kPresets));
    grid->Add(field, 0, wxALL | wxEXPAND, 5);
    m_copyButton = new wxToggleButton(this, wxID_ANY, "Copy");
    grid->Add(m_copyButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_cancelButton = new wxToggleButton(this, wxID_ANY, "Cancel");
    grid->Add(m_cancelButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    SetSizer(grid);
    Layout();
    // Layout first, then Fit, so the dialog shrinks or grows to the grid's minimum size before it
    // is centred both ways.
    grid->Fit(this);
    Centre(wxBOTH);

    m_copyButton->Connect(wxEVT_TOGGLEBUTTON, wxCommandEventHandler(PresetCopyDlg::OnOK), nullptr, this);
    m_cancelButton->Connect(wxEVT_TOGGLEBUTTON, wxCommandEventHandler(PresetCopyDlg::OnCancel), nullptr, this);
}

PresetCopyDlg::~PresetCopyDlg()
{
    m_copyButton->Disconnect(wxEVT_TOGGLEBUTTON, wxCommandEventHandler(PresetCopyDlg::OnOK), nullptr, this);
    m_cancelButton->Disconnect(wxEVT_TOGGLEBUTTON, wxCommandEventHandler(PresetCopyDlg::OnCancel), nullptr, this);
}
