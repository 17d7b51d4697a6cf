#pragma once
#include "core/base/clock.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The idle pump: a worker thread that does nothing but wake the GUI thread's idle loop,
// so the transfer engine, which takes one step per idle event, keeps stepping while the
// user does nothing. Each round wakes twice, then sleeps:
// - 21 ms while no transfer runs;
// - 1 ms while a transfer runs and something happened in the last kQuietBeforeRestingMs
//   (the transfer began, a message arrived, or a step made progress: see noteActivity);
// - otherwise, while the engine only waits, kRestingRoundMs, cut short by the next
//   activity, after which the 1-ms rounds come back at once.
// So a waiting transfer costs a tenth of the wake-ups, and its timeouts fire at most one
// resting round late.
//
// The thread is joined, never detached: Delete (or the destructor) returns only after
// the thread has ended, so whatever the wake and the query read may be freed right after.
class MyThread
{
public:
    static constexpr long kIdleExtraSleepMs = 20;
    static constexpr long kRoundSleepMs = 1;
    static constexpr long kQuietBeforeRestingMs = 20;
    static constexpr long kRestingRoundMs = 10;

    using WakeFn = std::function<void()>;
    using TransferRunningFn = std::function<bool()>;

    // `wake` is called from the worker thread (the program passes wxWakeUpIdle);
    // `transferRunning` too, so it must read an atomic flag.
    MyThread(WakeFn wake, TransferRunningFn transferRunning, Clock& clock = Clock::system());
    ~MyThread();
    MyThread(const MyThread&) = delete;
    MyThread& operator=(const MyThread&) = delete;

    // Starts the thread; false when it could not be started (the engine then steps only
    // on the toolkit's own idle events). Starting twice does nothing.
    bool Run();
    // Asks the thread to end at its next round, without waiting.
    void requestEnd();
    // Asks the thread to end and waits until it has; at most one round.
    void Delete();

    // Something moved in the running transfer (a message arrived, a step made progress):
    // the 1-ms rounds go on, or come back at once from a resting round. Any thread.
    void noteActivity();

    bool TestDestroy() const { return m_endRequested.load(); }
    // The thread's body; returns once an end was requested. Public so tests can run it
    // on their own thread with a test clock.
    void Entry();

private:
    // Sleeps a resting round, or less when activity is noted or the end asked for.
    void rest(unsigned long activitySeen);

    WakeFn m_wake;
    TransferRunningFn m_transferRunning;
    Clock& m_clock;
    std::atomic<bool> m_endRequested{false};
    std::mutex m_restMutex;
    std::condition_variable m_restChanged;
    std::atomic<unsigned long> m_activity{0}; // counts noted activity; changed under m_restMutex
    std::thread m_thread;
};
