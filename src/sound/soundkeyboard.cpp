/*
 * A key-mapping keyboard that labels notes from the current sound's record and hands clicked notes
 * to the sound page. The two setters store the sound or the edit selection and repaint.
 * setupKeyboadInfo asks KeyMapping for the labels of that sound under that selection and adds one
 * note text per label. Note-off does nothing.
 */
#include "sound/soundkeyboard.h"

#include "core/image/ziduz2000.h"
#include "sound/keymapping.h"

SoundKeyboard::SoundKeyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                             MySoundParam* page, Ziduz2000* image, unsigned char sound)
    : Keyboard(parent, id, position, size), m_page(page), m_image(image), m_sound_u8(sound)
{
}

void SoundKeyboard::activateSound(unsigned char sound)
{
    m_sound_u8 = sound;
    Refresh(true);
}

void SoundKeyboard::setKeyboardEditSelection(MySoundParam::keyboard_edit_selection_te selection)
{
    m_selection = selection;
    Refresh(true);
}

void SoundKeyboard::setupKeyboadInfo()
{
    // With no image or a sound number outside the image's range, no label is added.
    if (m_image == nullptr || m_sound_u8 >= Ziduz2000::kSounds)
        return;
    for (const KeyMapping::Label& label : KeyMapping::labels(m_image->m_sound_ast[m_sound_u8], m_sound_u8, m_selection))
        addNoteText(label.note, wxString::FromUTF8(label.text),
                    wxColour(label.colour.red, label.colour.green, label.colour.blue), false);
}

void SoundKeyboard::noteOn()
{
    // A left click's note becomes the transpose origin. Without a page, clicks do nothing.
    if (m_page != nullptr)
        m_page->setTransposeOrigin(currentNote);
}

void SoundKeyboard::rightClick()
{
    if (m_page != nullptr)
        m_page->noteEvent(currentNote);
}
