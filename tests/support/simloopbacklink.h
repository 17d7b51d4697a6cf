#pragma once
// Puts the simulated instrument on the far end of the in-memory MIDI wire: every message
// the program sends through the loopback reaches the instrument at the clock's present
// time, and every answer is handed to the program's input once it has crossed the wire.
// Call pump() whenever the clock has moved (for instance in each step of a job) so the
// instrument can act on its own timers. Not thread-safe: the program's sends and pump()
// must come from one thread. Destroy the link before the backend (and so before a MIDI
// object that owns the backend).
#include "core/clock.h"
#include "core/loopbackmidibackend.h"
#include "support/siminstrument.h"

class SimLoopbackLink
{
public:
    SimLoopbackLink(SimInstrument& instrument, LoopbackMidiBackend& backend, const Clock& clock);
    ~SimLoopbackLink();
    SimLoopbackLink(const SimLoopbackLink&) = delete;
    SimLoopbackLink& operator=(const SimLoopbackLink&) = delete;

    void pump();
    // Answers that found the program's input port closed and were lost, as on a real cable.
    int lostMessages() const { return m_lost; }

private:
    SimInstrument& m_instrument;
    LoopbackMidiBackend& m_backend;
    const Clock& m_clock;
    int m_lost = 0;
};
