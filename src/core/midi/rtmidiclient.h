#pragma once
#include <cstddef>
#include <memory>
#include <rtmidi/RtMidi.h>
#include <string>

// One RtMidi client as RtMidiBackend drives it. Each call behaves as RtMidi's own: a
// failure throws RtMidiError, or, once an error callback is set, goes to that callback
// instead and the call returns as if nothing happened. The program wraps RtMidi's input
// and output clients; tests stand in for the library with a fake.
class RtMidiClient
{
public:
    virtual ~RtMidiClient() = default;

    virtual RtMidi::Api getCurrentApi() = 0;
    virtual void setErrorCallback(RtMidiErrorCallback callback, void* userData) = 0;
    virtual unsigned int getPortCount() = 0;
    virtual std::string getPortName(unsigned int port) = 0;
    virtual void openPort(unsigned int port, const std::string& portName) = 0;
    virtual void closePort() = 0;

    // Output clients: sends one message. Input clients ignore it.
    virtual void sendMessage(const unsigned char* bytes, std::size_t count) = 0;
    // Input clients: where received messages go and which kinds are dropped. Output
    // clients ignore them.
    virtual void setCallback(RtMidiIn::RtMidiCallback callback, void* userData) = 0;
    virtual void ignoreTypes(bool sysex, bool timing, bool activeSensing) = 0;
};

// RtMidi's clients; both throw RtMidiError when the service cannot be reached.
std::unique_ptr<RtMidiClient> makeRtMidiOutputClient(RtMidi::Api api, const std::string& clientName);
std::unique_ptr<RtMidiClient> makeRtMidiInputClient(RtMidi::Api api, const std::string& clientName,
                                                    unsigned int queueLimit);
