// The longest a search of the loop editor's arrow buttons can take: each kind of scan
// over the longest sample (262,144 words) in the words that make it go furthest. The
// click event blocks the window for this long.
// Run: build/bench/bench_zerocrossing (no display needed).
#include "sound/boundedsamples.h"
#include "sound/zerocrossing.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kLimitMs = 2.0;
constexpr int kRepeats = 21;
constexpr uint32_t kWords = 262144;

using Samples = std::vector<uint16_t>;

// Median and worst of kRepeats runs after a warm-up; `search` returns where it landed,
// which is printed so the scan cannot be left out.
struct Timing {
    double median;
    double worst;
    int32_t landed;
};

Timing measure(const std::function<int32_t()>& search)
{
    std::vector<double> samples;
    int32_t landed = search();
    for (int i = 0; i < kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        landed = search();
        samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back(), landed};
}

void report(const char* what, const Timing& t)
{
    std::printf("%-62s median %6.3f ms  worst %6.3f ms  limit %.0f ms  ratio %.3f  (lands on %d)\n", what, t.median,
                t.worst, kLimitMs, t.median / kLimitMs, t.landed);
}

} // namespace

int main()
{
    using namespace PointSearch;
    const int32_t last = int32_t(kWords) - 1;

    // No word at or below silence: no crossing anywhere, and a plateau throughout.
    const Samples loud(kWords, 2100);
    const BoundedSamples flat(loud.data(), kWords);
    // A crossing between every two words, each of the class of a sum of 0 (non-positive),
    // while the loop start's class, at word 1, is positive: every candidate is rejected.
    Samples alternating(kWords);
    for (uint32_t i = 0; i < kWords; ++i)
        alternating[i] = i % 2 == 0 ? 2047 : 2049;
    alternating[1] = alternating[4] = 4000;
    const BoundedSamples rejecting(alternating.data(), kWords);
    // The longest stretch without a turning point that 12-bit words allow: rising ramps
    // (a back-and-forth loop end stops at the first turning point after its 20 free steps,
    // so no words make it go further than one ramp).
    Samples ramps(kWords);
    for (uint32_t i = 0; i < kWords; ++i)
        ramps[i] = uint16_t(i % 4096);
    const BoundedSamples rising(ramps.data(), kWords);

    std::printf("Arrow button searches over %u words, median of %d runs after one warm-up\n", kWords, kRepeats);
    report("start \">\" without a crossing (to the end point)", measure([&] { return startForward(flat, 0, last); }));
    report("end \"<\" without a crossing (to the start point)", measure([&] { return endBackward(flat, 0, last); }));
    report("end \">\" without a crossing (to the sample's end)", measure([&] { return endForward(flat, 0); }));
    report("loop start \"<\" without a crossing", measure([&] { return loopStartBackward(flat, last, false); }));
    report("loop end \">\" plain, without a crossing",
           measure([&] { return loopEndForward(flat, 0, 0, SCAN_PLAIN); }));
    report("loop end \">\" intelligent, every candidate rejected",
           measure([&] { return loopEndForward(rejecting, 1, 1, SCAN_INTELLIGENT); }));
    report("loop end \"<\" intelligent, every candidate rejected",
           measure([&] { return loopEndBackward(rejecting, last - 4, 1, SCAN_INTELLIGENT); }));
    report("release start \">\" back and forth over a plateau",
           measure([&] { return loopStartForward(flat, 0, last, true); }));
    report("release start \"<\" back and forth over a plateau",
           measure([&] { return loopStartBackward(flat, last, true); }));
    report("release end \">\" back and forth along a rising ramp",
           measure([&] { return loopEndForward(rising, 1, 0, SCAN_BACK_AND_FORTH); }));
    return 0;
}
