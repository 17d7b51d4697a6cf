/*
 * Draws and handles the map page's keyboard. At each paint it recomputes the key ranges that the
 * current map gives its sounds and colours them. At each key press it opens the scaled values of
 * every sound whose range holds the note, through the controller.
 */
#include "map/mapkeyboard.h"

#include "controls/soundspans.h"
#include "core/image/mapscaling.h"
#include "map/mapparam.h"

MapKeyboard::MapKeyboard(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                         MyMapParam* controller, Ziduz2000* image, unsigned char map)
    : Keyboard(parent, id, position, size), m_controller(controller), m_map(map), m_image(image)
{
}

void MapKeyboard::activateMap(unsigned char map)
{
    m_map = map;
    Refresh(true, nullptr);
}

void MapKeyboard::setupKeyboadInfo()
{
    const auto spans = KeyRanges::walk(MapScaling::keyboardRanges(*m_image, m_map));
    resetKeyboardColours();
    showSoundSpans(*this, spans, KeyHalves::Both, false);
}

void MapKeyboard::noteOn()
{
    // When several ranges overlap at the note, each of those sounds opens its own dialog in turn.
    const auto spans = KeyRanges::walk(MapScaling::keyboardRanges(*m_image, m_map));
    for (uint8_t sound : KeyRanges::soundsAt(spans, currentNote))
        if (m_controller != nullptr)
            m_controller->showScaledSampleValues(sound);
}
