#pragma once
// Pressing and looking at an on-screen keyboard as a user would.

// A left press and release in the middle of a key's lower half, as the mouse would send
// them. The keyboard holds the mouse while pressed, so its window must be on the screen.
#include "controls/keyboard.h"
#include "controls/keyboardgeometry.h"
#include "support/controlevents.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/eventfilter.h>
#include <wx/image.h>

namespace guitest {

// A point inside a key: low on a white key, in the middle of a black one.
inline wxPoint keyPoint(Keyboard* keyboard, unsigned char note)
{
    const wxRect key = KeyboardGeometry(keyboard->GetSize()).keyRects(note).outline;
    const int down = KeyboardGeometry::isBlackKey(note) ? key.height / 2 : key.height * 7 / 8;
    return key.GetPosition() + wxPoint(key.width / 2, down);
}

// A mouse button going down (or up) over a key; `type` says which.
inline void mouseOnKey(Keyboard* keyboard, wxEventType type, unsigned char note)
{
    mouseAt(keyboard, type, keyPoint(keyboard, note), type == wxEVT_LEFT_DOWN);
}

// A left click on a key, at keyPoint().
inline void clickKey(Keyboard* keyboard, unsigned char note)
{
    mouseOnKey(keyboard, wxEVT_LEFT_DOWN, note);
    mouseOnKey(keyboard, wxEVT_LEFT_UP, note);
}

inline void pressKey(Keyboard* keyboard, unsigned char note)
{
    const wxRect key = KeyboardGeometry(keyboard->GetSize()).keyRects(note).lower;
    const wxPoint at(key.x + key.width / 2, key.y + key.height / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
        mouseAt(keyboard, type, at, type == wxEVT_LEFT_DOWN);
}

// What the keyboard draws at the middle of a key's lower (white key) or upper half.
inline wxColour keyColour(Keyboard* keyboard, unsigned char note, bool upper = false)
{
    wxBitmap bitmap(keyboard->GetSize());
    {
        wxMemoryDC dc(bitmap);
        keyboard->paint(dc);
    }
    const KeyboardGeometry::KeyRects rects = KeyboardGeometry(keyboard->GetSize()).keyRects(note);
    const wxRect half = upper ? rects.upper : rects.lower;
    const wxImage picture = bitmap.ConvertToImage();
    const int x = half.x + half.width / 2;
    const int y = half.y + half.height / 2;
    return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
}

// Counts the paint events the toolkit delivers to one window, seen before any handler:
// whether a refresh really redraws the keyboard on the screen (keyColour() draws it
// itself and cannot tell).
class PaintCounter : public wxEventFilter
{
public:
    explicit PaintCounter(wxWindow* window) : m_window(window) { wxEvtHandler::AddFilter(this); }
    ~PaintCounter() override { wxEvtHandler::RemoveFilter(this); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_PAINT && event.GetEventObject() == m_window)
            ++m_count;
        return Event_Skip;
    }

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    wxWindow* m_window;
    int m_count = 0;
};

} // namespace guitest
