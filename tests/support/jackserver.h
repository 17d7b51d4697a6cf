#pragma once
// A JACK server of the test's own: `jackd -S -n NAME -d dummy -r 48000 -p 64`, started in the
// constructor, stopped by its process id in the destructor. While it lives, this process's
// JACK clients connect to it (JACK_DEFAULT_SERVER); the test main forbids autostarting.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/types.h>

class JackServer
{
public:
    static constexpr int kSampleRate = 48000;

    // jackd and jack_wait (which tells when the server is up) are both on the PATH.
    static bool installed();

    // Starts the server and waits at most `startTimeoutMs` for it to accept clients.
    explicit JackServer(int startTimeoutMs = 10000);
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    bool running() const { return m_running; }
    // Whether any server of this process's tests runs now. Once a server has gone, a new
    // JACK client must not be opened: libjack then deletes the clients that lost that
    // server, and whoever still holds one crashes when closing it.
    static bool anyRunning();
    const std::string& name() const { return m_name; }
    // Why the server is not running (with jackd's own output), for the test's message.
    const std::string& error() const { return m_error; }

    // Stops the server now, as a user or a crash would, and waits until it has ended; the
    // test's own JACK clients lose it too. Nothing when it has already ended.
    void stop();

private:
    bool start();
    bool waitUntilUp(int timeoutMs);
    bool answersClients() const;
    std::string serverOutput() const;

    std::string m_name;
    std::string m_logPath;
    std::string m_error;
    std::string m_savedServer;
    bool m_hadServer = false;
    pid_t m_pid = -1;
    bool m_running = false;
};

// A test with a JACK server of its own, started by SetUp; skipped when jackd is not
// installed. A fixture that adds to SetUp calls this one first and stops when it skipped
// or failed. The server outlives everything the fixture adds.
class JackServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!JackServer::installed())
            GTEST_SKIP() << "jackd is not installed";
        server = std::make_unique<JackServer>();
        ASSERT_TRUE(server->running()) << server->error();
    }

    bool ready() const { return !IsSkipped() && !HasFatalFailure(); }

    std::unique_ptr<JackServer> server;
};
