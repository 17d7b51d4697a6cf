// What one slider event on the sound page's " Sample Configuration " tab costs the user,
// through the real main window: the two bytes stored, the re-encoding, the refresh of
// every page and the repaint of the whole window that the refresh asks for.
// Run under a display (xvfb-run -a build/bench/bench_soundsample).
#include "benchshell.h"

#include "core/image/ziduz2000.h"
#include "sound/soundparam.h"
#include "sound/soundsamplepanel.h"

#include <cstdio>
#include <vector>
#include <wx/notebook.h>
#include <wx/slider.h>

namespace {

constexpr int kRepeats = 101;
constexpr double kLimitMs = 16.0;

} // namespace

int main()
{
    BenchShell shell("karvenna-bench-soundsample");
    MyPanel* panel = shell.panel();
    Ziduz2000* image = panel->getImage();
    // Every sound also sits in a map, so the map rows have something to show.
    shell.giveEverySoundASample();
    for (unsigned char sound = 0; sound < Ziduz2000::kSounds; ++sound)
        image->m_sound_ast[sound].transposeMap(sound % 8) = 0;
    image->updateParamBytesFromStruct();
    panel->activateSoundOnGui(10);
    MySoundParam* soundPage = panel->getSoundPage();
    soundPage->getSubNotebook()->SetSelection(MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION);
    guitest::pump(200);

    SoundSamplePanelImpl* page = soundPage->getSamplePage();
    std::printf("Sample configuration tab, offline, %d slider events after one warm-up (the window repainted after "
                "each)\n",
                kRepeats);
    BenchShell::report("tune slider event (edit tail, whole-window refresh)",
                       shell.measure(kRepeats, [&](int i) { guitest::moveSlider(page->m_tuneSlider, i % 23); }), kLimitMs);
    BenchShell::report("velocity start slider event (the same)",
                       shell.measure(kRepeats, [&](int i) { guitest::moveSlider(page->m_velocityStartSlider, i % 255 - 127); }),
                       kLimitMs);
    return 0;
}
