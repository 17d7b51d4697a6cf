#pragma once
#include <condition_variable>
#include <functional>
#include <mutex>

// Where time comes from. The transfer engine measures every timeout and makes every
// pause through a clock, so tests can swap in a clock whose sleep only advances time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual long nowMs() const = 0;
    virtual void sleepMs(long ms) = 0;
    // Sleeps `ms` or less: returns once `cutShort()` holds. Whoever makes it hold does so
    // with `lock`'s mutex held and then notifies `changed`. The real clock waits on
    // `changed`; any other clock sleeps 1 ms at a time through sleepMs and looks between.
    virtual void sleepMsUnless(long ms, std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                               const std::function<bool()>& cutShort);

    // The real, monotonic clock shared by everything that does not get another one.
    static Clock& system();
};

// A clock that only moves when told to: sleep advances it, nothing blocks.
class ManualClock : public Clock
{
public:
    long nowMs() const override { return m_now; }
    void sleepMs(long ms) override { if (ms > 0) m_now += ms; }
    void advance(long ms) { sleepMs(ms); }

private:
    long m_now = 0;
};
