// What a tab switch costs the user with the largest data file loaded (16 slots of 526,336
// words): for every main tab and every sound sub-tab, the time from the click to the new
// page painted, and the time until the window has done every event the switch left
// pending; then the whole-window refresh (MyPanel::updateGUI) with the repaint, with each
// main page shown.
//
// Each figure line starts with "figure:" so that bench/alternate.py can set the runs of two
// builds side by side.
// Run under a display: xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_tabswitch [repeats]
#include "benchshell.h"

#include "core/base/logger.h"
#include "core/image/ziduz2000.h"
#include "sound/soundparam.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>

namespace {

constexpr double kRepaintLimitMs = 16.0;
constexpr int kSettleMs = 150;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The largest file the format allows: every slot's record claims a whole slot.
std::string writeLargestDataFile(const std::string& folder)
{
    Logger logger;
    logger.setSink([](const char*) {});
    Ziduz2000 image(nullptr, nullptr, &logger);
    image.clear();
    image.setExtendedMemory(true);
    std::vector<unsigned short> words(image.getMaxSampleWords());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<unsigned short>(2048 + 2000 * std::sin(double(i) * 0.001));
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
        image.setSampleData(slot, words.data(), static_cast<unsigned>(words.size()), 31250);
    const std::string path = folder + "/bench_tabswitch.p2k";
    if (!image.save(path.c_str()))
        return {};
    return path;
}

// Every event the window has pending, the idle pass after them included. (Not inlined, nor
// showPage: a profiler can collect exactly the switches, e.g. callgrind's --toggle-collect.)
[[gnu::noinline]] void finishPendingEvents()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    do {
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessIdle();
    } while (loop->Pending());
}

// The switch itself up to the new page painted.
[[gnu::noinline]] void showPage(wxFrame* frame, wxNotebook* notebook, int page)
{
    notebook->SetSelection(page);
    frame->Update();
}

struct Switch {
    std::vector<double> repaint;
    std::vector<double> settled;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Switches `notebook` to `page` from another page, `repeats` times after one warm-up.
Switch timeSwitches(wxFrame* frame, wxNotebook* notebook, int page, int repeats)
{
    Switch result;
    const int other = page == 0 ? 1 : 0;
    for (int i = 0; i <= repeats; ++i) {
        notebook->SetSelection(other);
        guitest::pump(kSettleMs);
        const auto start = Clock::now();
        showPage(frame, notebook, page);
        const double repaint = msSince(start);
        finishPendingEvents();
        const double settled = msSince(start);
        if (i > 0) {
            result.repaint.push_back(repaint);
            result.settled.push_back(settled);
        }
    }
    return result;
}

void reportSwitch(const std::string& what, const Switch& s)
{
    const double repaint = median(s.repaint);
    std::printf("figure: %-44s to repaint   = %8.3f ms  (worst %7.3f; limit %.0f ms, ratio %.2f %s)\n", what.c_str(),
                repaint, *std::max_element(s.repaint.begin(), s.repaint.end()), kRepaintLimitMs,
                repaint / kRepaintLimitMs, repaint <= kRepaintLimitMs ? "within" : "OVER");
    std::printf("figure: %-44s events done  = %8.3f ms  (worst %7.3f)\n", what.c_str(), median(s.settled),
                *std::max_element(s.settled.begin(), s.settled.end()));
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    BenchShell shell("karvenna-bench-tabswitch");
    wxEventLoop loop; // the loop whose pending events a switch leaves
    wxEventLoopBase::SetActive(&loop);
    MyPanel* panel = shell.panel();
    TempDir folder("karvenna-bench-tabswitch-file");
    const std::string path = writeLargestDataFile(folder.path);
    if (path.empty() || !panel->load(path.c_str())) {
        std::printf("could not write or load the data file\n");
        return 1;
    }
    guitest::pump(300);
    std::printf("largest data file loaded; %d switches of each after one warm-up, %d ms to settle before each\n",
                repeats, kSettleMs);

    wxNotebook* main = panel->getNotebook();
    const char* const mainNames[] = {"Samples", "Sounds", "Maps", "Presets"};
    for (int page = 0; page < int(main->GetPageCount()); ++page)
        reportSwitch(std::string("main tab ") + mainNames[page], timeSwitches(shell.frame(), main, page, repeats));

    main->SetSelection(MyPanel::PAGE_SOUNDS);
    guitest::pump(kSettleMs);
    wxNotebook* sub = panel->getSoundPage()->getSubNotebook();
    const char* const subNames[] = {"Loop Editor", "Sample Configuration", "Analogue Settings"};
    for (int page = 0; page < int(sub->GetPageCount()); ++page)
        reportSwitch(std::string("sound sub-tab ") + subNames[page], timeSwitches(shell.frame(), sub, page, repeats));

    for (int page = 0; page < int(main->GetPageCount()); ++page) {
        main->SetSelection(page);
        guitest::pump(kSettleMs);
        const BenchShell::Timing t = shell.measure(repeats, [&](int) { panel->updateGUI(); });
        std::printf("figure: %-44s refresh+paint = %8.3f ms  (worst %7.3f)\n",
                    (std::string("updateGUI, ") + mainNames[page] + " shown").c_str(), t.median, t.worst);
    }
    wxEventLoopBase::SetActive(nullptr);
    return 0;
}
