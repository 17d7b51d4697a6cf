#include "preset/midiportopener.h"

#include "core/midi/midi.h"

bool MidiPortOpener::open()
{
    if (m_midi == nullptr)
        return false;
    if (m_midi->isMIDIopen())
        return true;
    if (m_midi->init(false)) {
        m_failureTold = false;
        return true;
    }
    // The burst interface opens nothing, and says nothing about it.
    if (m_midi->useMIDI() && !m_failureTold) {
        m_failureTold = true;
        m_midi->reportOpenFailure();
    }
    return false;
}
