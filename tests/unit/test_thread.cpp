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

namespace {
// The wake times of quick rounds from `first` to `last` (ms), two per round.
std::vector<long> twiceEach(long first, long last)
{
    std::vector<long> times;
    for (long t = first; t <= last; ++t)
        times.insert(times.end(), {t, t});
    return times;
}

std::vector<long> joined(std::initializer_list<std::vector<long>> parts)
{
    std::vector<long> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
} // namespace

TEST(MyThread, AWaitingTransferRestsIn10MsRoundsAfter20MsOfQuietAndQuickensAtTheNextActivity)
{
    struct Case {
        const char* name;
        std::function<bool(long now)> transferAt;
        std::vector<long> activityAt; // when a message arrives or a step makes progress
        long endAt;
        std::vector<long> wakeTimes;
    };
    const auto always = [](long) { return true; };
    const Case cases[] = {
        {"nothing happens", always, {}, 41, joined({twiceEach(0, 20), {30, 30, 40, 40}})},
        // Each activity starts another 20 ms of quick rounds.
        {"activity during quick rounds", always, {10}, 41, joined({twiceEach(0, 30), {40, 40}})},
        // An arrival cuts the resting round short: the next wake is at once.
        {"activity while resting", always, {33}, 64, joined({twiceEach(0, 20), {30, 30}, twiceEach(33, 53), {63, 63}})},
        {"transfer begins after a rest", [](long now) { return now >= 30; }, {}, 73,
         joined({{0, 0, 21, 21}, twiceEach(42, 62), {72, 72}})},
        {"transfer ends while resting", [](long now) { return now < 25; }, {}, 52,
         joined({twiceEach(0, 20), {30, 30, 51, 51}})},
        // A transfer that ends and another that begins: the new one starts quick.
        {"next transfer starts quick", [](long now) { return now < 25 || now >= 40; }, {}, 74,
         joined({twiceEach(0, 20), {30, 30}, twiceEach(51, 71)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedClock clock;
        std::vector<long> wakeTimes;
        MyThread pump([&] { wakeTimes.push_back(clock.nowMs()); }, [&] { return c.transferAt(clock.nowMs()); },
                      clock);
        clock.afterSleep = [&] {
            for (long at : c.activityAt)
                if (clock.nowMs() == at)
                    pump.noteActivity();
            if (clock.nowMs() >= c.endAt)
                pump.requestEnd();
        };
        pump.Entry(); // on this thread: returns once ended
        EXPECT_EQ(wakeTimes, c.wakeTimes);
    }
}

namespace {
// Quick rounds pass 1 ms each; a resting round lasts until it is cut short, however long
// that takes, so a lost notification would hang the test instead of passing it.
class RestUntilWokenClock : public Clock
{
public:
    long nowMs() const override { return m_now.load(); }
    void sleepMs(long ms) override { m_now += ms; }
    void sleepMsUnless(long, std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                       const std::function<bool()>& cutShort) override
    {
        ++rests;
        changed.wait(lock, cutShort);
    }
    std::atomic<int> rests{0};

private:
    std::atomic<long> m_now{0};
};

// Waits (bounded, against a hang only) until `done` holds.
bool eventually(const std::function<bool()>& done)
{
    for (int i = 0; i < 100000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    return done();
}
} // namespace

TEST(MyThread, ARestingRoundEndsAtActivityNotedOnAnotherThreadAndAtDelete)
{
    auto state = std::make_unique<PanelState>();
    state->transferInProgress = true;
    RestUntilWokenClock clock;
    PanelState* s = state.get();
    MyThread pump([s] { ++s->wakes; }, [s] { return s->transferInProgress.load(); }, clock);
    ASSERT_TRUE(pump.Run());
    ASSERT_TRUE(eventually([&] { return clock.rests.load() == 1; })) << "never rested";
    const int wakesWhileResting = state->wakes.load();
    EXPECT_EQ(wakesWhileResting, 2 * 21) << "20 ms of quick rounds, then the round that rests";

    pump.noteActivity(); // as MIDI's input thread does for an arriving message
    ASSERT_TRUE(eventually([&] { return clock.rests.load() == 2; })) << "the rest was not cut short";
    EXPECT_EQ(state->wakes.load(), wakesWhileResting + 2 * 21) << "quick rounds again, then another rest";

    pump.Delete(); // returns only once the resting thread has ended
    state.reset();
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
