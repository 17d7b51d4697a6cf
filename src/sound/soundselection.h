#pragma once
#include <array>
#include <wx/panel.h>

class MySoundParam;
class Ziduz2000;
class wxToggleButton;

// The row of sixteen sound buttons "1".."16" above the sound page: a click makes that
// sound current, the pressed button shows the current sound, a bold label marks a sound
// that holds a sample and the tooltip names it.
class SoundSelectionPanelImpl : public wxPanel
{
public:
    static constexpr int kWidth = 980;
    static constexpr int kHeight = 42;
    static constexpr unsigned kButtons = 16;

    // All buttons released but the first; no sound is activated.
    SoundSelectionPanelImpl(wxWindow* parent, MySoundParam* soundPage, Ziduz2000* image);

    // Each button's tooltip becomes its slot's sample name.
    void updateGUI();
    // An 8-point label, normal weight when the slot is empty, bold when it is used. Sounds
    // above 15 are ignored.
    void setEmptySlot(unsigned char slot, bool empty);
    // Only the button of sound 0..15 pressed (none for a larger number); activates nothing.
    void makeActive(unsigned char sound);
    void deselectAllSoundButtons();

    wxToggleButton* getButton(unsigned index) const { return m_buttons[index]; }

private:
    wxToggleButton* createButton(unsigned index);
    void OnSelectSound(unsigned index);

    MySoundParam* m_soundPage;
    Ziduz2000* m_image;
    std::array<wxToggleButton*, kButtons> m_buttons{};
};
