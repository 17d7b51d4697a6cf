#pragma once
#include "core/base/clock.h"

// Millisecond stopwatch with a blocking pause, running from construction.
class StopWatch
{
public:
    explicit StopWatch(Clock& clock = Clock::system());

    void Start();
    long Time() const;
    // Blocks the caller (or, on a test clock, advances time); the stopwatch keeps running.
    void Sleep_ms(long ms);

    void setClock(Clock& clock);

private:
    Clock* m_clock;
    long m_startMs;
};
