/*
 * Sets up the far end of a MIDI link on JACK and the helpers tests use around it. The constructor
 * opens the peer's two virtual ports and sends incoming messages through the static deliver().
 * deliver() turns a lone tune request into a flag and passes every other message to the receiver.
 * selectPortsOf() points the MIDI object at those ports by name, and awaitLink() then probes
 * through MIDI until that flag is set. close() stops delivery before closing the ports and then
 * waits out the JACK cycle under way; the destructor does the same.
 */
#include "support/jackmidipeer.h"

#include "support/jackserver.h"

#include <atomic>
#include <chrono>
#include <jack/jack.h>
#include <thread>

JackMidiPeer::JackMidiPeer(const std::string& client, const std::string& outPort, const std::string& inPort,
                           Receiver onMessage)
    : m_outPort(outPort), m_inPort(inPort), m_onMessage(std::move(onMessage)),
      m_out(RtMidi::UNIX_JACK, client + " Out"), m_in(RtMidi::UNIX_JACK, client + " In")
{
    // SysEx reaches the receiver, while timing clock and active sensing messages are dropped by
    // RtMidi before the callback.
    m_in.ignoreTypes(false, true, true);
    // The callback is installed before the port opens, so nothing that arrives once the port
    // exists goes by without it.
    m_in.setCallback(&JackMidiPeer::deliver, this);
    m_out.openVirtualPort(m_outPort);
    m_in.openVirtualPort(m_inPort);
}

JackMidiPeer::~JackMidiPeer()
{
    close();
}

void JackMidiPeer::close()
{
    if (!m_open)
        return;
    // Cleared first, so the destructor's call after an explicit close() returns at once.
    m_open = false;
    // Delivery is cancelled before the ports close, so `m_onMessage` is not called while the peer
    // is being taken apart.
    m_in.cancelCallback();
    m_in.closePort();
    m_out.closePort();
    // The RtMidi members are destroyed only after the destructor's body has run, so this wait
    // comes before their buffers are freed.
    letClosedPortsSettle();
}

void JackMidiPeer::send(const Message& message)
{
    m_out.sendMessage(&message);
}

void JackMidiPeer::send(const unsigned char* bytes, std::size_t count)
{
    m_out.sendMessage(bytes, count);
}

namespace {
constexpr unsigned char kTuneRequest = 0xF6;
}

void JackMidiPeer::deliver(double, std::vector<unsigned char>* message, void* self)
{
    auto* peer = static_cast<JackMidiPeer*>(self);
    // Only a one-byte message equal to the probe sets the flag; on JACK's thread, so the flag is
    // atomic.
    if (message->size() == 1 && message->front() == kTuneRequest)
        peer->m_probeArrived = true;
    else
        peer->m_onMessage(*message);
}

::testing::AssertionResult JackMidiPeer::awaitLink(MIDI& midi, long limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!m_probeArrived && std::chrono::steady_clock::now() < deadline) {
        // The probe leaves through MIDI's output port and must arrive at `m_inPort`. Each round
        // sends one probe and then sleeps up to 20 ms in 1 ms steps, so the default 5000 ms allows
        // at most about 250 probes.
        midi.sendMIDIPacket(&kTuneRequest, 1);
        for (int waited = 0; waited < 20 && !m_probeArrived; ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_probeArrived)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "nothing MIDI sent reached \"" << m_inPort << "\" in " << limitMs
                                         << " ms";
}

::testing::AssertionResult JackMidiPeer::selectPortsOf(MIDI& midi) const
{
    // Crosswise: MIDI's input must be the peer's output port, and MIDI's output must be the peer's
    // input port.
    const int in = findInputPort(midi, m_outPort);
    const int out = findOutputPort(midi, m_inPort);
    if (in < 0)
        return ::testing::AssertionFailure() << "MIDI has no input port named like \"" << m_outPort << "\"";
    if (out < 0)
        return ::testing::AssertionFailure() << "MIDI has no output port named like \"" << m_inPort << "\"";
    midi.setInDeviceID(static_cast<unsigned char>(in));
    midi.setOutDeviceID(static_cast<unsigned char>(out));
    return ::testing::AssertionSuccess();
}

// Entries are tried in ascending key order, and the first name containing `part` wins; an empty
// `part` matches the first port.
int findPort(const std::map<int, int>& ports, const std::function<std::string(int)>& nameOf, const std::string& part)
{
    for (const auto& entry : ports)
        if (nameOf(entry.first).find(part) != std::string::npos)
            return entry.first;
    return -1;
}

int findInputPort(MIDI& midi, const std::string& part)
{
    return findPort(midi.getInputDeviceList(), [&](int key) { return midi.getInputPortName(key); }, part);
}

int findOutputPort(MIDI& midi, const std::string& part)
{
    return findPort(midi.getOutputDeviceList(), [&](int key) { return midi.getOutputPortName(key); }, part);
}

void letClosedPortsSettle()
{
    // Without a server no cycle is under way (and a new client would take the others down).
    if (!JackServer::anyRunning())
        return;
    // A client of our own counts the process cycles that begin from now on. The server
    // runs each cycle to its end before the next (synchronous mode), so once two have
    // begun, the one under way when the ports closed is over.
    jack_client_t* client = jack_client_open("Karvenna Test Cycles", JackNoStartServer, nullptr);
    // Without a client of its own there is nothing to count, so it returns at once without
    // waiting.
    if (client == nullptr)
        return;
    std::atomic<int> cycles{0};
    jack_set_process_callback(
        client,
        [](jack_nframes_t, void* count) {
            ++*static_cast<std::atomic<int>*>(count);
            return 0;
        },
        &cycles);
    if (jack_activate(client) == 0) {
        // The bound only guards against a server that stopped running cycles.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (cycles < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Deactivated before `cycles` leaves scope, because the process callback writes to it
        // through the pointer.
        jack_deactivate(client);
    }
    jack_client_close(client);
}

std::vector<unsigned char> readMidiInput(MIDI& midi, std::size_t count, long limitMs)
{
    std::vector<unsigned char> received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // Returns fewer than `count` bytes when the deadline passes first. It sleeps 5 ms only while
    // the ring is empty, so bytes already waiting are taken back to back.
    while (received.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (midi.dataAvailable())
            received.push_back(midi.getDataByte());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return received;
}
