#include "sound/soundselection.h"

#include "core/image/ziduz2000.h"
#include "samples/filequestions.h"
#include "sound/soundparam.h"

#include <cstring>
#include <string>
#include <wx/tglbtn.h>

namespace {
constexpr int kSlotFontPoints = 8;

// A sample name as the samples page shows it, so that one from an old disk in Latin-1
// shows too.
wxString nameShown(const char* name)
{
    return name == nullptr ? wxString() : displayName(std::string(name, strnlen(name, Ziduz2000::kNameBytes)));
}
} // namespace

SoundSelectionPanelImpl::SoundSelectionPanelImpl(wxWindow* parent, MySoundParam* soundPage, Ziduz2000* image)
    : SoundSelectionPanel(parent, wxID_ANY, wxDefaultPosition, wxSize(kWidth, kHeight), wxTAB_TRAVERSAL),
      m_soundPage(soundPage), m_image(image)
{
    makeActive(0);
}

void SoundSelectionPanelImpl::updateGUI()
{
    if (m_image == nullptr)
        return;
    for (unsigned i = 0; i < kButtons; ++i) {
        const wxString tip = nameShown(m_image->getSampleName(static_cast<unsigned char>(i)));
        if (m_soundButtons[i]->GetToolTipText() != tip)
            m_soundButtons[i]->SetToolTip(tip);
    }
}

void SoundSelectionPanelImpl::setEmptySlot(unsigned char slot, bool empty)
{
    if (slot >= kButtons)
        return;
    // Every refresh tells each slot's state: the button takes a font and is drawn again only
    // when it shows another (comparing whole fonts measures them, which costs more).
    wxToggleButton* button = m_soundButtons[slot];
    const wxFontWeight weight = empty ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD;
    const wxFont shown = button->GetFont();
    if (shown.GetPointSize() == kSlotFontPoints && shown.GetFamily() == wxFONTFAMILY_SWISS &&
        shown.GetStyle() == wxFONTSTYLE_SLANT && shown.GetWeight() == weight)
        return;
    button->SetFont(wxFont(kSlotFontPoints, wxFONTFAMILY_SWISS, wxFONTSTYLE_SLANT, weight));
    button->Refresh(true);
}

void SoundSelectionPanelImpl::deselectAllSoundButtons()
{
    for (wxToggleButton* button : m_soundButtons)
        button->SetValue(false);
}

void SoundSelectionPanelImpl::makeActive(unsigned char sound)
{
    deselectAllSoundButtons();
    if (sound < kButtons)
        m_soundButtons[sound]->SetValue(true);
}

void SoundSelectionPanelImpl::selectSound(unsigned index)
{
    // Whatever the click did to the button, exactly this one ends up pressed.
    makeActive(static_cast<unsigned char>(index));
    if (m_soundPage != nullptr)
        m_soundPage->activateSound(static_cast<unsigned char>(index));
}
