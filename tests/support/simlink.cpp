/*
 * Connects a SimInstrument to a LoopbackMidiBackend on a ManualClock. Program sends reach the
 * instrument at the clock's time, and answers are injected into the backend. advance() walks the
 * clock through the instrument's own events so each one is handled at its exact time.
 */
#include "support/simlink.h"

SimLink::SimLink(SimInstrument& instrument, LoopbackMidiBackend& wire, ManualClock& clock)
    : m_instrument(instrument), m_wire(wire), m_clock(clock)
{
    m_instrument.setSink([this](const uint8_t* bytes, size_t count) {
        // An answer the backend refuses is dropped and counted in m_lost.
        if (!m_wire.inject(LoopbackMidiBackend::Message(bytes, bytes + count)))
            ++m_lost;
    });
    m_wire.setSendListener([this](const LoopbackMidiBackend::Message& message) {
        m_instrument.receive(message.data(), message.size(), m_clock.nowMs());
    });
}

SimLink::~SimLink()
{
    // Both callbacks capture this, so they are cleared here; otherwise a later send or tick would
    // reach a destroyed link.
    m_wire.setSendListener(nullptr);
    m_instrument.setSink(nullptr);
}

void SimLink::pump()
{
    m_instrument.tick(m_clock.nowMs());
}

void SimLink::advance(long ms)
{
    const long target = m_clock.nowMs() + ms;
    long next = m_instrument.nextEventMs();
    // A result of -1 means nothing is pending, so the loop is skipped and the clock goes straight
    // to the target.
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
    // The bound is inclusive, so step runs at most limitMs + 1 times: with limitMs 2 from time 0
    // it is called at 0, 1 and 2 ms.
    for (const long end = m_clock.nowMs() + limitMs; m_clock.nowMs() <= end; advance(1))
        if (step())
            return true;
    return false;
}
