#pragma once
#include "core/midi/midibackend.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

class MidiCallThread;
class RtMidiClient;
class ServerWatch;

// Which MIDI service to ask for.
enum class MidiApiChoice_te { Default, Alsa, Jack };

// Reads the KARVENNA_MIDI_API value: "alsa" or "jack" (any case) force that service; no
// value means the default order. `valid` is false for anything else (which falls back to
// the default order).
MidiApiChoice_te parseMidiApiChoice(const char* value, bool* valid = nullptr);

// The real MIDI ports through RtMidi: one output client ("RtMidi Output Client") and one
// input client ("RtMidi Input Client", queue limit 100) on the same service. Without a
// forced choice the platform's default service is tried first and JACK when creating that
// client throws; when neither can be created the backend has no ports and every open
// fails. Every library error is caught and printed; none leaves this class.
//
// Calls into RtMidi run on a thread of their own and are waited for at most a set time
// (kCallLimit): a JACK server that went away or hangs leaves a call hanging there, not on
// the caller's thread. A call that does not end in time fails, and so does every call
// while it hangs. RtMidi's error callback is installed, so an error it reports that way
// fails the call as the exception it replaces would; for a send, a warning fails it too
// (ALSA reports a message it could not send only as a warning). On JACK a watch on the
// server tells when it has gone: sends fail from then on.
class RtMidiBackend : public MidiBackend
{
public:
    // The longest message that is sent; a longer one is refused. The program's longest is
    // a sound record dump of 157 bytes, and MIDI hands over at most 255 (a packet's
    // length is one byte). RtMidi's JACK output would drop a message larger than its
    // internal ring (16 KB) without a word.
    static constexpr std::size_t kMaxMessageBytes = 1024;
    // How long a call into the service may take. A live JACK server takes a message at
    // once and closes a port within one process cycle.
    static constexpr std::chrono::milliseconds kCallLimit{2000};

    // Honours KARVENNA_MIDI_API.
    RtMidiBackend();
    explicit RtMidiBackend(MidiApiChoice_te choice);

    // What a backend is made of; tests hand in a fake library. A missing client means no
    // service (no ports); a missing watch means a server that never goes.
    struct Parts {
        std::unique_ptr<RtMidiClient> input;
        std::unique_ptr<RtMidiClient> output;
        std::unique_ptr<ServerWatch> watch;
        std::chrono::milliseconds callLimit = kCallLimit;
    };
    explicit RtMidiBackend(Parts parts);

    // Waits for the clients to close, each within the call limit; a service that hangs
    // keeps them (and the thread that calls it) until the process ends.
    ~RtMidiBackend() override;
    RtMidiBackend(const RtMidiBackend&) = delete;
    RtMidiBackend& operator=(const RtMidiBackend&) = delete;

    unsigned inputPortCount() override;
    unsigned outputPortCount() override;
    std::string inputPortName(unsigned port) override;
    std::string outputPortName(unsigned port) override;
    bool openInput(unsigned port) override;
    bool openOutput(unsigned port) override;
    void closeInput() override;
    void closeOutput() override;
    // False for a message longer than kMaxMessageBytes, once the server has gone, when the
    // service reported a failure, and when it did not take the message in time.
    bool send(const unsigned char* bytes, std::size_t count) override;
    void setInputHandler(InputHandler handler) override;
    // The JACK server has gone, or a call into the service hangs.
    bool serviceLost() override;

    // "ALSA", "JACK" or "none": the service the clients were created on.
    std::string apiName() const;

private:
    struct Client;
    struct InputSink;

    static Parts partsFor(MidiApiChoice_te choice);
    unsigned portCount(const std::shared_ptr<Client>& client);
    std::string portName(const std::shared_ptr<Client>& client, unsigned port);
    bool openPort(const std::shared_ptr<Client>& client, unsigned port, const char* portName);
    void closePort(const std::shared_ptr<Client>& client);
    void printNoAnswer(const char* call) const;
    static void onMessage(double timestamp, std::vector<unsigned char>* message, void* sink);

    std::unique_ptr<MidiCallThread> m_calls;
    std::shared_ptr<InputSink> m_sink;
    std::shared_ptr<Client> m_in;
    std::shared_ptr<Client> m_out;
    std::shared_ptr<ServerWatch> m_watch;
    int m_api = 0; // RtMidi::Api of the clients
    bool m_inputOpen = false;
    bool m_outputOpen = false;
};
