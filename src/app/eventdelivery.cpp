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

} // namespace eventdelivery
