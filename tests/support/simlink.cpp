#include "support/simlink.h"

SimLink::SimLink(SimInstrument& instrument, LoopbackMidiBackend& wire, ManualClock& clock)
    : m_instrument(instrument), m_clock(clock), m_link(instrument, wire, clock)
{
}

void SimLink::advance(long ms)
{
    const long target = m_clock.nowMs() + ms;
    long next = m_instrument.nextEventMs();
    while (next >= 0 && next <= target) {
        m_clock.advance(next - m_clock.nowMs());
        pump();
        const long after = m_instrument.nextEventMs();
        if (after == next)
            break; // due but not yet movable (e.g. an answer still crossing); the target will do
        next = after;
    }
    m_clock.advance(target - m_clock.nowMs());
    pump();
}

bool SimLink::runUntil(const std::function<bool()>& step, long limitMs)
{
    for (const long end = m_clock.nowMs() + limitMs; m_clock.nowMs() <= end; advance(1))
        if (step())
            return true;
    return false;
}
