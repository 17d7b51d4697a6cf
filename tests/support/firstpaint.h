#pragma once
// Waiting for what a window does once it is first drawn: pages and dialogs measure their
// labels again then, on a timer of a millisecond, and are laid out anew.
#include "support/guitest.h"
#include "support/keypress.h"

#include <wx/timer.h>

namespace guitest {

// Waits until the window `paints` watches has been drawn and the refit that first drawing
// started has run (a timer started after that one, with a longer delay, fires after it).
// False when either never happens.
inline bool waitForFirstPaintRefit(const PaintCounter& paints)
{
    if (!pumpUntil([&paints] { return paints.count() > 0; }))
        return false;
    bool fired = false;
    wxTimer later;
    later.Bind(wxEVT_TIMER, [&fired](wxTimerEvent&) { fired = true; });
    later.StartOnce(10);
    return pumpUntil([&fired] { return fired; });
}

} // namespace guitest
