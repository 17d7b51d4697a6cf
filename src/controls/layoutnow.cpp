#include "controls/layoutnow.h"

#include <dlfcn.h>
#include <wx/toplevel.h>

void layOutNow(wxWindow* window)
{
    // Reached through the symbols the toolkit has loaded: the program is not built against GTK.
    using CheckResize = void (*)(void*);
    static const auto checkResize = reinterpret_cast<CheckResize>(dlsym(RTLD_DEFAULT, "gtk_container_check_resize"));
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    if (checkResize != nullptr && top != nullptr && top->GetHandle() != nullptr && top->IsShown())
        checkResize(top->GetHandle());
}
