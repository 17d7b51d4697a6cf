// Render cost of the wave generator's synthesis engine: one 262,144-word render (the
// longest sample) in every model and FM algorithm with the heaviest settings the pages
// allow (four sines at volume 127, sine volume LFOs at depth 127, sub-oscillators at 64),
// at each of the three output rates, and the default 1000-word render. Every render runs
// synchronously inside a control's handler, so it must stay short.
// Build in Release and run build/bench/bench_wavegen.
#include "support/synthstart.h"
#include "synth/waverenderer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr double kLongLimitMs = 100.0;
constexpr double kDefaultLimitMs = 1.0;
constexpr int kRepeats = 7;
constexpr uint16_t kRates[] = {15625, 31250, 41667};

void heaviest(const synthtest::ModelCase& c, uint16_t rate)
{
    synthtest::startEngine(rate);
    synthtest::selectModel(c);
    synthtest::heaviestVoice();
}

// Median of kRepeats renders after one warm-up render.
double medianRenderMs(WaveRenderer& renderer, std::vector<uint16_t>& buffer, uint32_t words)
{
    std::vector<double> ms;
    for (int i = 0; i <= kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        renderer.render(buffer.data(), words, WaveRenderer::LENGTH_FIXED, 60);
        const auto end = std::chrono::steady_clock::now();
        if (i > 0)
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main()
{
    WaveRenderer renderer;
    std::vector<uint16_t> buffer(WaveRenderer::kBufferWords);
    const uint32_t longest = WaveRenderer::kBufferWords;

    std::printf("262,144-word render, heaviest settings (median of %d; limit %.0f ms at 41667 Hz)\n", kRepeats,
                kLongLimitMs);
    std::printf("%-16s %10s %8s %12s %12s %12s\n", "model", "ms@41667", "ratio", "x RT@15625", "x RT@31250",
                "x RT@41667");
    double worstRatio = 0;
    for (const synthtest::ModelCase& setup : synthtest::everyModelAndAlgorithm()) {
        double factors[3];
        double ms41667 = 0;
        for (int r = 0; r < 3; ++r) {
            heaviest(setup, kRates[r]);
            const double ms = medianRenderMs(renderer, buffer, longest);
            factors[r] = (double(longest) / kRates[r] * 1000.0) / ms;
            if (kRates[r] == 41667)
                ms41667 = ms;
        }
        const double ratio = ms41667 / kLongLimitMs;
        worstRatio = std::max(worstRatio, ratio);
        std::printf("%-16s %10.2f %8.2f %12.1f %12.1f %12.1f\n", setup.name.c_str(), ms41667, ratio, factors[0],
                    factors[1], factors[2]);
    }
    std::printf("worst ratio to the limit: %.2f\n\n", worstRatio);

    synthtest::startEngine();
    const double defaultMs = medianRenderMs(renderer, buffer, 1000);
    std::printf("default render (initial settings, 1000 words at 41667 Hz): %.3f ms, ratio %.2f to the %.0f ms limit\n",
                defaultMs, defaultMs / kDefaultLimitMs, kDefaultLimitMs);
    return 0;
}
