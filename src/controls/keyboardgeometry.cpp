/*
 * Derives every key's place from the control's size: white key i starts at i times W / 35, and a
 * black key lies a fixed offset past the white key below it. The same positions feed painting,
 * label anchors and the click list.
 */
#include "controls/keyboardgeometry.h"

#include <algorithm>

namespace {
// Semitone of each white key within its octave.
constexpr unsigned whiteSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
// White-key position within the octave of the white key at or below each semitone.
constexpr int whitePositionOfSemitone[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
} // namespace

KeyboardGeometry::KeyboardGeometry(const wxSize& size)
    : m_width(std::clamp(size.x, 0, maxWidth)), m_height(std::clamp(size.y, 0, 65535))
{
}

bool KeyboardGeometry::isBlackKey(unsigned note)
{
    switch (note % 12) {
    case 1:
    case 3:
    case 6:
    case 8:
    case 10:
        return true;
    default:
        return false;
    }
}

int KeyboardGeometry::whiteKeyIndex(unsigned note)
{
    const int fromLowest = int(note) - int(lowestNote);
    // Rounded down, so notes below 36 fall in negative octaves: 35 gives octave -1, semitone 11,
    // index -1.
    const int octave = fromLowest >= 0 ? fromLowest / 12 : (fromLowest - 11) / 12;
    const int semitone = fromLowest - octave * 12;
    return octave * 7 + whitePositionOfSemitone[semitone];
}

unsigned KeyboardGeometry::whiteKeyNote(int index)
{
    return lowestNote + 12 * unsigned(index / 7) + whiteSemitones[index % 7];
}

int KeyboardGeometry::keyCoordinate(unsigned note) const
{
    const int w = whiteKeyWidth();
    const int left = whiteKeyIndex(note) * w;
    // With W = 700 a key is 20 wide; for note 37 this gives 0 + 10 + 2 = 12, two left of the
    // painted edge at 14.
    return isBlackKey(note) ? left + w / 2 + w / 10 : left;
}

KeyboardGeometry::KeyRects KeyboardGeometry::keyRects(unsigned note) const
{
    const int w = whiteKeyWidth();
    const int x = whiteKeyIndex(note) * w;
    KeyRects rects;
    if (isBlackKey(note)) {
        const int bw = blackKeyWidth();
        const int bh = blackKeyHeight();
        rects.upper = wxRect(x + bw, 0, bw, bh / 2);
        rects.lower = wxRect(x + bw, bh / 2, bw, bh / 2);
        rects.outline = wxRect(x + bw, 0, bw, bh);
        return rects;
    }
    // White keys are painted one pixel narrower than their pitch; the column between two
    // keys stays unpainted. The cut-off top key is outlined up to the control's edge.
    const int half = m_height / 2;
    rects.upper = wxRect(x, 0, w - 1, half);
    rects.lower = wxRect(x, half, w - 1, half);
    // With W = 710 the top key starts at 700 and its outline is 10 wide.
    const int outlineWidth = x + w - 1 < m_width ? w - 1 : m_width - x;
    rects.outline = wxRect(x, 0, outlineWidth, m_height);
    return rects;
}

std::vector<ClickArea> KeyboardGeometry::buildClickAreas() const
{
    const int w = whiteKeyWidth();
    const int bw = blackKeyWidth();
    std::vector<ClickArea> areas;
    areas.reserve(blackKeyCount + whiteKeyCount);
    // Stops before the top white key: 97 is black but not drawn, which leaves 25 black keys.
    for (int i = 0; i < whiteKeyCount - 1; ++i) {
        const unsigned note = whiteKeyNote(i) + 1;
        if (isBlackKey(note))
            areas.emplace_back(uint16_t(i * w + bw), 0, uint16_t(bw), uint16_t(blackKeyHeight()), uint16_t(note));
    }
    // Full pitch and full height, so the unpainted column between white keys belongs to the key on
    // its left.
    for (int i = 0; i < whiteKeyCount; ++i)
        areas.emplace_back(uint16_t(i * w), 0, uint16_t(w), uint16_t(m_height), uint16_t(whiteKeyNote(i)));
    return areas;
}
