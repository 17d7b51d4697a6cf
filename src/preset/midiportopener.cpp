#include "preset/midiportopener.h"

#include "core/midi/midi.h"

bool MidiPortOpener::open()
{
    if (m_midi == nullptr)
        return false;
    if (m_midi->isMIDIopen() || m_midi->init(false))
        return true;
    // The burst interface opens nothing, and says nothing about it.
    if (m_midi->useMIDI() && !failureTold()) {
        m_failureTold = true;
        m_openingsWhenTold = m_midi->openings();
        m_midi->reportOpenFailure();
    }
    return false;
}

bool MidiPortOpener::failureTold() const
{
    // Ports opened since, by this window or by anything else (an online edit, a
    // transfer), worked in between: a new failure is news again.
    return m_failureTold && m_midi != nullptr && m_midi->openings() == m_openingsWhenTold;
}
