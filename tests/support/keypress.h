#pragma once
// A left press and release in the middle of a key's lower half on an on-screen keyboard,
// as the mouse would send them. The keyboard holds the mouse while pressed, so its window
// must be on the screen.
#include "controls/keyboard.h"
#include "controls/keyboardgeometry.h"

namespace guitest {

inline void pressKey(Keyboard* keyboard, unsigned char note)
{
    const wxRect key = KeyboardGeometry(keyboard->GetSize()).keyRects(note).lower;
    const wxPoint at(key.x + key.width / 2, key.y + key.height / 2);
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(keyboard);
        event.SetPosition(at);
        event.SetLeftDown(type == wxEVT_LEFT_DOWN);
        keyboard->GetEventHandler()->ProcessEvent(event);
    }
}

} // namespace guitest
