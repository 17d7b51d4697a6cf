#pragma once
#include <cstddef>
#include <functional>
#include <string>

// The narrow door between MIDI and whatever carries the bytes: the operating system's
// MIDI service (RtMidiBackend) or an in-memory wire that a test holds the other end of
// (LoopbackMidiBackend). Nothing here throws; a failure is a false result, and the
// reason has already been printed.
class MidiBackend
{
public:
    // Receives one whole MIDI message, on the backend's input thread.
    using InputHandler = std::function<void(double timestamp, const unsigned char* bytes, std::size_t count)>;

    virtual ~MidiBackend() = default;

    // Ports as the service reports them now, numbered from 0.
    virtual unsigned inputPortCount() = 0;
    virtual unsigned outputPortCount() = 0;
    // Empty for a port that does not exist.
    virtual std::string inputPortName(unsigned port) = 0;
    virtual std::string outputPortName(unsigned port) = 0;

    // False when the port does not exist or the service refused.
    virtual bool openInput(unsigned port) = 0;
    virtual bool openOutput(unsigned port) = 0;
    // Closing a port that is not open does nothing.
    virtual void closeInput() = 0;
    virtual void closeOutput() = 0;

    // Sends one message through the open output port; false when nothing left.
    virtual bool send(const unsigned char* bytes, std::size_t count) = 0;

    // True once the service behind the ports has gone away or stops answering: ports
    // open on it are of no more use.
    virtual bool serviceLost() { return false; }

    // Where received messages go; an empty handler drops them. Once this returns, the
    // previous handler is no longer running and will not be called again.
    virtual void setInputHandler(InputHandler handler) = 0;
};
