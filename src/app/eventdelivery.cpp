#include "app/eventdelivery.h"

#include <wx/event.h>
#include <wx/window.h>

namespace eventdelivery {

void onlyToWindowsThatAsk()
{
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
}

void askForIdleEvents(wxWindow* window)
{
    window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_IDLE);
}

void askForUpdateUIEvents(wxWindow* window)
{
    window->SetExtraStyle(window->GetExtraStyle() | wxWS_EX_PROCESS_UI_UPDATES);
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
    bool moreRequested = passIdleOverWindowAlone(window, event);
    for (wxWindow* child : window->GetChildren())
        if (child->IsShown() && !child->IsTopLevel())
            moreRequested = passIdleOverShownWindows(child, event) || moreRequested;
    return moreRequested;
}

} // namespace eventdelivery
