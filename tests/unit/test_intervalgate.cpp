#include "core/base/clock.h"
#include "core/base/intervalgate.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Ask {
    long atMs;
    bool opens;
};

struct GateCase {
    const char* name;
    long startMs;
    std::vector<Ask> asks;
};

// A 20 ms gate asked at the given times: each ask opens it only when 20 ms have passed since
// it last opened, counted from the opening, not from the asks it refused.
TEST(IntervalGate, OpensAtMostOncePerIntervalFromItsLastOpening)
{
    const GateCase cases[] = {
        {"first ask opens at once, even at time zero", 0, {{0, true}, {0, false}}},
        {"first ask opens at once, late in the clock", 123456, {{123456, true}, {123475, false}, {123476, true}}},
        {"asks every millisecond", 0, {{0, true}, {1, false}, {19, false}, {20, true}, {21, false}, {40, true}}},
        {"refused asks do not push the next opening back", 0, {{0, true}, {10, false}, {15, false}, {20, true}}},
        {"a long pause opens once, then the interval restarts", 0, {{0, true}, {500, true}, {501, false}, {520, true}}},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock;
        clock.advance(c.startMs);
        IntervalGate gate(20, clock);
        for (const Ask& ask : c.asks) {
            clock.advance(ask.atMs - clock.nowMs());
            EXPECT_EQ(gate.open(), ask.opens) << "at " << ask.atMs << " ms";
        }
    }
}

} // namespace
