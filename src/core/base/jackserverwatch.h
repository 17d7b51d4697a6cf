#pragma once
#include <atomic>
#include <string>

// Whether the server behind a sound or MIDI service is still there.
class ServerWatch
{
public:
    virtual ~ServerWatch() = default;
    // True once the server has gone; it never comes back for the clients made before.
    virtual bool serverGone() const = 0;
};

// Watches the JACK server this process reaches (JACK_DEFAULT_SERVER, never starting one):
// a JACK client of its own, without ports and never activated, which the server tells when
// it shuts down. The clients that RtMidi and PortAudio made on that server are dead from
// then on, and calls on them fail or wait for a server that will not answer.
class JackServerWatch : public ServerWatch
{
public:
    explicit JackServerWatch(const std::string& clientName);
    // Closing waits for the server when it is still up.
    ~JackServerWatch() override;
    JackServerWatch(const JackServerWatch&) = delete;
    JackServerWatch& operator=(const JackServerWatch&) = delete;

    // Also true when no server could be reached to begin with.
    bool serverGone() const override { return m_gone.load(); }

private:
    static void onShutdown(int code, const char* reason, void* self);

    void* m_client = nullptr; // jack_client_t
    std::atomic<bool> m_gone{false};
};
