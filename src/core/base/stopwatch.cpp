/*
 * Times as the clock's reading minus a stored start; setClock restarts it, since readings of two
 * clocks cannot be subtracted.
 */
#include "core/base/stopwatch.h"

StopWatch::StopWatch(Clock& clock) : m_clock(&clock), m_startMs(clock.nowMs()) {}

void StopWatch::Start()
{
    m_startMs = m_clock->nowMs();
}

long StopWatch::Time() const
{
    return m_clock->nowMs() - m_startMs;
}

void StopWatch::Sleep_ms(long ms)
{
    m_clock->sleepMs(ms);
}

void StopWatch::setClock(Clock& clock)
{
    m_clock = &clock;
    Start();
}
