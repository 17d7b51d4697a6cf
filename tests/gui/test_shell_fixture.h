#pragma once
// A real main window on fakes: the loopback MIDI wire, a fake audio host, a notifier
// that records instead of showing boxes, a silent progress view and a settings file in
// a folder of the test's own.
#include "app/configfile.h"
#include "app/myframe.h"
#include "app/mypanel.h"
#include "core/base/clock.h"
#include "core/image/ziduz2000.h"
#include "core/base/errornotifier.h"
#include "core/midi/loopbackmidibackend.h"
#include "core/transfer/progressview.h"
#include "support/fakeaudiohost.h"
#include "support/guitest.h"
#include "support/siminstrument.h"
#include "support/simlink.h"
#include "support/tempdir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

struct RecordingNotifier : ErrorNotifier {
    struct Box {
        std::string caption;
        std::string message;
    };
    void notify(const std::string& message, const std::string& caption) override { boxes.push_back({caption, message}); }
    std::size_t countCaptioned(const std::string& caption) const
    {
        std::size_t count = 0;
        for (const Box& box : boxes)
            count += box.caption == caption;
        return count;
    }
    std::vector<Box> boxes;
};

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guitest::ensureApp();
        folder = std::filesystem::temp_directory_path() /
                 ("karvenna-shell-gui-" + std::to_string(getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        configPath = (folder / "karvenna" / ConfigFile::kFileName).string();
    }

    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        guitest::pump(20);
        std::filesystem::remove_all(folder);
    }

    MyFrame* start(const std::string& dataFile = {})
    {
        ShellOptions options;
        options.dataFile = dataFile;
        return startWith(options);
    }

    // Opens the main window with the caller's options; every seam the caller left empty
    // gets the fixture's fake.
    MyFrame* startWith(ShellOptions options)
    {
        fillEmptySeams(options.seams);
        frame = new MyFrame(nullptr, wxID_ANY, "Karvenna", wxDefaultPosition, wxSize(1265, 765), MyFrame::kStyle,
                            "frame", options);
        frame->Show();
        guitest::pump(50);
        return frame.get();
    }

    void writeConfig(const std::vector<unsigned char>& bytes)
    {
        std::filesystem::create_directories(std::filesystem::path(configPath).parent_path());
        writeFileBytes(configPath, bytes);
    }

    std::vector<unsigned char> readConfig() const { return readFileBytes(configPath); }

    // Closes the window the way its close box does and lets the toolkit destroy it.
    void closeByCloseBox()
    {
        frame->Close(false);
        guitest::pump(50);
    }

    // The loopback MIDI wire (kept in `wire`), an audio host with one stereo device (kept
    // in `audioHost`), the recording notifier, the silent progress view and the test's
    // settings file.
    void fillEmptySeams(ShellSeams& seams)
    {
        if (!seams.makeMidiBackend)
            seams.makeMidiBackend = [this] {
                auto backend = std::make_unique<LoopbackMidiBackend>();
                wire = backend.get();
                return backend;
            };
        if (!seams.makeAudioHost)
            seams.makeAudioHost = [this] {
                auto host = std::make_unique<FakeAudioHost>();
                host->devices = {{"Fake Out", 2, 0.01}};
                audioHost = host.get();
                return host;
            };
        if (!seams.notifier)
            seams.notifier = &notifier;
        if (!seams.progress)
            seams.progress = &progress;
        if (seams.configPath.empty())
            seams.configPath = configPath;
    }

    MyPanel* panel() const { return frame->getPanel(); }
    wxMenuBar* menus() const { return frame->GetMenuBar(); }

    // Everything the log window has collected so far.
    std::string logText() const
    {
        wxFrame* logFrame = frame->getLogWindow()->GetFrame();
        for (wxWindow* child : logFrame->GetChildren())
            if (auto* text = dynamic_cast<wxTextCtrl*>(child))
                return std::string(text->GetValue().utf8_str());
        return {};
    }

    bool logged(const std::string& line) const { return logText().find(line) != std::string::npos; }

    void sendMenuCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        wxMenuItem* item = menus()->FindItem(id);
        if (item != nullptr && item->IsCheckable()) {
            item->Check(!item->IsChecked()); // the toolkit flips a check item before it reports
            event.SetInt(item->IsChecked() ? 1 : 0);
        }
        event.SetEventObject(frame.get());
        frame->GetEventHandler()->ProcessEvent(event);
    }

    std::filesystem::path folder;
    std::string configPath;
    RecordingNotifier notifier;
    SilentProgressView progress;
    LoopbackMidiBackend* wire = nullptr;
    FakeAudioHost* audioHost = nullptr; // when the fixture made the audio host
    wxWeakRef<MyFrame> frame;
};

// The same window, and the simulated instrument at the far end of its wire once attached,
// with the engine on a manual clock.
class InstrumentShellTest : public ShellTest
{
protected:
    static constexpr long kTransferLimitMs = 120000;

    void TearDown() override
    {
        link.reset(); // it listens on the wire, which goes with the window
        ShellTest::TearDown();
    }

    void attachInstrument()
    {
        panel()->getImage()->setClock(clock);
        link = std::make_unique<SimLink>(instrument, *wire, clock);
    }

    // Lets the engine and the instrument run until the window's transfer has ended; false
    // when `limitMs` passed on the clock first.
    bool runUntilTransferEnds(long limitMs = kTransferLimitMs)
    {
        return link->runUntil(
            [this] {
                guitest::pump(0);
                return !panel()->getTransferInProgress();
            },
            limitMs);
    }

    // Records of `type` the instrument received while `action` ran, its transfer ended and
    // two more seconds passed (so a send still waiting goes out too).
    std::size_t recordsSentBy(SimMsg type, const std::function<void()>& action)
    {
        instrument.transcript().clear();
        action();
        if (panel()->getTransferInProgress()) {
            EXPECT_TRUE(runUntilTransferEnds());
        }
        link->advance(2000);
        return instrument.transcript().count(SimDirection::ToInstrument, type);
    }

    ManualClock clock;
    SimInstrument instrument;
    std::unique_ptr<SimLink> link;
};
