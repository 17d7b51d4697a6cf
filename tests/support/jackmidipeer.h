#pragma once
// The far end of a MIDI cable on a JACK server: an RtMidi output and input client of its
// own, each with one virtual port, that the program's MIDI object can open by index.
// Messages arriving at the input port are handed to `onMessage` on JACK's thread.
//
//   JackMidiPeer peer("Other End", "to karvenna", "from karvenna", collect);
//   MIDI midi(&logger);
//   ASSERT_TRUE(peer.selectPortsOf(midi));
//   midi.init();
#include "core/midi/midi.h"

#include <gtest/gtest.h>
#include <rtmidi/RtMidi.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

class JackMidiPeer
{
public:
    using Message = std::vector<unsigned char>;
    using Receiver = std::function<void(const Message&)>;

    // Clients "<client> Out" and "<client> In" with the ports `outPort` (towards the
    // program) and `inPort` (from the program).
    JackMidiPeer(const std::string& client, const std::string& outPort, const std::string& inPort,
                 Receiver onMessage);
    ~JackMidiPeer();
    JackMidiPeer(const JackMidiPeer&) = delete;
    JackMidiPeer& operator=(const JackMidiPeer&) = delete;

    void send(const Message& message);
    void send(const unsigned char* bytes, std::size_t count);

    // Points MIDI's input at this peer's output port and MIDI's output at its input port.
    ::testing::AssertionResult selectPortsOf(MIDI& midi) const;

    // Waits until what MIDI sends reaches this peer. JACK makes a new connection part of
    // its graph only at a later process cycle, so bytes sent right after MIDI opened its
    // ports can be dropped on a loaded machine. Sends a tune request every few
    // milliseconds until one arrives; tune requests never reach `onMessage`. MIDI opens
    // its input before its output, so once this returns both directions are linked.
    ::testing::AssertionResult awaitLink(MIDI& midi, long limitMs = 5000);

    // Stops delivery and closes both ports, then waits until the process cycle under way
    // has ended: RtMidi's JACK client frees its buffers when destroyed while a cycle that
    // began before its port was closed may still be reading them. Safe to call more than once; the destructor
    // calls it too.
    void close();

private:
    static void deliver(double, std::vector<unsigned char>* message, void* self);

    std::string m_outPort;
    std::string m_inPort;
    Receiver m_onMessage;
    RtMidiOut m_out;
    RtMidiIn m_in;
    bool m_open = true;
    std::atomic<bool> m_probeArrived{false};
};

// The key of the first port in `ports` whose name (from `nameOf`) contains `part`; -1 when
// none does.
int findPort(const std::map<int, int>& ports, const std::function<std::string(int)>& nameOf, const std::string& part);
int findInputPort(MIDI& midi, const std::string& part);
int findOutputPort(MIDI& midi, const std::string& part);

// Waits until a JACK process cycle that was under way when ports were closed has ended
// (at once when no server answers).
void letClosedPortsSettle();

// Reads what reached MIDI's input ring, waiting (in real time, at most `limitMs`) until
// `count` bytes have come.
std::vector<unsigned char> readMidiInput(MIDI& midi, std::size_t count, long limitMs = 5000);
