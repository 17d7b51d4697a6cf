#pragma once
// The real main window on the test fakes (loopback MIDI wire, fake audio host, quiet error
// boxes, silent progress view, a settings file of its own), and the timing of one user
// action with the repaint of the whole window that the action's refresh asks for. The
// user's edits themselves are the tests' control events (support/controlevents.h).
#include "app/myframe.h"
#include "app/mypanel.h"
#include "core/base/errornotifier.h"
#include "core/image/ziduz2000.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/transfer/progressview.h"
#include "support/controlevents.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/tempdir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

class BenchShell
{
public:
    explicit BenchShell(const char* name) : m_folder(name)
    {
        guitest::ensureApp();
        ShellOptions options;
        options.seams.makeMidiBackend = [] { return std::make_unique<LoopbackMidiBackend>(); };
        options.seams.makeAudioHost = [] {
            auto host = std::make_unique<FakeAudioHost>();
            host->devices = {{"Fake Out", 2, 0.01}};
            return host;
        };
        options.seams.notifier = &m_notifier;
        options.seams.progress = &m_progress;
        options.seams.configPath = (std::filesystem::path(m_folder.path) / "Karvenna.cfg").string();
        m_frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, wxSize(1265, 765), MyFrame::kStyle,
                              "frame", options);
        m_frame->Show();
        guitest::pump(200);
    }
    ~BenchShell()
    {
        m_frame->Destroy();
        guitest::pump(50);
    }
    BenchShell(const BenchShell&) = delete;
    BenchShell& operator=(const BenchShell&) = delete;

    MyFrame* frame() const { return m_frame; }
    MyPanel* panel() const { return m_frame->getPanel(); }

    // Every sound holds a sample of `count` level words, so every page has something to show.
    void giveEverySoundASample(unsigned count = 20000) const
    {
        const std::vector<unsigned short> words(count, 3000);
        for (unsigned char sound = 0; sound < Ziduz2000::kSounds; ++sound)
            panel()->getImage()->setSampleData(sound, words.data(), count, 31250);
    }

    struct Timing {
        double median;
        double worst;
    };

    // `action` once for warm-up, then `repeats` times; each run ends with the window
    // repainted.
    Timing measure(int repeats, const std::function<void(int)>& action) const
    {
        std::vector<double> samples;
        for (int i = 0; i <= repeats; ++i) {
            const auto start = std::chrono::steady_clock::now();
            action(i);
            m_frame->Update();
            if (i > 0)
                samples.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(samples.begin(), samples.end());
        return {samples[samples.size() / 2], samples.back()};
    }

    static void report(const char* what, const Timing& t, double limitMs)
    {
        std::printf("%-58s median %7.3f ms  worst %7.3f ms  limit %5.1f ms  ratio %.3f\n", what, t.median, t.worst,
                    limitMs, t.median / limitMs);
    }

private:
    struct QuietNotifier : ErrorNotifier {
        void notify(const std::string&, const std::string&) override {}
    };

    TempDir m_folder;
    QuietNotifier m_notifier;
    SilentProgressView m_progress;
    MyFrame* m_frame = nullptr;
};
