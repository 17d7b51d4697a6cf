// What one user action in the wave generator dialog costs at the longest fixed length
// (262,144 words) while "Play" is on: a key press on its keyboard, or one scroll event of
// a slider on "DCO 1", renders the whole sample, redraws the waveform view and hands the
// sample to the player (which copies it), all before the event returns. The figure is
// the time from the event to its return.
// Run under a display, in Release: xvfb-run -a build/bench/bench_wavegen_dialog
#include "core/audio/audio.h"
#include "core/base/logger.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/controlevents.h"
#include "support/keypress.h"
#include "support/synthstart.h"
#include "wavegen/dcoset.h"
#include "wavegen/wavegen.h"
#include "wavegen/wavekeyboard.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/tglbtn.h>

namespace {

constexpr double kLimitMs = 110.0;
constexpr int kRepeats = 9;

// Median of kRepeats actions after a warm-up, each from press to return.
double medianMs(const std::function<void(int)>& action)
{
    std::vector<double> ms;
    for (int i = 0; i <= kRepeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        action(i);
        const auto end = std::chrono::steady_clock::now();
        if (i > 0)
            ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        wxTheApp->Yield(true);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main()
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    guitest::ensureApp();
    if (!wxTheApp)
        return 1;
    // Log lines go to stderr, not to a message box that would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    Logger logger;
    auto host = std::make_unique<FakeAudioHost>();
    host->devices = {{"Fake Out", 2, 0.01}};
    FakeAudioHost* fake = host.get();
    Audio audio(&logger, std::move(host));
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 300));
    auto* gen = new WaveGen(frame, wxID_ANY, 0, nullptr, nullptr, &audio, wxDefaultPosition, wxSize(1024, 710),
                            WaveGen::kStyle, "frame");
    gen->Show();
    guitest::pumpUntil([&] { return gen->IsShownOnScreen(); });
    guitest::pump(200);

    gen->setSampleWords(WaveGen::kBufferWords);
    gen->getPlayButton()->SetValue(true);
    gen->startPlayback();
    const unsigned char notes[] = {48, 50, 52, 53, 55, 57, 59, 60, 62, 64};
    auto keyPress = [&](int i) { guitest::pressKey(gen->getKeyboard(), notes[i % 10]); };

    std::printf("one action at %u words while playing (median of %d; limit %.0f ms)\n", gen->getSampleWords(),
                kRepeats, kLimitMs);
    const double initial = medianMs(keyPress);
    std::printf("  key press, initial settings (one saw):%8.2f ms  ratio %.2f  playing: %s\n", initial,
                initial / kLimitMs, fake->isRunning() ? "yes" : "no");

    DCOSet* page = gen->getDCOSet(0);
    auto volumeStep = [&](int i) { guitest::moveSlider(page->m_volumeSlider, 100 + i % 20); };
    const double slider = medianMs(volumeStep);
    std::printf("  DCO 1 Volume event, initial settings: %8.2f ms  ratio %.2f  playing: %s\n", slider,
                slider / kLimitMs, fake->isRunning() ? "yes" : "no");

    synthtest::selectModel({"FM algorithm 12", DCO_FM, 12});
    synthtest::heaviestVoice();
    const double heaviest = medianMs(keyPress);
    std::printf("  key press, heaviest voice, FM 12:    %8.2f ms  ratio %.2f  playing: %s\n", heaviest,
                heaviest / kLimitMs, fake->isRunning() ? "yes" : "no");
    const double heaviestSlider = medianMs(volumeStep);
    std::printf("  DCO 1 Volume event, heaviest, FM 12: %8.2f ms  ratio %.2f  playing: %s\n", heaviestSlider,
                heaviestSlider / kLimitMs, fake->isRunning() ? "yes" : "no");

    gen->stopPlayback();
    gen->Destroy();
    frame->Destroy();
    guitest::pump(50);
    return 0;
}
