#include "core/base/clock.h"
#include "core/base/thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

namespace {

// Time moves only by the pump's own sleeps; after each sleep the test may end the pump.
class ScriptedClock : public ManualClock
{
public:
    std::function<void()> afterSleep;
    void sleepMs(long ms) override
    {
        ManualClock::sleepMs(ms);
        if (afterSleep)
            afterSleep();
    }
};

// What the pump reads, on the heap so a sanitizer sees any access after it is freed.
struct PanelState {
    std::atomic<int> wakes{0};
    std::atomic<bool> transferInProgress{false};
};

// Every sleep blocks until the gate opens; the test can wait until the pump is inside one.
class GateClock : public Clock
{
public:
    long nowMs() const override { return 0; }
    void sleepMs(long ms) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        sleeps.push_back(ms);
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // False when the pump never got that far.
    bool waitForSleeps(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return sleeps.size() >= count; });
    }
    void open()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    std::vector<long> sleepsSince(std::size_t first)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::vector<long>(sleeps.begin() + static_cast<long>(first), sleeps.end());
    }

    std::vector<long> sleeps;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Opens the gate when a test leaves early, so the pump's destructor can join.
struct GateOpener {
    GateClock& clock;
    ~GateOpener() { clock.open(); }
};

} // namespace

TEST(MyThread, WakesTwicePerRoundOf21MsIdleAnd1MsDuringATransfer)
{
    struct Case {
        const char* name;
        std::function<bool(long now)> transferAt;
        long endAt;
        std::vector<long> wakeTimes;
    };
    const Case cases[] = {
        {"idle", [](long) { return false; }, 63, {0, 0, 21, 21, 42, 42}},
        {"transfer", [](long) { return true; }, 5, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
        // A transfer that starts mid-round shortens the period from the next round on.
        {"transfer starts", [](long now) { return now >= 30; }, 46, {0, 0, 21, 21, 42, 42, 43, 43, 44, 44, 45, 45}},
        {"transfer ends", [](long now) { return now < 3; }, 30, {0, 0, 1, 1, 2, 2, 3, 3, 24, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClock clock;
        std::vector<long> wakeTimes;
        MyThread pump([&] { wakeTimes.push_back(clock.nowMs()); }, [&] { return c.transferAt(clock.nowMs()); },
                      clock);
        clock.afterSleep = [&] {
            if (clock.nowMs() >= c.endAt)
                pump.requestEnd();
        };
        pump.Entry(); // on this thread: returns once ended
        EXPECT_EQ(wakeTimes, c.wakeTimes);
    }
}

TEST(MyThread, ARealThreadEndsWithinTheRoundItWasAskedIn)
{
    struct Case {
        const char* name;
        bool transfer;
        long period;
    };
    const Case cases[] = {{"idle", false, 21}, {"transfer", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = std::make_unique<PanelState>();
        state->transferInProgress = c.transfer;
        GateClock clock;
        {
            PanelState* s = state.get();
            MyThread pump([s] { ++s->wakes; }, [s] { return s->transferInProgress.load(); }, clock);
            GateOpener opener{clock};
            ASSERT_TRUE(pump.Run());
            ASSERT_TRUE(clock.waitForSleeps(1)) << "the pump never slept";

            // Asked while blocked in the first sleep of its first round.
            pump.requestEnd();
            clock.open();
            pump.Delete();

            EXPECT_EQ(state->wakes.load(), 2) << "no wake after being asked";
            const auto rest = clock.sleepsSince(0);
            EXPECT_LE(std::accumulate(rest.begin(), rest.end(), 0L), c.period) << "no more than one round of sleep";
        }
        // Delete returned after the thread ended: freeing what it read is safe (the
        // sanitizer build reports any later access).
        state.reset();
    }
}

TEST(MyThread, DestroyingARunningPumpJoinsItBeforeItsInputsAreFreed)
{
    auto state = std::make_unique<PanelState>();
    {
        PanelState* s = state.get();
        MyThread pump([s] { ++s->wakes; }, [s] { return s->transferInProgress.load(); });
        ASSERT_TRUE(pump.Run());
        // Switch to the 1 ms period so the rounds come quickly; wait (bounded) for a few.
        state->transferInProgress = true;
        for (int i = 0; i < 10000 && state->wakes.load() < 6; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_GE(state->wakes.load(), 6);
    }
    const int wakesAtEnd = state->wakes.load();
    state.reset();
    EXPECT_GE(wakesAtEnd, 6);
}
