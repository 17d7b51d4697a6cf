// Idle and update-UI events of the real main window: they reach only the windows that ask
// for them, the main panel (the transfer engine's heartbeat) among them, and every window
// that marks itself the way a new page or dialog must.
#include "test_shell_fixture.h"

#include "app/eventdelivery.h"
#include "wavegen/wavegen.h"

#include <functional>
#include <wx/notebook.h>

namespace {

enum class Mark { None, Idle, UpdateUI };

struct DeliveryCase {
    const char* name;
    // The window whose own events are counted; a test window made here when null.
    std::function<wxWindow*(MyPanel&)> existing;
    Mark mark;
    bool receivesIdle;
    bool receivesUpdateUI;
};

class EventDeliveryTest : public ShellTest {};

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
        wxWindow* window = c.existing ? c.existing(*panel())
                                      : new wxWindow(panel()->getNotebook()->GetCurrentPage(), wxID_ANY);
        if (c.mark == Mark::Idle)
            eventdelivery::askForIdleEvents(window);
        if (c.mark == Mark::UpdateUI)
            eventdelivery::askForUpdateUIEvents(window);
        // Update-UI events travel up to the parents: only the window's own count.
        int idle = 0;
        int updateUI = 0;
        const auto countIdle = [&](wxIdleEvent& event) {
            idle += event.GetEventObject() == window;
            event.Skip();
        };
        const auto countUpdateUI = [&](wxUpdateUIEvent& event) {
            updateUI += event.GetEventObject() == window;
            event.Skip();
        };
        window->Bind(wxEVT_IDLE, countIdle);
        window->Bind(wxEVT_UPDATE_UI, countUpdateUI);
        guitest::pump(100);
        window->Unbind(wxEVT_IDLE, countIdle);
        window->Unbind(wxEVT_UPDATE_UI, countUpdateUI);
        EXPECT_EQ(idle > 0, c.receivesIdle) << idle << " idle events";
        EXPECT_EQ(updateUI > 0, c.receivesUpdateUI) << updateUI << " update-UI events";
        if (!c.existing)
            window->Destroy();
    }
}

} // namespace
