#pragma once
// A LoopbackImage with the simulated instrument at the far end of its wire, on a manual
// clock: the program's real MIDI object and image talk to the instrument without real
// time passing. See support/simlink.h for how the link moves bytes and time.
#include "core/base/clock.h"
#include "support/loopbackimage.h"
#include "support/siminstrument.h"
#include "support/simlink.h"

struct SimLinkedImage : LoopbackImage {
    ManualClock clock;
    SimInstrument instrument;
    SimLink link{instrument, *wire, clock}; // goes before the base, so it is detached before the wire
};
