/*
 * Builds a fixed-width row of sixteen BlackToggleButton sound buttons in a horizontal box sizer,
 * with a vertical line inserted before the ninth button. Each button is bound to its own virtual
 * handler from the handlers table. The constructor binds and the destructor unbinds with the same
 * event, handler and sink, so index i must stay paired with OnSelectSound(i+1).
 */
#include "layout/soundselectionpanel.h"

#include "controls/blacktogglebutton.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kButtonWidth = 50;
constexpr int kButtonBorder = 5;
// The divider gets a 9-pixel border on every side, and with wxEXPAND it spans the row's height.
constexpr int kDividerBorder = 9;
} // namespace

const std::array<SoundSelectionPanel::Handler, SoundSelectionPanel::kButtons>& SoundSelectionPanel::handlers()
{
    // Built on the first call; entry i belongs to button i.
    static const std::array<Handler, kButtons> table = {
        &SoundSelectionPanel::OnSelectSound1,  &SoundSelectionPanel::OnSelectSound2,
        &SoundSelectionPanel::OnSelectSound3,  &SoundSelectionPanel::OnSelectSound4,
        &SoundSelectionPanel::OnSelectSound5,  &SoundSelectionPanel::OnSelectSound6,
        &SoundSelectionPanel::OnSelectSound7,  &SoundSelectionPanel::OnSelectSound8,
        &SoundSelectionPanel::OnSelectSound9,  &SoundSelectionPanel::OnSelectSound10,
        &SoundSelectionPanel::OnSelectSound11, &SoundSelectionPanel::OnSelectSound12,
        &SoundSelectionPanel::OnSelectSound13, &SoundSelectionPanel::OnSelectSound14,
        &SoundSelectionPanel::OnSelectSound15, &SoundSelectionPanel::OnSelectSound16,
    };
    return table;
}

SoundSelectionPanel::SoundSelectionPanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                         long style)
    : wxPanel(parent, id, position, size, style)
{
    // The minimum and maximum are both 980, so the width is fixed while the height is left free.
    SetMinSize(wxSize(kWidth, -1));
    SetMaxSize(wxSize(kWidth, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (unsigned i = 0; i < kButtons; ++i) {
        // With 16 buttons the divider goes in at i == 8, before the button labelled "9".
        if (i == kButtons / 2) {
            m_divider = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL);
            row->Add(m_divider, 0, wxEXPAND | wxALL, kDividerBorder);
        }
        row->Add(createButton(i), 0, wxALL, kButtonBorder);
    }
    SetSizer(row);
    Layout();
    // Bound through the virtual handlers, so the subclass's overrides run.
    for (unsigned i = 0; i < kButtons; ++i)
        m_soundButtons[i]->Bind(wxEVT_TOGGLEBUTTON, handlers()[i], this);
}

SoundSelectionPanel::~SoundSelectionPanel()
{
    for (unsigned i = 0; i < kButtons; ++i)
        m_soundButtons[i]->Unbind(wxEVT_TOGGLEBUTTON, handlers()[i], this);
}

wxToggleButton* SoundSelectionPanel::createButton(unsigned index)
{
    // White on black, and the current sound black on white: GTK shows no pressed state
    // over a black background.
    auto* button = new BlackToggleButton(this, wxID_ANY, wxString::Format("%u", index + 1), wxDefaultPosition,
                                         wxSize(kButtonWidth, -1), wxDOUBLE_BORDER);
    // The point size follows the system GUI font, with a slanted, bold Swiss face.
    button->SetFont(wxFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize(), wxFONTFAMILY_SWISS,
                           wxFONTSTYLE_SLANT, wxFONTWEIGHT_BOLD));
    // The button is stored before it is returned so the constructor's bind loop can find it.
    m_soundButtons[index] = button;
    return button;
}
