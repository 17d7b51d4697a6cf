// The thread that calls into the MIDI service: calls run in order, and a call that hangs
// costs its caller no more than the limit and every later caller nothing.
#include "core/midi/midicallthread.h"

#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A call that does not return until the test lets it, as RtMidi's JACK send does while the
// server takes nothing.
class Gate
{
public:
    void pass()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void awaitSomeoneWaiting()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_waiting = false;
};

// What the calls did, in the order they did it; shared with calls that outlive the test's
// wait for them.
struct Trace {
    void add(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex);
        steps.push_back(what);
    }
    std::vector<std::string> taken()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return steps;
    }
    std::mutex mutex;
    std::vector<std::string> steps;
};

// Long enough that a call that only hands over a value never reaches it.
constexpr std::chrono::milliseconds kLimit{1000};

TEST(MidiCallThread, CallsRunInOrderAndHandBackTheirResults)
{
    auto trace = std::make_shared<Trace>();
    MidiCallThread calls(kLimit);
    calls.post([trace] { trace->add("posted"); });
    EXPECT_EQ(calls.run<int>([trace] {
        trace->add("first");
        return 7;
    }),
              std::optional<int>(7));
    EXPECT_EQ(calls.run<std::string>([trace] {
        trace->add("second");
        return std::string("port");
    }),
              std::optional<std::string>("port"));
    EXPECT_EQ(trace->taken(), (std::vector<std::string>{"posted", "first", "second"}));
    EXPECT_FALSE(calls.hung());
}

TEST(MidiCallThread, AHungCallFailsTheCallerBehindItAtTheLimitAndEveryLaterCallerAtOnce)
{
    auto gate = std::make_shared<Gate>();
    auto trace = std::make_shared<Trace>();
    {
        MidiCallThread calls(kLimit);
        calls.post([gate, trace] {
            gate->pass();
            trace->add("hung call ended");
        });
        gate->awaitSomeoneWaiting();
        EXPECT_FALSE(calls.run<bool>([trace] {
            trace->add("call given up ran");
            return true;
        }));
        EXPECT_TRUE(calls.hung());
        EXPECT_FALSE(calls.run<bool>([trace] {
            trace->add("call refused ran");
            return true;
        }));
        calls.post([trace] { trace->add("posted after"); });

        // Once the hung call returns, the thread serves again.
        gate->open();
        for (int waited = 0; waited < 10000 && calls.hung(); ++waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(calls.run<int>([] { return 1; }), std::optional<int>(1));
    }
    EXPECT_EQ(trace->taken(), (std::vector<std::string>{"hung call ended", "posted after"}));
}

TEST(MidiCallThread, EndsWithoutWaitingForeverForACallThatHangs)
{
    auto gate = std::make_shared<Gate>();
    auto trace = std::make_shared<Trace>();
    {
        MidiCallThread calls(kLimit);
        calls.post([gate] { gate->pass(); });
        gate->awaitSomeoneWaiting();
        calls.post([trace] { trace->add("queued behind"); });
    } // must return although the call still hangs
    EXPECT_TRUE(trace->taken().empty());

    // The thread left behind still owns its calls: they finish safely when let go.
    gate->open();
    for (int waited = 0; waited < 10000 && trace->taken().empty(); ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(trace->taken(), std::vector<std::string>{"queued behind"});
}

} // namespace
