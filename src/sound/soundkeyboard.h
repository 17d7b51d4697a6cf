#pragma once
#include "controls/keyboard.h"
#include "sound/soundparam.h"

class Ziduz2000;

// The key mapping keyboard below the sound page's sub-pages. It labels the current
// sound's root key and, by the "Edit:" selection, every map's high key or one map's high
// key and transpose origin; it forwards left clicks to MySoundParam::setTransposeOrigin
// and right clicks to MySoundParam::noteEvent, which do the editing.
class SoundKeyboard : public Keyboard
{
public:
    SoundKeyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, MySoundParam* page,
                  Ziduz2000* image, unsigned char sound);

    // Each stores and repaints the whole control.
    void activateSound(unsigned char sound);
    void setKeyboardEditSelection(MySoundParam::keyboard_edit_selection_te selection);

    void setupKeyboadInfo() override;
    void noteOn() override;
    void noteOff() override {}
    void rightClick() override;

    unsigned char getCurrentSound() const { return m_sound_u8; }
    MySoundParam::keyboard_edit_selection_te getKeyboardEditSelection() const { return m_selection; }
    const NoteTextMap& getLowerLabels() const { return lowerNoteTexts; }
    const NoteTextMap& getUpperLabels() const { return upperNoteTexts; }

private:
    MySoundParam* m_page;
    Ziduz2000* m_image;
    unsigned char m_sound_u8;
    MySoundParam::keyboard_edit_selection_te m_selection = MySoundParam::KEYBOARD_EDIT_ROOT_KEY;
};
