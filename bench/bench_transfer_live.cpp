// Whole-image transfers in real time, as a user runs them: the real main window with its
// event loop and idle pump stepping the engine, and the simulated instrument on a thread
// of its own that answers as the MIDI service does, from its own thread. "Transfer to
// Prophet" sends the image's samples, then "Transfer to PC" brings them back (the words are
// checked). bench_transfer measures the engine's steps on a simulated clock; this one
// measures what the idle loop's pace adds in real time.
//
// Paced: the instrument's wire carries 3125 bytes/s each way, as a MIDI cable does.
// Unpaced: the instrument answers at once, so the pace of the engine's steps is all there is.
//
// Figures: each transfer's wall time (seconds) and the process's CPU over it (% of a core).
//
// Run under a display: xvfb-run -a build/bench/bench_transfer_live [runs]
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
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

namespace {

using WallClock = std::chrono::steady_clock;
constexpr int kTransferLimitMs = 600000;

class PrintingNotifier : public ErrorNotifier
{
public:
    void notify(const std::string& message, const std::string& caption) override
    {
        std::fprintf(stderr, "box \"%s\": %s\n", caption.c_str(), message.c_str());
    }
};

// The instrument on a thread of its own, in real time: what the program sends reaches it at
// once; what it answers is handed to the program from its thread once it has crossed.
class LiveInstrument
{
public:
    LiveInstrument(LoopbackMidiBackend& wire, WallClock::time_point begin) : m_wire(wire), m_begin(begin)
    {
        m_instrument.setEmptySlotAnswer(SimEmptySlotAnswer::Cancel);
        m_instrument.setSink([this](const uint8_t* bytes, size_t count) { m_outbox.emplace_back(bytes, bytes + count); });
        m_wire.setSendListener([this](const LoopbackMidiBackend::Message& message) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_instrument.receive(message.data(), message.size(), nowMs());
                m_changed = true;
            }
            m_wake.notify_all();
        });
        m_thread = std::thread([this] { run(); });
    }
    ~LiveInstrument()
    {
        m_wire.setSendListener(nullptr);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    void setWireRate(uint32_t bytesPerSecond)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_instrument.setWireRate(bytesPerSecond);
    }
    bool holdsWords(unsigned slot, const unsigned short* words, unsigned count)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The image lays a sample out in whole blocks: what follows the words is padding.
        const auto& held = m_instrument.memory().slot(slot).words;
        return held.size() >= count && std::equal(words, words + count, held.begin());
    }

private:
    long nowMs() const
    {
        return long(std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::now() - m_begin).count());
    }

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_ending) {
            m_instrument.tick(nowMs());
            std::deque<LoopbackMidiBackend::Message> leaving;
            leaving.swap(m_outbox);
            lock.unlock();
            for (const auto& message : leaving)
                m_wire.inject(message);
            lock.lock();
            if (!m_outbox.empty())
                continue;
            const long next = m_instrument.nextEventMs();
            const auto woken = [this] { return m_ending || m_changed; };
            if (next < 0)
                m_wake.wait(lock, woken);
            else
                m_wake.wait_until(lock, m_begin + std::chrono::milliseconds(next), woken);
            m_changed = false;
        }
    }

    LoopbackMidiBackend& m_wire;
    WallClock::time_point m_begin;
    SimInstrument m_instrument;
    std::deque<LoopbackMidiBackend::Message> m_outbox;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_changed = false;
    bool m_ending = false;
    std::thread m_thread;
};

struct Timing {
    double seconds = 0;
    double cpuPercent = 0;
    bool ended = false;
};

// Starts a transfer through the panel's menu handler and runs the event loop until the
// transfer has ended.
Timing timeTransfer(MyPanel* panel, void (MyPanel::*start)())
{
    Timing timing;
    const double cpu = cpuSecondsOf(getpid());
    const auto began = WallClock::now();
    (panel->*start)();
    wxEventLoop loop;
    const auto watch = [&](wxIdleEvent& event) {
        event.Skip();
        if (!panel->getTransferInProgress() && loop.IsRunning()) {
            timing.ended = true;
            loop.Exit();
        }
    };
    panel->Bind(wxEVT_IDLE, watch);
    wxTimer limit;
    limit.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    limit.StartOnce(kTransferLimitMs);
    if (panel->getTransferInProgress())
        loop.Run();
    else
        timing.ended = true;
    panel->Unbind(wxEVT_IDLE, watch);
    timing.seconds = std::chrono::duration<double>(WallClock::now() - began).count();
    timing.cpuPercent = 100.0 * (cpuSecondsOf(getpid()) - cpu) / timing.seconds;
    return timing;
}

void runEventLoopFor(int ms)
{
    wxEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(ms);
    loop.Run();
}

struct Variant {
    const char* name;
    uint32_t wireRate; // 0: answers at once
    unsigned slots;
    unsigned words;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    guitest::ensureApp();
    if (!wxTheApp)
        return 1;
    TempDir settings("karvenna-bench-transfer-live");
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
    runEventLoopFor(1000);

    const Variant variants[] = {
        {"paced", 3125, 2, 1800},
        {"unpaced", 0, 4, 6000},
    };
    bool allIntact = true;
    for (const Variant& variant : variants) {
        std::vector<double> out, in, outCpu, inCpu;
        for (int run = 0; run < runs; ++run) {
            std::mt19937 rng(2000 + run);
            std::uniform_int_distribution<int> word(0, 4095);
            std::vector<std::vector<unsigned short>> samples(variant.slots, std::vector<unsigned short>(variant.words));
            for (unsigned slot = 0; slot < variant.slots; ++slot) {
                for (unsigned short& w : samples[slot])
                    w = static_cast<unsigned short>(word(rng));
                panel->getImage()->setSampleData(static_cast<unsigned char>(slot), samples[slot].data(),
                                                 variant.words, 31250);
            }
            LiveInstrument instrument(*wire, WallClock::now());
            instrument.setWireRate(variant.wireRate);
            const Timing sent = timeTransfer(panel, &MyPanel::OnTx2Prophet);
            const Timing received = timeTransfer(panel, &MyPanel::OnTx2PC);
            bool intact = sent.ended && received.ended;
            for (unsigned slot = 0; slot < variant.slots && intact; ++slot) {
                const unsigned short* back = panel->getImage()->getSampleData(static_cast<unsigned char>(slot));
                const bool arrived = instrument.holdsWords(slot, samples[slot].data(), variant.words);
                const bool cameBack = std::equal(samples[slot].begin(), samples[slot].end(), back);
                if (!arrived || !cameBack)
                    std::printf("slot %u %s\n", slot + 1, arrived ? "did not come back" : "did not arrive");
                intact = arrived && cameBack;
            }
            allIntact = allIntact && intact;
            std::printf("%s run %d: to Prophet %.3f s (cpu %.1f %%), to PC %.3f s (cpu %.1f %%)%s\n", variant.name,
                        run + 1, sent.seconds, sent.cpuPercent, received.seconds, received.cpuPercent,
                        intact ? "" : " -- NOT INTACT: figures not valid");
            out.push_back(sent.seconds);
            in.push_back(received.seconds);
            outCpu.push_back(sent.cpuPercent);
            inCpu.push_back(received.cpuPercent);
        }
        std::printf("%s: %u slots of %u words, wire %s\n", variant.name, variant.slots, variant.words,
                    variant.wireRate ? "3125 bytes/s" : "unpaced");
        std::printf("figure: %s to Prophet s = %.3f\n", variant.name, median(out));
        std::printf("figure: %s to PC s = %.3f\n", variant.name, median(in));
        std::printf("figure: %s to Prophet cpu %% = %.2f\n", variant.name, median(outCpu));
        std::printf("figure: %s to PC cpu %% = %.2f\n", variant.name, median(inCpu));
    }
    frame->Destroy();
    runEventLoopFor(200);
    return allIntact ? 0 : 1;
}
