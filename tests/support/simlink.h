#pragma once
// The simulated instrument on the far end of the in-memory MIDI wire, on a manual clock,
// so a test can run the program's real MIDI object, and the image's senders and receive
// parser above it, against the instrument without real time passing:
//
//   Logger logger;
//   ManualClock clock;
//   SimInstrument instrument;
//   auto backend = std::make_unique<LoopbackMidiBackend>();
//   LoopbackMidiBackend& wire = *backend;
//   MIDI midi(&logger, std::move(backend));
//   SimLink link(instrument, wire, clock); // declared after midi, so destroyed before it
//   midi.init();
//   image.sendGenericDumpRequest(0x60, true); // reaches the instrument at clock time
//   link.advance(20);                         // its answer is now in MIDI's input ring
//   image.receiveHandler();
//
// Computer to instrument: a message reaches the instrument the moment MIDI sends it.
// Instrument to computer: an answer lands in MIDI's input ring once it has crossed the
// wire, during pump(), advance() or runUntil(). Whoever moves the clock by other means
// calls pump() afterwards so the instrument can act on its own timers. Not thread-safe:
// the program's sends and the link's calls must come from one thread. Destroy the link
// before the backend (and so before a MIDI object that owns the backend).
#include "core/base/clock.h"
#include "core/midi/loopbackmidibackend.h"
#include "support/siminstrument.h"

#include <functional>

class SimLink
{
public:
    SimLink(SimInstrument& instrument, LoopbackMidiBackend& wire, ManualClock& clock);
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    // Lets the instrument act on everything due by the clock's present time.
    void pump();
    // Moves the clock `ms` forward, stopping at each of the instrument's own events on the
    // way (answers crossing, open-loop gaps), so everything happens at its exact time.
    void advance(long ms);
    // Calls `step` (one step of the program), then lets 1 ms pass, until `step` returns
    // true or `limitMs` of clock time are used up. True when `step` finished.
    bool runUntil(const std::function<bool()>& step, long limitMs);

    // Answers that found the program's input port closed and were lost, as on a cable.
    int lostMessages() const { return m_lost; }

private:
    SimInstrument& m_instrument;
    LoopbackMidiBackend& m_wire;
    ManualClock& m_clock;
    int m_lost = 0;
};
