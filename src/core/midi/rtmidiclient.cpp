/*
 * Adapts RtMidi's output and input classes to the RtMidiClient interface so the backend drives
 * both through one set of virtual calls. A template base owns the library client and forwards the
 * calls both kinds share. The two derived classes add the calls only their kind has and make the
 * other kind's calls do nothing. The factory functions build the library client at once, so an
 * RtMidiError thrown by its constructor reaches their caller.
 */
#include "core/midi/rtmidiclient.h"

namespace {
// The calls both kinds of client have.
template <typename Client>
class CommonCalls : public RtMidiClient
{
public:
    // Forwards every argument to the library client's constructor, so one base serves output
    // clients (api, name) and input clients (api, name, queue limit).
    template <typename... Args>
    explicit CommonCalls(Args&&... args) : m_client(std::forward<Args>(args)...)
    {
    }

    RtMidi::Api getCurrentApi() override { return m_client.getCurrentApi(); }
    void setErrorCallback(RtMidiErrorCallback callback, void* userData) override
    {
        m_client.setErrorCallback(callback, userData);
    }
    unsigned int getPortCount() override { return m_client.getPortCount(); }
    std::string getPortName(unsigned int port) override { return m_client.getPortName(port); }
    void openPort(unsigned int port, const std::string& portName) override { m_client.openPort(port, portName); }
    void closePort() override { m_client.closePort(); }

protected:
    // Protected so the derived classes can reach the calls only their library class has.
    Client m_client;
};

class OutputClient : public CommonCalls<RtMidiOut>
{
public:
    OutputClient(RtMidi::Api api, const std::string& name) : CommonCalls(api, name) {}

    void sendMessage(const unsigned char* bytes, std::size_t count) override { m_client.sendMessage(bytes, count); }
    // An output client has no received messages or type filters, so these calls have no effect.
    void setCallback(RtMidiIn::RtMidiCallback, void*) override {}
    void ignoreTypes(bool, bool, bool) override {}
};

class InputClient : public CommonCalls<RtMidiIn>
{
public:
    InputClient(RtMidi::Api api, const std::string& name, unsigned int queueLimit)
        : CommonCalls(api, name, queueLimit)
    {
    }

    // An input client cannot send, so the message is dropped without a word.
    void sendMessage(const unsigned char*, std::size_t) override {}
    void setCallback(RtMidiIn::RtMidiCallback callback, void* userData) override
    {
        m_client.setCallback(callback, userData);
    }
    void ignoreTypes(bool sysex, bool timing, bool activeSensing) override
    {
        m_client.ignoreTypes(sysex, timing, activeSensing);
    }
};
} // namespace

std::unique_ptr<RtMidiClient> makeRtMidiOutputClient(RtMidi::Api api, const std::string& clientName)
{
    return std::make_unique<OutputClient>(api, clientName);
}

std::unique_ptr<RtMidiClient> makeRtMidiInputClient(RtMidi::Api api, const std::string& clientName,
                                                    unsigned int queueLimit)
{
    return std::make_unique<InputClient>(api, clientName, queueLimit);
}
