// What one edit on the preset page costs in the real main window: a slider step (the
// record, the image's encoding and the page's own refresh) and a choice edit (the same
// with the whole window's refresh), each until the window has painted it. Offline, so
// nothing waits on MIDI.
// Run under a display (xvfb-run -a build/bench/bench_preset).
#include "app/myframe.h"
#include "app/mypanel.h"
#include "core/base/errornotifier.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/transfer/progressview.h"
#include "preset/presetpanelimpl.h"
#include "preset/presetparam.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/tempdir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/slider.h>

namespace {

constexpr double kLimitMs = 16.0;
constexpr int kRuns = 41;

struct Timing {
    double median;
    double worst;
};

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
    guitest::ensureApp();
    TempDir folder("karvenna-bench-preset");
    SilentErrorNotifier notifier;
    SilentProgressView progress;
    ShellOptions options;
    options.seams.makeMidiBackend = [] { return std::make_unique<LoopbackMidiBackend>(); };
    options.seams.makeAudioHost = [] { return std::make_unique<FakeAudioHost>(); };
    options.seams.notifier = &notifier;
    options.seams.progress = &progress;
    options.seams.configPath = folder.file("Karvenna.cfg");
    auto* frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, wxSize(1265, 765), MyFrame::kStyle,
                              "frame", options);
    frame->Show();
    MyPanel* panel = frame->getPanel();
    panel->getNotebook()->SetSelection(MyPanel::PAGE_PRESETS);
    guitest::pump(300);
    PresetPanelImpl* page = panel->getPresetPage()->getPage();

    const Timing slider = measure([&](int run) {
        wxSlider* item = page->m_lfoFreqSlider;
        item->SetValue(run % 256);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, item->GetId(), item->GetValue(), wxHORIZONTAL);
        event.SetEventObject(item);
        item->GetEventHandler()->ProcessEvent(event);
        frame->Update();
    });
    const Timing choice = measure([&](int run) {
        wxChoice* item = page->m_arpRepeatsChoice;
        item->SetSelection(run % 7);
        wxCommandEvent event(wxEVT_CHOICE, item->GetId());
        event.SetEventObject(item);
        event.SetInt(item->GetSelection());
        item->GetEventHandler()->ProcessEvent(event);
        frame->Update();
    });

    std::printf("Preset page edits, %d runs each, handler and repaint of the window\n", kRuns);
    report("slider step (page refresh)", slider);
    report("choice edit (whole-window refresh)", choice);

    frame->Destroy();
    guitest::pump(50);
    return 0;
}
