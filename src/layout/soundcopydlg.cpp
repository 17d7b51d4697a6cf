/*
 * Builds the "Copy Sound" dialog as a two-column grid: the destination label and field with its
 * problem line, the "Copy Parameters only" check box, then the "Copy" and "Cancel" toggle buttons.
 * The dialog font is set up before any control exists, the grid is then fitted and the dialog
 * centred when shown. Both buttons' clicks are bound at the end of construction and unbound in the
 * destructor.
 */
#include "layout/soundcopydlg.h"

#include "controls/centrewhenshown.h"
#include "controls/label.h"
#include "controls/pagefont.h"
#include "controls/problemline.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kBorder = 5;
constexpr int kDestinationWidth = 50;
constexpr int kSounds = 16;
} // namespace

SoundCopyDlg::SoundCopyDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                           const wxSize& size, long style)
    : wxDialog(parent, id, title, position, size, style)
{
    // First: the controls made below inherit the font.
    m_font = std::make_unique<DialogFont>(*this, parent, DialogFont::Sizing::FitContents);
    // Zero rows means rows grow as cells are added, so each two Add calls fill one row.
    auto* cells = new wxFlexGridSizer(0, 2, 0, 0);
    cells->SetFlexibleDirection(wxBOTH);
    cells->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);

    auto* destinationLabel = Label::create(this, "Destination:");
    cells->Add(destinationLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_destination = new TypedSpinCtrl(this, 1, kSounds, 1);
    // GTK draws the −/+ buttons only beside room for the digits: at least 50 pixels, or the
    // width GTK asks for.
    m_destination->SetMinSize(wxSize(std::max(kDestinationWidth, m_destination->GetBestSize().x), -1));
    auto* field = new wxBoxSizer(wxHORIZONTAL);
    field->Add(m_destination, 0, wxEXPAND);
    // The text is built from kSounds, so with 16 it reads "Type a number from 1 to 16".
    m_destinationProblem = ProblemLine::add(this, field, wxString::Format("Type a number from 1 to %d", kSounds));
    cells->Add(field, 0, wxEXPAND | wxALL, kBorder);

    m_parametersOnly = new wxCheckBox(this, wxID_ANY, "Copy Parameters only");
    cells->Add(m_parametersOnly, 0, wxALL, kBorder);
    // An empty label fills the check box's second column, so the two buttons share the next row.
    cells->Add(Label::create(this, wxEmptyString), 0, wxEXPAND | wxALL, kBorder);

    m_copyButton = new wxToggleButton(this, wxID_ANY, "Copy");
    cells->Add(m_copyButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);
    m_cancelButton = new wxToggleButton(this, wxID_ANY, "Cancel");
    cells->Add(m_cancelButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, kBorder);

    SetSizer(cells);
    Layout();
    // Fit shrinks or grows the dialog to the grid's minimum size, overriding the size passed in.
    cells->Fit(this);
    centreWhenShown(*this);

    m_copyButton->Bind(wxEVT_TOGGLEBUTTON, &SoundCopyDlg::OnOK, this);
    m_cancelButton->Bind(wxEVT_TOGGLEBUTTON, &SoundCopyDlg::OnCancel, this);
}

SoundCopyDlg::~SoundCopyDlg()
{
    // Unbind takes the same event type, handler and object as the constructor's Bind.
    m_copyButton->Unbind(wxEVT_TOGGLEBUTTON, &SoundCopyDlg::OnOK, this);
    m_cancelButton->Unbind(wxEVT_TOGGLEBUTTON, &SoundCopyDlg::OnCancel, this);
}
