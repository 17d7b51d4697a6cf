// CPU use of the real main window while nothing happens, and while a transfer waits for an
// instrument that has stopped answering, as a share of one core, with the wake-ups per
// second and the transfer engine's steps per second. The idle window is set against a floor
// run beside it on the same X server in the same seconds: a bare wx program (one frame, a
// panel and a button) woken at the same rate by a thread of its own, twice and then 21 ms of
// sleep, as the program's pump does at rest. What the idle window costs beyond that floor is
// the program's own. The program runs its own event loop
// in real time, as for a user; only the far ends are stand-ins: the loopback MIDI wire
// with the simulated instrument on it, a fake audio host and a settings file of its own.
//
// The waiting transfer is "Transfer to Prophet" of one long sample: the instrument takes
// the delete-memory message and answers the sample request, then acknowledges nothing, so
// the engine waits 800 ms for each packet while the pump wakes it every millisecond. The
// floor runs beside it too, so that a busy machine shows as a busy floor.
//
// Columns: the process's CPU time (every thread, from the scheduler's statistics) over the
// wall time; the floor's, measured the same way; the GUI thread's wake-ups
// (each time it went to sleep and was woken again); the wake-ups of every thread, the pump's
// included; the idle events the main panel took, each one step of the engine; the data
// packets the engine sent.
//
// Run under a display: xvfb-run -a build-release/bench/bench_idle [seconds per run] [runs]
// (bench_idle --floor runs the floor alone; it ends with the benchmark, even a killed one.)
#include "app/myframe.h"
#include "app/mypanel.h"
#include "core/base/errornotifier.h"
#include "core/image/ziduz2000.h"
#include "core/midi/loopbackmidibackend.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/siminstrument.h"
#include "support/tempdir.h"
#include "schedstat.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

namespace {

// The idle window may cost at most this many times the floor.
constexpr double kIdleLimitTimesFloor = 1.5;
constexpr unsigned kSampleWords = 131072; // far more packets than the runs can wait for
constexpr int kSettleMs = 3000;

using WallClock = std::chrono::steady_clock;

// Messages go to stderr instead of boxes that nobody would close.
class PrintingNotifier : public ErrorNotifier
{
public:
    void notify(const std::string& message, const std::string& caption) override
    {
        std::fprintf(stderr, "box \"%s\": %s\n", caption.c_str(), message.c_str());
    }
};

// The event loop, as the program's main loop runs it, for `ms` of real time.
void runEventLoopFor(int ms)
{
    wxEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(ms);
    loop.Run();
}

// The floor: a bare wx window, woken as the program's pump wakes the program at rest.
int runFloor()
{
    guitest::ensureApp();
    if (!wxTheApp)
        return 1;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Floor", wxDefaultPosition, wxSize(400, 200));
    auto* panel = new wxPanel(frame);
    new wxButton(panel, wxID_ANY, "Button", wxPoint(20, 20));
    frame->Show();
    std::atomic<bool> ending{false};
    std::thread pump([&ending] {
        while (!ending) {
            wxWakeUpIdle();
            wxWakeUpIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    static std::atomic<bool> terminated{false};
    std::signal(SIGTERM, [](int) { terminated = true; });
    wxEventLoop loop;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) {
        if (terminated)
            loop.Exit();
    });
    check.Start(500);
    loop.Run();
    ending = true;
    pump.join();
    frame->Destroy();
    return 0;
}

pid_t startFloor(const char* self)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The floor ends with the benchmark, however that ends (a kill included).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        execl(self, self, "--floor", static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

void stopFloor(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// Times the GUI thread went to sleep and was woken again (voluntary and forced switches).
long guiThreadSwitches()
{
    std::ifstream status("/proc/self/task/" + std::to_string(getpid()) + "/status");
    long total = 0;
    std::string key;
    long value = 0;
    while (status >> key) {
        if (key == "voluntary_ctxt_switches:" || key == "nonvoluntary_ctxt_switches:") {
            status >> value;
            total += value;
        }
    }
    return total;
}

long allThreadSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

struct Run {
    double cpuPercent;
    double floorPercent;
    double guiWakeups;
    double allWakeups;
    double steps;
    double packets;
};

struct Counters {
    long steps = 0;
    long packets = 0;
};

Run measure(int seconds, const Counters& counters, pid_t floor)
{
    const Counters before = counters;
    const double cpu = cpuSecondsOf(getpid());
    const double floorCpu = floor > 0 ? cpuSecondsOf(floor) : 0;
    const long gui = guiThreadSwitches();
    const long all = allThreadSwitches();
    const auto start = WallClock::now();
    runEventLoopFor(seconds * 1000);
    const double wall = std::chrono::duration<double>(WallClock::now() - start).count();
    const double floorPercent = floor > 0 ? 100.0 * (cpuSecondsOf(floor) - floorCpu) / wall : 0;
    return {100.0 * (cpuSecondsOf(getpid()) - cpu) / wall, floorPercent, double(guiThreadSwitches() - gui) / wall,
            double(allThreadSwitches() - all) / wall, double(counters.steps - before.steps) / wall,
            double(counters.packets - before.packets) / wall};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One table: a row per run, then the median and the range (lowest-highest) of each column,
// and the median of the runs' ratios to the floor beside them, against `limitTimesFloor`
// where there is one (0: none). The figures are named by `figure`.
void report(const char* title, const char* figure, const std::vector<Run>& runs, double limitTimesFloor)
{
    struct Column {
        const char* heading;
        double Run::*field;
        int decimals;
    };
    const std::vector<Column> columns = {
        {"cpu % of a core", &Run::cpuPercent, 2},
        {"floor cpu %", &Run::floorPercent, 2},
        {"GUI wake-ups/s", &Run::guiWakeups, 1},
        {"all wake-ups/s", &Run::allWakeups, 1},
        {"engine steps/s", &Run::steps, 1},
        {"packets sent/s", &Run::packets, 2},
    };
    const auto values = [&](const Column& column) {
        std::vector<double> all;
        for (const Run& run : runs)
            all.push_back(run.*column.field);
        return all;
    };
    std::printf("\n%s\n%-7s", title, "run");
    for (const Column& column : columns)
        std::printf(" %17s", column.heading);
    for (size_t i = 0; i < runs.size(); ++i) {
        std::printf("\n%-7zu", i + 1);
        for (const Column& column : columns)
            std::printf(" %17.*f", column.decimals, runs[i].*column.field);
    }
    std::printf("\n%-7s", "median");
    for (const Column& column : columns)
        std::printf(" %17.*f", column.decimals, median(values(column)));
    std::printf("\n%-7s", "range");
    for (const Column& column : columns) {
        const std::vector<double> all = values(column);
        char text[40];
        std::snprintf(text, sizeof text, "%.*f-%.*f", column.decimals, *std::min_element(all.begin(), all.end()),
                      column.decimals, *std::max_element(all.begin(), all.end()));
        std::printf(" %17s", text);
    }
    std::vector<double> ratios;
    for (const Run& run : runs)
        ratios.push_back(run.floorPercent > 0 ? run.cpuPercent / run.floorPercent : 0);
    const double ratio = median(ratios);
    std::printf("\nfigure: %s cpu / floor = %.3f (median of the runs", figure, ratio);
    if (limitTimesFloor > 0)
        std::printf("; limit %.1f, %s", limitTimesFloor, ratio <= limitTimesFloor ? "within" : "OVER");
    std::printf(")\nfigure: %s cpu %% of a core = %.3f\nfigure: %s floor cpu %% of a core = %.3f\n", figure,
                median(values(columns[0])), figure, median(values(columns[1])));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--floor")
        return runFloor();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // progress shows when the output goes to a file
    guitest::ensureApp();
    if (!wxTheApp)
        return 1;

    const pid_t floor = startFloor("/proc/self/exe");
    TempDir settings("karvenna-bench-idle");
    PrintingNotifier notifier;
    LoopbackMidiBackend* wire = nullptr;
    ShellOptions options;
    options.seams.makeMidiBackend = [&wire] {
        auto backend = std::make_unique<LoopbackMidiBackend>();
        wire = backend.get();
        return backend;
    };
    options.seams.makeAudioHost = [] {
        auto host = std::make_unique<FakeAudioHost>();
        host->devices = {{"Fake Out", 2, 0.01}};
        return host;
    };
    options.seams.notifier = &notifier;
    options.seams.configPath = settings.file("Karvenna.cfg");

    auto* frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, wxSize(1265, 765), MyFrame::kStyle,
                              "frame", options);
    frame->Show();
    MyPanel* panel = frame->getPanel();
    Counters counters;
    // Every idle event the panel gets is one step of the engine; the counter passes it on.
    panel->Bind(wxEVT_IDLE, [&counters](wxIdleEvent& event) {
        ++counters.steps;
        event.Skip();
    });

    // The instrument on the far end of the wire, in real time.
    SimInstrument instrument;
    instrument.setEmptySlotAnswer(SimEmptySlotAnswer::SoundRecord);
    instrument.silenceFirst(SimAnswerTo::DumpHeader, 1 << 30);
    instrument.silenceFirst(SimAnswerTo::DataPacket, 1 << 30);
    const auto begin = WallClock::now();
    const auto nowMs = [begin] {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::now() - begin).count());
    };
    instrument.setSink([&wire](const uint8_t* bytes, size_t count) {
        wire->inject(LoopbackMidiBackend::Message(bytes, bytes + count));
    });
    wire->setSendListener([&](const LoopbackMidiBackend::Message& message) {
        instrument.receive(message.data(), message.size(), nowMs());
        instrument.tick(nowMs());
        if (message.size() > 3 && message[1] == 0x7E && message[3] == 0x02)
            ++counters.packets;
    });

    std::printf("main window %d x %d, %d runs of %d s each, after %d ms to settle\n", frame->GetSize().x,
                frame->GetSize().y, runs, seconds, kSettleMs);
    runEventLoopFor(kSettleMs);
    std::vector<Run> idle;
    for (int i = 0; i < runs; ++i)
        idle.push_back(measure(seconds, counters, floor));
    report("idle window, nothing loaded, beside the floor", "idle", idle, kIdleLimitTimesFloor);

    const std::vector<unsigned short> words(kSampleWords, 2048);
    panel->getImage()->setSampleData(0, words.data(), unsigned(words.size()), 31250);
    panel->OnTx2Prophet();
    runEventLoopFor(kSettleMs);
    std::vector<Run> waiting;
    for (int i = 0; i < runs && panel->getTransferInProgress(); ++i)
        waiting.push_back(measure(seconds, counters, floor));
    stopFloor(floor);
    const bool stillWaiting = panel->getTransferInProgress();
    if (!waiting.empty())
        report("transfer to the instrument waiting 800 ms per packet, beside the floor", "waiting transfer", waiting,
               0);
    std::printf("sample requests answered: %zu; transfer %s\n",
                instrument.transcript().count(SimDirection::FromInstrument, SimMsg::SoundParam),
                stillWaiting ? "still waiting at the end, as meant" : "ENDED EARLY: figures not valid");

    wire->setSendListener(nullptr);
    instrument.setSink(nullptr);
    frame->Destroy();
    runEventLoopFor(200);
    return stillWaiting ? 0 : 1;
}
