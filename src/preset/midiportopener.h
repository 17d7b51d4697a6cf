#pragma once

class MIDI;

// Opens the MIDI ports for the MIDI keyboard window's wheel and keys, which try again at
// every movement and press: when the ports cannot be opened the user is told once, not at
// every event of a drag; later failures are only logged. Once the ports have been open,
// whoever opened them, or after rearm() (the configuration dialog was closed, the user
// may have mended the settings), the next failure is told again.
class MidiPortOpener
{
public:
    explicit MidiPortOpener(MIDI* midi) : m_midi(midi) {}

    // True when the ports are open, opening them if need be.
    bool open();
    void rearm() { m_failureTold = false; }
    // True while a failure is to be kept quiet.
    bool failureTold() const;

private:
    MIDI* m_midi;
    bool m_failureTold = false;
    unsigned long m_openingsWhenTold = 0;
};
