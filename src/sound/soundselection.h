#pragma once
#include "layout/soundselectionpanel.h"

class MySoundParam;
class Ziduz2000;

// Overrides the click handler of sound button N: sound N - 1 becomes current.
#define KARVENNA_SOUND_SELECTION_OVERRIDE(N)                                                                           \
    void OnSelectSound##N(wxCommandEvent&) override { selectSound(N - 1); }

// The row of sixteen sound buttons "1".."16" above the sound page: a click makes that
// sound current, the pressed button shows the current sound, a bold label marks a sound
// that holds a sample and the tooltip names it.
class SoundSelectionPanelImpl : public SoundSelectionPanel
{
public:
    static constexpr int kHeight = 42;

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

protected:
    KARVENNA_SOUND_SELECTION_OVERRIDE(1)
    KARVENNA_SOUND_SELECTION_OVERRIDE(2)
    KARVENNA_SOUND_SELECTION_OVERRIDE(3)
    KARVENNA_SOUND_SELECTION_OVERRIDE(4)
    KARVENNA_SOUND_SELECTION_OVERRIDE(5)
    KARVENNA_SOUND_SELECTION_OVERRIDE(6)
    KARVENNA_SOUND_SELECTION_OVERRIDE(7)
    KARVENNA_SOUND_SELECTION_OVERRIDE(8)
    KARVENNA_SOUND_SELECTION_OVERRIDE(9)
    KARVENNA_SOUND_SELECTION_OVERRIDE(10)
    KARVENNA_SOUND_SELECTION_OVERRIDE(11)
    KARVENNA_SOUND_SELECTION_OVERRIDE(12)
    KARVENNA_SOUND_SELECTION_OVERRIDE(13)
    KARVENNA_SOUND_SELECTION_OVERRIDE(14)
    KARVENNA_SOUND_SELECTION_OVERRIDE(15)
    KARVENNA_SOUND_SELECTION_OVERRIDE(16)

private:
    void selectSound(unsigned index);

    MySoundParam* m_soundPage;
    Ziduz2000* m_image;
};

#undef KARVENNA_SOUND_SELECTION_OVERRIDE
