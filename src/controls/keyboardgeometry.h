#pragma once
#include "controls/clickarea.h"

#include <vector>
#include <wx/gdicmn.h>

// Where the keys of the on-screen keyboard lie, from the control's size alone. Five
// octaves and one key, notes 36..96: 36 white keys of width W / 35 (so the top key is cut
// off at the right edge) and 25 black keys of half the height above them.
class KeyboardGeometry
{
public:
    static constexpr unsigned lowestNote = 36;
    static constexpr unsigned highestNote = 96;
    static constexpr int whiteKeyCount = 36;
    static constexpr int blackKeyCount = 25;
    // Widths from here on would no longer fit the key width in one byte.
    static constexpr int maxWidth = 35 * 256 - 1;

    // The three rectangles painted for one key: the two colour halves and the outline.
    struct KeyRects {
        wxRect upper;
        wxRect lower;
        wxRect outline;
    };

    // Negative sizes (the toolkit's "default") count as 0; widths are capped at maxWidth.
    explicit KeyboardGeometry(const wxSize& size);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int whiteKeyWidth() const { return m_width / 35; }
    int whiteKeyHeight() const { return m_height; }
    int blackKeyWidth() const { return whiteKeyWidth() / 2 + whiteKeyWidth() / 5; }
    int blackKeyHeight() const { return m_height / 2; }

    // True for C#, D#, F#, G# and A# of every octave.
    static bool isBlackKey(unsigned note);
    static bool isDrawn(unsigned note) { return note >= lowestNote && note <= highestNote; }
    // Index 0..35 of the white key a note stands on (for a black key, the one below it).
    static int whiteKeyIndex(unsigned note);
    static unsigned whiteKeyNote(int index);

    // Left edge of the key's labels: the key's own left edge for a white key, a little
    // left of the painted edge for a black one. Meaningful for notes 36..96.
    int keyCoordinate(unsigned note) const;
    // What is painted for a drawn note (36..96).
    KeyRects keyRects(unsigned note) const;

    // The hit list: the black keys left to right, then the white keys left to right, so
    // that a black key wins over the white key beneath it.
    std::vector<ClickArea> buildClickAreas() const;

private:
    int m_width;
    int m_height;
};
