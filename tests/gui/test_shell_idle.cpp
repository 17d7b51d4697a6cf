// Idle and update-UI events of the real main window: they reach only the windows that ask
// for them, the main panel (the transfer engine's heartbeat) among them, and every window
// that marks itself the way a new page or dialog must, while it is shown.
#include "test_shell_fixture.h"

#include "app/eventdelivery.h"
#include "core/midi/midi.h"
#include "wavegen/wavegen.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <functional>
#include <vector>
#include <wx/dialog.h>
#include <wx/notebook.h>

namespace {

enum class Mark { None, Idle, UpdateUI };

struct DeliveryCase {
    const char* name;
    // The window whose own events are counted; a test window made here on the current page
    // when null.
    std::function<wxWindow*(MyPanel&)> existing;
    Mark mark;
    bool receivesIdle;
    bool receivesUpdateUI;
};

class EventDeliveryTest : public ShellTest
{
protected:
    struct Counts {
        int idle = 0;
        int updateUI = 0;
    };

    // The idle and update-UI events `window` itself gets while the toolkit idles a while;
    // update-UI events travel up to the parents, so only the window's own count.
    static Counts countWhileIdling(wxWindow* window)
    {
        Counts counts;
        const auto countIdle = [&](wxIdleEvent& event) {
            counts.idle += event.GetEventObject() == window;
            event.Skip();
        };
        const auto countUpdateUI = [&](wxUpdateUIEvent& event) {
            counts.updateUI += event.GetEventObject() == window;
            event.Skip();
        };
        window->Bind(wxEVT_IDLE, countIdle);
        window->Bind(wxEVT_UPDATE_UI, countUpdateUI);
        guitest::pump(100);
        window->Unbind(wxEVT_IDLE, countIdle);
        window->Unbind(wxEVT_UPDATE_UI, countUpdateUI);
        return counts;
    }

    static void mark(wxWindow* window, Mark mark)
    {
        if (mark == Mark::Idle)
            eventdelivery::askForIdleEvents(window);
        if (mark == Mark::UpdateUI)
            eventdelivery::askForUpdateUIEvents(window);
    }
};

TEST_F(EventDeliveryTest, IdleAndUpdateUIEventsReachOnlyTheWindowsThatAsk)
{
    start();
    const DeliveryCase cases[] = {
        {"main panel", [](MyPanel& p) { return static_cast<wxWindow*>(&p); }, Mark::None, true, false},
        {"main window", [](MyPanel& p) { return p.GetParent(); }, Mark::None, false, false},
        {"main notebook", [](MyPanel& p) { return static_cast<wxWindow*>(p.getNotebook()); }, Mark::None, false,
         false},
        {"current page", [](MyPanel& p) { return p.getNotebook()->GetCurrentPage(); }, Mark::None, false, false},
        {"hidden wave generator", [](MyPanel& p) { return static_cast<wxWindow*>(p.getWaveGen()); }, Mark::None,
         false, false},
        {"unmarked new window", nullptr, Mark::None, false, false},
        {"window that asks for idle events", nullptr, Mark::Idle, true, false},
        {"window that asks for update-UI events", nullptr, Mark::UpdateUI, false, true},
    };
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        wxWindow* window =
            c.existing ? c.existing(*panel()) : new wxWindow(panel()->getNotebook()->GetCurrentPage(), wxID_ANY);
        mark(window, c.mark);
        const Counts counts = countWhileIdling(window);
        EXPECT_EQ(counts.idle > 0, c.receivesIdle) << counts.idle << " idle events";
        EXPECT_EQ(counts.updateUI > 0, c.receivesUpdateUI) << counts.updateUI << " update-UI events";
        if (!c.existing)
            window->Destroy();
    }
}

TEST_F(EventDeliveryTest, AWindowOnAHiddenPageGetsWhatItAskedForOnlyWhileItsPageIsShown)
{
    start();
    for (Mark asked : {Mark::Idle, Mark::UpdateUI}) {
        SCOPED_TRACE(asked == Mark::Idle ? "idle" : "update-UI");
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SAMPLES);
        auto* window = new wxWindow(panel()->getNotebook()->GetPage(MyPanel::PAGE_MAPS), wxID_ANY);
        mark(window, asked);
        const auto received = [&] {
            const Counts counts = countWhileIdling(window);
            return asked == Mark::Idle ? counts.idle : counts.updateUI;
        };
        EXPECT_EQ(received(), 0) << "page hidden";
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_MAPS);
        EXPECT_GT(received(), 0) << "page shown";
        panel()->getNotebook()->SetSelection(MyPanel::PAGE_SAMPLES);
        EXPECT_EQ(received(), 0) << "page hidden again";
        window->Destroy();
    }
}

} // namespace

namespace {

// Every dialog the program makes once and keeps hidden between uses: a control in it that
// asks for idle or update-UI events gets nothing while the dialog is hidden, and gets them
// again once it is shown (checked on the about box, which shows without side effects).
TEST_F(EventDeliveryTest, ControlsOfADialogKeptHiddenSitOutTheIdleLoopUntilItIsShown)
{
    start();
    std::vector<wxDialog*> hiddenDialogs;
    for (wxWindow* topLevel : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(topLevel); dialog && !dialog->IsShown())
            hiddenDialogs.push_back(dialog);
    ASSERT_GE(hiddenDialogs.size(), 5u) << "configuration, about, imports, sound copy, wave generator, MIDI keyboard";
    wxDialog* about = nullptr;
    for (wxDialog* dialog : hiddenDialogs) {
        SCOPED_TRACE(dialog->GetTitle().utf8_string());
        if (dialog->GetTitle() == "About")
            about = dialog;
        for (Mark asked : {Mark::Idle, Mark::UpdateUI}) {
            auto* control = new wxWindow(dialog, wxID_ANY);
            mark(control, asked);
            const Counts counts = countWhileIdling(control);
            EXPECT_EQ(counts.idle + counts.updateUI, 0) << (asked == Mark::Idle ? "idle" : "update-UI");
            control->Destroy();
        }
    }
    ASSERT_NE(about, nullptr);
    auto* control = new wxWindow(about, wxID_ANY);
    mark(control, Mark::Idle);
    about->Show();
    EXPECT_GT(countWhileIdling(control).idle, 0) << "shown";
    about->Hide();
    EXPECT_EQ(countWhileIdling(control).idle, 0) << "hidden again";
    control->Destroy();
}

// While a transfer runs the pump wakes the loop every millisecond and the panel (the engine)
// must still get every idle pass; the shown controls' own pass keeps a resting window's pace.
TEST_F(EventDeliveryTest, DuringATransferThePanelStepsAtEveryPassAndTheControlsArePaced)
{
    start();
    auto* control = new wxWindow(panel()->getNotebook()->GetCurrentPage(), wxID_ANY);
    mark(control, Mark::Idle);
    // Counted by passes, not by time, so a loaded machine that wakes the loop less often
    // changes nothing; only the controls' pacing is set against the time the passes took.
    constexpr int kPasses = 40;
    struct Counted {
        int panel = 0;
        int control = 0;
        long long elapsedMs = 0;
    };
    const auto countBoth = [&] {
        Counted counted;
        const auto count = [&](wxIdleEvent& event) {
            counted.panel += event.GetEventObject() == panel();
            counted.control += event.GetEventObject() == control;
            event.Skip();
        };
        panel()->Bind(wxEVT_IDLE, count);
        control->Bind(wxEVT_IDLE, count);
        const auto began = std::chrono::steady_clock::now();
        guitest::pumpUntil([&] { return counted.panel >= kPasses; }, 120000);
        counted.elapsedMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began).count();
        panel()->Unbind(wxEVT_IDLE, count);
        control->Unbind(wxEVT_IDLE, count);
        return counted;
    };

    const Counted resting = countBoth();
    ASSERT_GE(resting.panel, kPasses);
    EXPECT_NEAR(resting.control, resting.panel, 1) << "no transfer: every pass reaches the controls";

    panel()->transferStarted();
    const Counted transferring = countBoth();
    panel()->transferEnded();
    ASSERT_GE(transferring.panel, kPasses) << "the engine's steps";
    EXPECT_GE(transferring.control, 1);
    EXPECT_LE(transferring.control, transferring.elapsedMs / MyPanel::kControlsIdleIntervalMs + 2)
        << "at most one pass for the controls in each interval";

    const Counted restingAgain = countBoth();
    EXPECT_NEAR(restingAgain.control, restingAgain.panel, 1) << "transfer over";
    control->Destroy();
}

// A message that arrives during a transfer wakes the loop at once, from the MIDI input
// thread it arrives on, so the engine's next step looks at it without waiting for the pump;
// outside a transfer arrivals leave the loop alone, as before.
TEST_F(EventDeliveryTest, AMessageArrivingDuringATransferWakesTheLoopFromTheInputThread)
{
    // The pump wakes through the same seam until the window goes, after this test's body:
    // what the seam records lives as long as the seam does.
    struct Wakers {
        std::mutex mutex;
        std::vector<std::thread::id> threads;
    };
    const auto wakers = std::make_shared<Wakers>();
    ShellOptions options;
    options.seams.wakeIdleLoop = [wakers] {
        std::lock_guard<std::mutex> lock(wakers->mutex);
        wakers->threads.push_back(std::this_thread::get_id());
    };
    startWith(options);
    ASSERT_TRUE(panel()->getMIDI()->init());
    // Wakes from an input thread of the test's own, as RtMidi calls from its thread.
    const auto wakesOfAnArrival = [&](const LoopbackMidiBackend::Message& message) {
        std::thread::id input;
        std::thread arrival([&] {
            input = std::this_thread::get_id();
            EXPECT_TRUE(wire->inject(message));
        });
        arrival.join();
        std::lock_guard<std::mutex> lock(wakers->mutex);
        return std::count(wakers->threads.begin(), wakers->threads.end(), input);
    };
    MIDI* midi = panel()->getMIDI();
    const auto drain = [midi] {
        LoopbackMidiBackend::Message bytes;
        while (midi->dataAvailable())
            bytes.push_back(midi->getDataByte());
        return bytes;
    };

    EXPECT_EQ(wakesOfAnArrival({0xF0, 0x01, 0xF7}), 0) << "no transfer";
    EXPECT_EQ(drain(), (LoopbackMidiBackend::Message{0xF0, 0x01, 0xF7}));

    panel()->transferStarted();
    EXPECT_EQ(wakesOfAnArrival({0xF0, 0x7E, 0x00, 0x7F, 0x00, 0xF7}), 1) << "during a transfer";
    EXPECT_EQ(drain(), (LoopbackMidiBackend::Message{0xF0, 0x7E, 0x00, 0x7F, 0x00, 0xF7}))
        << "the bytes as they came";
    panel()->transferEnded();
    midi->close();
}

} // namespace
