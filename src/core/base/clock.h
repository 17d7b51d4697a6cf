#pragma once

// Where time comes from. The transfer engine measures every timeout and makes every
// pause through a clock, so tests can swap in a clock whose sleep only advances time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual long nowMs() const = 0;
    virtual void sleepMs(long ms) = 0;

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
