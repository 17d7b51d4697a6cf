// What one point change in the loop editor costs the user, through the real main window:
// the point field's update event (the point rules, the six point setters of the view and
// the image, the page refresh) and the repaint of the waveform view it asks for, on the
// longest sample (262,144 words) at zoom 1 and at the deepest zoom.
// Run under a display (xvfb-run -a build/bench/bench_loopeditor).
#include "benchshell.h"
#include "controls/wavedisp.h"
#include "core/image/ziduz2000.h"
#include "sound/soundlooppanel.h"
#include "sound/soundparam.h"
#include "support/guitest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>
#include <wx/notebook.h>
#include <wx/spinctrl.h>

namespace {

constexpr double kLimitMs = 16.0;
constexpr int kRepeats = 41;
constexpr uint32_t kWords = 262144;
constexpr unsigned char kSound = 0;

using Timing = BenchShell::Timing;

Timing summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

// One point change: the page's own work (the event handled) and the whole change with the
// repaint of the view drawn.
struct PointChange {
    Timing page;
    Timing total;
};

// The longest sample: a sweep, so every column of the view has something to draw.
void fillSweep(unsigned short* words)
{
    for (uint32_t i = 0; i < kWords; ++i) {
        const double t = double(i) / double(kWords);
        const double v = 2047.0 * std::sin(double(i) * (0.001 + 0.2 * t)) * (1.0 - 0.5 * t);
        words[i] = static_cast<unsigned short>(std::clamp(2048.0 + v, 0.0, 4095.0));
    }
}

// The sound's record as a laid-out sample of exactly kWords words with both loops on.
void makeLongestSound(Ziduz2000& image)
{
    fillSweep(image.getSampleData(kSound));
    SoundRecord& r = image.m_sound_ast[kSound];
    writeAddress(r.begin_addr, 0);
    writeAddress(r.finish_addr, kWords);
    writeAddress(r.start_point, 1000);
    writeAddress(r.end_point, kWords - 1000);
    writeAddress(r.sustain_loop_start, 100000);
    writeAddress(r.sustain_loop_end, 150000);
    writeAddress(r.release_loop_start, 160000);
    writeAddress(r.release_loop_end, 200000);
    r.sample_status = SoundRecord::kHasSample | SoundRecord::kSampled | SoundRecord::kSustainLoopOn |
                      SoundRecord::kReleaseLoopOn;
    image.updateParamBytesFromStruct();
}

// The user leaves a new value in the sustain loop end's field; the repaint it asks for is
// drawn before the clock stops.
PointChange measurePointChanges(SoundLoopPanelImpl* page)
{
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    wxSpinCtrl* spin = page->getPointField(POINT_SUSTAIN_END);
    std::vector<double> handled;
    std::vector<double> drawn;
    for (int i = 0; i <= kRepeats; ++i) {
        const auto start = Clock::now();
        guitest::spinTo(spin, 150000 + (i % 2) * 500);
        const auto afterEvent = Clock::now();
        page->getWaveView()->Update();
        if (i > 0) {
            handled.push_back(ms(afterEvent - start));
            drawn.push_back(ms(Clock::now() - start));
        }
    }
    return {summarise(handled), summarise(drawn)};
}

void report(const char* what, const PointChange& change)
{
    std::printf("%-38s median %7.3f ms  worst %7.3f ms  limit %4.1f ms  ratio %.3f  (the page's own work: median "
                "%.3f ms)\n",
                what, change.total.median, change.total.worst, kLimitMs, change.total.median / kLimitMs,
                change.page.median);
}

} // namespace

int main()
{
    BenchShell shell("karvenna-bench-loopeditor");
    MyPanel* panel = shell.panel();
    makeLongestSound(*panel->getImage());
    panel->activateSoundOnGui(kSound);
    guitest::pump(200);
    SoundLoopPanelImpl* page = panel->getSoundPage()->getLoopPage();
    WaveDisp* view = page->getWaveView();

    std::printf("Loop editor, offline, %u words, %d point changes after one warm-up (view repainted after each)\n",
                kWords, kRepeats);
    const PointChange atOne = measurePointChanges(page);
    report("one point change at zoom 1", atOne);
    for (int level = 0; level < WaveZoom::deepestLevel; ++level)
        view->zoomIn();
    guitest::pump(50);
    const PointChange deepest = measurePointChanges(page);
    report("one point change at the deepest zoom", deepest);
    const double slowest = std::max(atOne.total.median, deepest.total.median);
    std::printf("slowest median / %.0f ms limit: %.3f (%s)\n", kLimitMs, slowest / kLimitMs,
                slowest <= kLimitMs ? "within" : "OVER");
    return 0;
}
