#include "app/eventdelivery.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/window.h>

#include <set>
#include <unordered_map>

namespace {

// Counts the events the program handles other than the idle passes' own: a mouse move, a
// paint, a size, a timer, a window made or shown. Between two passes with nothing counted,
// no window has got new idle work to do.
class ActivityCount : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type != wxEVT_IDLE && type != wxEVT_UPDATE_UI)
            ++m_count;
        return Event_Skip;
    }
    unsigned long count() const { return m_count; }

private:
    unsigned long m_count = 0;
};

ActivityCount& activity()
{
    // Never destroyed: the toolkit keeps it in its list of filters to the end.
    static auto* count = new ActivityCount;
    return *count;
}

// The windows that asked for idle or update-UI events, until destroyed.
std::set<wxWindow*>& windowsThatAsk()
{
    static std::set<wxWindow*> windows;
    return windows;
}

void rememberAsking(wxWindow* window)
{
    if (!windowsThatAsk().insert(window).second)
        return;
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window)
            windowsThatAsk().erase(window);
        event.Skip();
    });
}

// What a whole walk below a window found: the activity count when it began, and whether a
// window asked for more idle time.
struct Walk {
    unsigned long activity = 0;
    bool moreRequested = false;
};

std::unordered_map<wxWindow*, Walk>& lastWalks()
{
    static std::unordered_map<wxWindow*, Walk> walks;
    return walks;
}

// The walk below a shown window; each window's visibility is asked once.
bool walkShown(wxWindow* window, wxIdleEvent& event)
{
    bool moreRequested = eventdelivery::passIdleOverWindowAlone(window, event);
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel() && child->IsShown())
            moreRequested = walkShown(child, event) || moreRequested;
    return moreRequested;
}

} // namespace

namespace eventdelivery {

void onlyToWindowsThatAsk()
{
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    static bool counting = false;
    if (!counting)
        wxEvtHandler::AddFilter(&activity());
    counting = true;
}

void askForIdleEvents(wxWindow* window)
{
    window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
    rememberAsking(window);
}

void askForUpdateUIEvents(wxWindow* window)
{
    window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
    rememberAsking(window);
}

bool passIdleOverWindowAlone(wxWindow* window, wxIdleEvent& event)
{
    window->OnInternalIdle();
    if (wxIdleEvent::GetMode() != wxIDLE_PROCESS_ALL && !window->HasExtraStyle(wxWS_EX_PROCESS_IDLE))
        return false;
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
    return event.MoreRequested();
}

bool passIdleOverShownWindows(wxWindow* window, wxIdleEvent& event)
{
    // The toolkit's own pass, less the hidden windows: with the pages it hides, they are
    // most of the program's windows, and visiting them on every wake cost more than
    // everything else the idle loop does.
    if (!window->IsShown()) {
        // A dialog kept hidden between uses: its controls wait until it is shown again.
        window->OnInternalIdle();
        return false;
    }
    // At rest the pump wakes the loop about 50 times a second with nothing new to do: the
    // walk over the shown controls waits until something happened since the last one,
    // unless a window below asks for every idle or update-UI event or asked for more time.
    const std::set<wxWindow*>& asking = windowsThatAsk();
    const bool othersAsk = asking.size() > asking.count(window);
    Walk& last = lastWalks()[window];
    if (!othersAsk && !last.moreRequested && last.activity == activity().count() && last.activity != 0)
        return passIdleOverWindowAlone(window, event);
    last.activity = activity().count();
    last.moreRequested = walkShown(window, event);
    return last.moreRequested;
}

} // namespace eventdelivery
