// What one edit on the sound page costs the user, measured through the real main window:
// one click on the key mapping keyboard (the record edit, the re-encoding, the refresh of
// every page and the repaint of the whole window that the refresh asks for); one slider
// step on the analogue settings page offline (the record, the re-encoding, the value
// text, the envelope graph repainted); and the copy to all sounds with its whole-window
// refresh, which "Apply parameter changes to all" runs after every online slider step.
// Run under a display (xvfb-run -a build/bench/bench_soundpage).
#include "app/myframe.h"
#include "app/mypanel.h"
#include "core/base/errornotifier.h"
#include "core/image/ziduz2000.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/transfer/progressview.h"
#include "sound/soundkeyboard.h"
#include "sound/soundparam.h"
#include "sound/soundsynthpanel.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/tempdir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>
#include <wx/notebook.h>
#include <wx/slider.h>

namespace {

constexpr int kRepeats = 41;

struct QuietNotifier : ErrorNotifier {
    void notify(const std::string&, const std::string&) override {}
};

struct Timing {
    double median;
    double worst;
};

// `action` once for warm-up, then kRepeats times; each run ends with the window repainted.
Timing measure(wxWindow* window, const std::function<void(int)>& action)
{
    std::vector<double> samples;
    for (int i = 0; i <= kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        action(i);
        window->Update();
        if (i > 0)
            samples.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

void report(const char* what, const Timing& t, double limitMs)
{
    std::printf("%-58s median %7.3f ms  worst %7.3f ms  limit %5.1f ms  ratio %.3f\n", what, t.median, t.worst, limitMs,
                t.median / limitMs);
}

// A left press and release on a white key of the sound page's keyboard.
void clickKey(SoundKeyboard* keys, unsigned char note)
{
    const KeyboardGeometry geometry(keys->GetSize());
    const wxRect key = geometry.keyRects(note).outline;
    for (wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.SetEventObject(keys);
        event.SetPosition(key.GetPosition() + wxPoint(key.width / 2, key.height * 7 / 8));
        event.SetLeftDown(type == wxEVT_LEFT_DOWN);
        keys->GetEventHandler()->ProcessEvent(event);
    }
}

// One drag step of a slider, as the toolkit reports it.
void dragSlider(wxSlider* slider, int value)
{
    slider->SetValue(value);
    wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value, wxVERTICAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
}

} // namespace

int main()
{
    guitest::ensureApp();
    TempDir folder("karvenna-bench-soundpage");
    QuietNotifier notifier;
    SilentProgressView progress;
    ShellOptions options;
    options.seams.makeMidiBackend = [] { return std::make_unique<LoopbackMidiBackend>(); };
    options.seams.makeAudioHost = [] {
        auto host = std::make_unique<FakeAudioHost>();
        host->devices = {{"Fake Out", 2, 0.01}};
        return host;
    };
    options.seams.notifier = &notifier;
    options.seams.progress = &progress;
    options.seams.configPath = (std::filesystem::path(folder.path) / "Karvenna.cfg").string();
    auto* frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, wxSize(1265, 765), MyFrame::kStyle,
                              "frame", options);
    frame->Show();
    guitest::pump(200);

    MyPanel* panel = frame->getPanel();
    Ziduz2000* image = panel->getImage();
    // Every sound holds a sample, so every page has something to show.
    std::vector<unsigned short> words(20000, 3000);
    for (unsigned char sound = 0; sound < Ziduz2000::kSounds; ++sound)
        image->setSampleData(sound, words.data(), unsigned(words.size()), 31250);
    panel->activateSoundOnGui(2);
    guitest::pump(200);

    SoundKeyboard* keys = panel->getSoundPage()->getKeyboard();
    std::printf("Sound page, offline, %d runs of each after one warm-up (the window repainted after each)\n", kRepeats);
    report("key mapping click in Root Key mode (whole-window refresh)",
            measure(frame, [&](int i) { clickKey(keys, i % 2 ? 60 : 62); }), 16.0);

    MySoundParam* page = panel->getSoundPage();
    page->getSubNotebook()->SetSelection(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    guitest::pump(200);
    wxSlider* attack = page->getSynthPage()->slider(SynthControls::AMP_ATTACK);
    report("analogue settings slider step offline (VCA graph repainted)",
           measure(frame, [&](int i) { dragSlider(attack, 10 + i % 40); }), 2.0);
    report("copy to all sounds with the whole-window refresh",
           measure(frame, [&](int) { page->copyParamToAll(); }), 16.0);

    frame->Destroy();
    guitest::pump(50);
    return 0;
}
