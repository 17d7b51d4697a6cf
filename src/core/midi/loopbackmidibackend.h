#pragma once
#include "core/midi/midibackend.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// An in-memory MIDI wire for tests and the simulated instrument: whoever holds it is the
// other end. It keeps every message MIDI sent through the open output port, and inject()
// hands bytes to MIDI through the same input handler RtMidi would call, on the caller's
// thread. Knobs make opening or sending fail. Safe to use from several threads.
class LoopbackMidiBackend : public MidiBackend
{
public:
    using Message = std::vector<unsigned char>;
    using SendListener = std::function<void(const Message& message)>;

    explicit LoopbackMidiBackend(std::vector<std::string> inputPorts = {"Loopback In"},
                                 std::vector<std::string> outputPorts = {"Loopback Out"});

    unsigned inputPortCount() override;
    unsigned outputPortCount() override;
    std::string inputPortName(unsigned port) override;
    std::string outputPortName(unsigned port) override;
    bool openInput(unsigned port) override;
    bool openOutput(unsigned port) override;
    void closeInput() override;
    void closeOutput() override;
    bool send(const unsigned char* bytes, std::size_t count) override;
    void setInputHandler(InputHandler handler) override;
    bool serviceLost() override;

    // --- the other end ---
    // Delivers one received message; false (nothing delivered) while the input is closed.
    bool inject(const Message& bytes);
    // Called with each message that left, after it was recorded, outside any lock, so a
    // listener may inject an answer.
    void setSendListener(SendListener listener);
    Message takeSentBytes();                 // everything sent so far, concatenated; then forgotten
    std::vector<Message> takeSentMessages(); // the same, message by message
    int sendAttempts() const;                // send() calls, including those refused

    // --- state, for checks ---
    bool inputOpen() const;
    bool outputOpen() const;
    int openedInputPort() const;  // -1 while closed
    int openedOutputPort() const; // -1 while closed
    int inputOpenCount() const;   // successful opens so far
    int outputOpenCount() const;

    // --- fault knobs ---
    void setFailInputOpen(bool fail);
    void setFailOutputOpen(bool fail);
    // The next `count` sends fail (nothing leaves); a negative count makes every send fail.
    void failNextSends(int count);
    // The service behind the ports has gone: sends and opens fail until it is back.
    void setServiceLost(bool lost);

private:
    mutable std::mutex m_mutex;
    std::mutex m_handlerMutex;
    std::vector<std::string> m_inputPorts;
    std::vector<std::string> m_outputPorts;
    int m_inputPort = -1;
    int m_outputPort = -1;
    int m_inputOpens = 0;
    int m_outputOpens = 0;
    bool m_failInputOpen = false;
    bool m_failOutputOpen = false;
    int m_failSends = 0;
    bool m_serviceLost = false;
    int m_sendAttempts = 0;
    std::vector<Message> m_sent;
    InputHandler m_handler;
    SendListener m_listener;
};
