#include "sound/soundselection.h"

#include "core/image/ziduz2000.h"
#include "sound/soundparam.h"

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/tglbtn.h>

namespace {
constexpr int kButtonWidth = 50;
constexpr int kSlotFontPoints = 8;

wxFont buttonFont(int points, bool bold)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_SLANT, bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
}
} // namespace

SoundSelectionPanelImpl::SoundSelectionPanelImpl(wxWindow* parent, MySoundParam* soundPage, Ziduz2000* image)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), wxTAB_TRAVERSAL),
      m_soundPage(soundPage), m_image(image)
{
    SetMinSize(wxSize(kWidth, -1));
    SetMaxSize(wxSize(kWidth, -1));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (unsigned i = 0; i < kButtons; ++i) {
        if (i == kButtons / 2)
            row->Add(new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                     wxEXPAND | wxALL, 9);
        row->Add(createButton(i), 0, wxALL, 5);
    }
    SetSizer(row);
    Layout();
    makeActive(0);
}

wxToggleButton* SoundSelectionPanelImpl::createButton(unsigned index)
{
    auto* button = new wxToggleButton(this, wxID_ANY, wxString::Format("%u", index + 1), wxDefaultPosition,
                                      wxSize(kButtonWidth, -1), wxDOUBLE_BORDER);
    button->SetFont(buttonFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize(), true));
    button->SetForegroundColour(*wxWHITE);
    button->SetBackgroundColour(*wxBLACK);
    button->Bind(wxEVT_TOGGLEBUTTON, [this, index](wxCommandEvent&) { OnSelectSound(index); });
    m_buttons[index] = button;
    return button;
}

void SoundSelectionPanelImpl::updateGUI()
{
    if (m_image == nullptr)
        return;
    for (unsigned i = 0; i < kButtons; ++i) {
        const char* name = m_image->getSampleName(static_cast<unsigned char>(i));
        m_buttons[i]->SetToolTip(wxString::FromUTF8(name != nullptr ? name : ""));
    }
}

void SoundSelectionPanelImpl::setEmptySlot(unsigned char slot, bool empty)
{
    if (slot >= kButtons)
        return;
    m_buttons[slot]->SetFont(buttonFont(kSlotFontPoints, !empty));
    m_buttons[slot]->Refresh(true);
}

void SoundSelectionPanelImpl::deselectAllSoundButtons()
{
    for (wxToggleButton* button : m_buttons)
        button->SetValue(false);
}

void SoundSelectionPanelImpl::makeActive(unsigned char sound)
{
    deselectAllSoundButtons();
    if (sound < kButtons)
        m_buttons[sound]->SetValue(true);
}

void SoundSelectionPanelImpl::OnSelectSound(unsigned index)
{
    // Whatever the click did to the button, exactly this one ends up pressed.
    makeActive(static_cast<unsigned char>(index));
    if (m_soundPage != nullptr)
        m_soundPage->activateSound(static_cast<unsigned char>(index));
}
