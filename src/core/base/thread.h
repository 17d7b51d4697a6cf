#pragma once
#include "core/base/clock.h"

#include <atomic>
#include <functional>
#include <thread>

// The idle pump: a worker thread that does nothing but wake the GUI thread's idle loop,
// so the transfer engine, which takes one step per idle event, keeps stepping while the
// user does nothing. Each round wakes twice, then sleeps 1 ms while a transfer runs and
// 21 ms otherwise.
//
// The thread is joined, never detached: Delete (or the destructor) returns only after
// the thread has ended, so whatever the wake and the query read may be freed right after.
class MyThread
{
public:
    static constexpr long kIdleExtraSleepMs = 20;
    static constexpr long kRoundSleepMs = 1;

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
    void requestEnd() { m_endRequested = true; }
    // Asks the thread to end and waits until it has; at most one round.
    void Delete();

    bool TestDestroy() const { return m_endRequested.load(); }
    // The thread's body; returns once an end was requested. Public so tests can run it
    // on their own thread with a test clock.
    void Entry();

private:
    WakeFn m_wake;
    TransferRunningFn m_transferRunning;
    Clock& m_clock;
    std::atomic<bool> m_endRequested{false};
    std::thread m_thread;
};
