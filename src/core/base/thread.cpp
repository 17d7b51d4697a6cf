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
    if (m_thread.joinable())
        return true;
    try {
        m_thread = std::thread([this] { Entry(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void MyThread::Delete()
{
    requestEnd();
    if (m_thread.joinable())
        m_thread.join();
}

void MyThread::Entry()
{
    while (!TestDestroy()) {
        m_wake();
        m_wake();
        if (!m_transferRunning())
            m_clock.sleepMs(kIdleExtraSleepMs);
        m_clock.sleepMs(kRoundSleepMs);
    }
}
