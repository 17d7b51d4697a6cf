// What one edit on the sound page costs the user, measured through the real main window:
// one click on the key mapping keyboard (the record edit, the re-encoding, the refresh of
// every page and the repaint of the whole window that the refresh asks for); one slider
// step on the analogue settings page offline (the record, the re-encoding, the value
// text, the envelope graph repainted); and the copy to all sounds with its whole-window
// refresh, which "Apply parameter changes to all" runs after every online slider step.
// Run under a display (xvfb-run -a build/bench/bench_soundpage).
#include "benchshell.h"

#include "core/image/ziduz2000.h"
#include "sound/soundkeyboard.h"
#include "sound/soundparam.h"
#include "sound/soundsynthpanel.h"
#include "support/keypress.h"

#include <cstdio>
#include <vector>
#include <wx/notebook.h>
#include <wx/slider.h>

namespace {

constexpr int kRepeats = 41;

} // namespace

int main()
{
    BenchShell shell("karvenna-bench-soundpage");
    MyPanel* panel = shell.panel();
    shell.giveEverySoundASample();
    panel->activateSoundOnGui(2);
    guitest::pump(200);

    SoundKeyboard* keys = panel->getSoundPage()->getKeyboard();
    std::printf("Sound page, offline, %d runs of each after one warm-up (the window repainted after each)\n", kRepeats);
    BenchShell::report("key mapping click in Root Key mode (whole-window refresh)",
                       shell.measure(kRepeats, [&](int i) { guitest::clickKey(keys, i % 2 ? 60 : 62); }), 16.0);

    MySoundParam* page = panel->getSoundPage();
    page->getSubNotebook()->SetSelection(MySoundParam::SUBPAGE_ANALOGUE_SETTINGS);
    guitest::pump(200);
    wxSlider* attack = page->getSynthPage()->slider(SynthControls::AMP_ATTACK);
    BenchShell::report("analogue settings slider step offline (VCA graph repainted)",
                       shell.measure(kRepeats, [&](int i) { guitest::moveSlider(attack, 10 + i % 40); }), 2.0);
    BenchShell::report("copy to all sounds with the whole-window refresh",
                       shell.measure(kRepeats, [&](int) { page->copyParamToAll(); }), 16.0);
    return 0;
}
