#include "preset/presetkeyboard.h"

#include "core/midi/midi.h"
#include "preset/midiportopener.h"
#include "preset/presetkeylayout.h"
#include "preset/presetparam.h"

#include <algorithm>

namespace {
wxColour toColour(const SoundColour& colour)
{
    return wxColour(colour.red, colour.green, colour.blue);
}
} // namespace

PresetKeyboard::PresetKeyboard(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                               MyPresetParam* controller, Ziduz2000* image, MIDI* midi, unsigned char preset)
    : Keyboard(parent, id, position, size), m_controller(controller), m_preset_u8(preset), m_image(image),
      m_midi(midi)
{
}

void PresetKeyboard::setPreset(unsigned char preset)
{
    m_preset_u8 = preset;
    Refresh(true);
}

void PresetKeyboard::setupKeyboadInfo()
{
    if (m_image == nullptr)
        return;
    const PresetKeyLayout::View view = PresetKeyLayout::viewOf(*m_image, m_preset_u8);
    // A keyboard mode beyond the nine draws nothing new: the last colours stay.
    if (!view.drawn)
        return;
    for (unsigned key = PresetKeyLayout::kFirstKey; key <= PresetKeyLayout::kLastKey; ++key) {
        const auto note = static_cast<unsigned char>(key);
        setUpperNoteColour(note, toColour(view.upperOf(key)));
        setLowerNoteColour(note, toColour(view.lowerOf(key)));
    }
    for (const PresetKeyLayout::Label& label : view.labels)
        addNoteText(label.key, wxString::FromUTF8(label.text), label.red ? wxColour(255, 0, 0) : *wxBLACK,
                    label.upper);
}

bool PresetKeyboard::portsOpen()
{
    if (m_midi->isMIDIopen())
        return true;
    return m_opener != nullptr ? m_opener->open() : m_midi->init();
}

void PresetKeyboard::noteOn()
{
    if (m_controller != nullptr)
        m_controller->handleKeyboardNoteEvent(currentNote);
    // A click on a key's top edge has velocity 0, which MIDI reads as a note-off: the key
    // would look pressed and play nothing.
    if (m_midi != nullptr && !m_inhibit && portsOpen())
        m_midi->sendNoteOn(currentNote, std::max<unsigned char>(currentVelocity, 1));
}

void PresetKeyboard::noteOff()
{
    // A release never opens the ports: a failed opening is not tried (and told) twice.
    if (m_midi != nullptr && !m_inhibit && m_midi->isMIDIopen())
        m_midi->sendNoteOff(currentNote, currentVelocity);
}
