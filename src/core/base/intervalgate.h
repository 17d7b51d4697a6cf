#pragma once
#include "core/base/clock.h"

// Lets work through at most once per interval: the first ask opens the gate, and later
// asks open it again only once the interval has passed since it last opened.
class IntervalGate
{
public:
    IntervalGate(long intervalMs, Clock& clock = Clock::system());

    // True when the work may run now; the interval then starts again.
    bool open();

private:
    Clock& m_clock;
    long m_intervalMs;
    bool m_openedBefore = false;
    long m_lastOpenMs = 0;
};
