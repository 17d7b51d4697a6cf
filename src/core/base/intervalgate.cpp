/*
 * Gates work by clock time: with a 100 ms interval, it opens at 0, refuses at 99 and opens again
 * at 100.
 */
#include "core/base/intervalgate.h"

IntervalGate::IntervalGate(long intervalMs, Clock& clock) : m_clock(clock), m_intervalMs(intervalMs)
{
}

bool IntervalGate::open()
{
    const long now = m_clock.nowMs();
    if (m_openedBefore && now - m_lastOpenMs < m_intervalMs)
        return false;
    m_openedBefore = true;
    m_lastOpenMs = now;
    return true;
}
