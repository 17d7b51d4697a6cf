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
};
} // namespace

Clock& Clock::system()
{
    static SystemClock clock;
    return clock;
}
