/*
 * Supplies the real clock, a private steady-clock subclass behind Clock::system(), and the
 * fallback sleepMsUnless that any clock without its own override uses. Only differences between
 * readings mean anything.
 */
#include "core/base/clock.h"

#include <chrono>
#include <thread>

namespace {
class SystemClock : public Clock
{
public:
    long nowMs() const override
    {
        using namespace std::chrono;
        return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    void sleepMs(long ms) override
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void sleepMsUnless(long ms, std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                       const std::function<bool()>& cutShort) override
    {
        // The predicate form returns as soon as cutShort holds and rechecks it after spurious
        // wake-ups.
        if (ms > 0)
            changed.wait_for(lock, std::chrono::milliseconds(ms), cutShort);
    }
};
} // namespace

void Clock::sleepMsUnless(long ms, std::condition_variable&, std::unique_lock<std::mutex>& lock,
                          const std::function<bool()>& cutShort)
{
    // Checks cutShort before each millisecond and frees the lock while sleeping, so another thread
    // can take the mutex and make cutShort hold; on a ManualClock, ms = 10 advances time by at
    // most 10 without blocking.
    for (long slept = 0; slept < ms && !cutShort(); ++slept) {
        lock.unlock();
        sleepMs(1);
        lock.lock();
    }
}

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
