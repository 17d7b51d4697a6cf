/*
 * Runs the idle pump loop on a std::thread that MyThread owns and joins. Entry and rest work with
 * noteActivity and requestEnd through m_restMutex and m_restChanged. Each of these changes its
 * state under the mutex and then notifies, so a resting wait sees the change.
 */
#include "core/base/thread.h"

#include <system_error>

MyThread::MyThread(WakeFn wake, TransferRunningFn transferRunning, Clock& clock)
    : m_wake(std::move(wake)), m_transferRunning(std::move(transferRunning)), m_clock(clock)
{
}

MyThread::~MyThread()
{
    Delete();
}

bool MyThread::Run()
{
    // Until the thread is joined it stays joinable, so a second Run starts nothing.
    if (m_thread.joinable())
        return true;
    try {
        m_thread = std::thread([this] { Entry(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void MyThread::requestEnd()
{
    {
        // Set under the mutex, so a rest that has just checked its predicate cannot miss the
        // notify that follows.
        std::lock_guard<std::mutex> lock(m_restMutex);
        m_endRequested = true;
    }
    m_restChanged.notify_all();
}

void MyThread::Delete()
{
    requestEnd();
    if (m_thread.joinable())
        m_thread.join();
}

void MyThread::noteActivity()
{
    {
        std::lock_guard<std::mutex> lock(m_restMutex);
        ++m_activity;
    }
    m_restChanged.notify_all();
}

void MyThread::Entry()
{
    bool transferWasRunning = false;
    unsigned long activitySeen = m_activity.load();
    long lastActivityMs = 0;
    while (!TestDestroy()) {
        m_wake();
        m_wake();
        if (!m_transferRunning()) {
            transferWasRunning = false;
            m_clock.sleepMs(kIdleExtraSleepMs);
            m_clock.sleepMs(kRoundSleepMs);
            continue;
        }
        const unsigned long activity = m_activity.load();
        // A transfer that has just begun counts as activity, so it gets 1-ms rounds first.
        if (!transferWasRunning || activity != activitySeen)
            lastActivityMs = m_clock.nowMs();
        transferWasRunning = true;
        activitySeen = activity;
        // With the last activity at 100 ms, 1-ms rounds run until 120 ms, and resting rounds of 10
        // ms follow.
        if (m_clock.nowMs() - lastActivityMs < kQuietBeforeRestingMs)
            m_clock.sleepMs(kRoundSleepMs);
        else
            rest(activitySeen);
    }
}

void MyThread::rest(unsigned long activitySeen)
{
    std::unique_lock<std::mutex> lock(m_restMutex);
    m_clock.sleepMsUnless(kRestingRoundMs, m_restChanged, lock,
                          [&] { return m_activity.load() != activitySeen || m_endRequested.load(); });
}
