// What one edit on the preset page costs in the real main window: a slider step (the
// record, the image's encoding and the page's own refresh) and a choice edit (the same
// with the whole window's refresh), each until the window has painted it. Offline, so
// nothing waits on MIDI.
// Run under a display (xvfb-run -a build/bench/bench_preset).
#include "benchshell.h"
#include "preset/presetpanelimpl.h"
#include "preset/presetparam.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <wx/notebook.h>

namespace {

constexpr double kLimitMs = 16.0;
constexpr int kRuns = 41;

using Timing = BenchShell::Timing;

Timing measure(const std::function<void(int run)>& edit)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        edit(run);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        guitest::pump(5);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void report(const char* what, const Timing& t)
{
    std::printf("%-44s median %7.3f ms  worst %7.3f ms  target %4.0f ms  ratio %5.3f\n", what, t.median, t.worst,
                kLimitMs, t.median / kLimitMs);
}

} // namespace

int main()
{
    BenchShell shell("karvenna-bench-preset");
    MyFrame* frame = shell.frame();
    MyPanel* panel = shell.panel();
    panel->getNotebook()->SetSelection(MyPanel::PAGE_PRESETS);
    guitest::pump(300);
    PresetPanelImpl* page = panel->getPresetPage()->getPage();

    const Timing slider = measure([&](int run) {
        guitest::moveSlider(page->m_lfoFreqSlider, run % 256);
        frame->Update();
    });
    const Timing choice = measure([&](int run) {
        guitest::chooseChoiceItem(page->m_arpRepeatsChoice, run % 7);
        frame->Update();
    });

    std::printf("Preset page edits, %d runs each, handler and repaint of the window\n", kRuns);
    report("slider step (page refresh)", slider);
    report("choice edit (whole-window refresh)", choice);
    return 0;
}
