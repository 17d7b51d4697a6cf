#pragma once
// The real keyboard and mouse (XTest) on a display with no window manager: a test gives a
// window the keyboard as a window manager would, then clicks and types as a user does.
// Through the toolkit's GTK library, which is loaded.
#include "support/guitest.h"

#include <dlfcn.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

namespace guitest {

// Whether GTK says the top-level window `handle` (a GtkWindow) holds the keyboard.
inline bool holdsKeyboard(void* handle)
{
    using IsActive = int (*)(void*);
    static const auto isActive = reinterpret_cast<IsActive>(dlsym(RTLD_DEFAULT, "gtk_window_is_active"));
    return isActive != nullptr && isActive(handle);
}

// Whether GTK has put the top-level window `handle` (a GtkWindow) on the screen.
inline bool shownOnScreen(void* handle)
{
    using Window = void* (*)(void*);
    using Viewable = int (*)(void*);
    static const auto window = reinterpret_cast<Window>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto viewable = reinterpret_cast<Viewable>(dlsym(RTLD_DEFAULT, "gdk_window_is_viewable"));
    void* drawn = window != nullptr ? window(handle) : nullptr;
    return drawn != nullptr && viewable != nullptr && viewable(drawn);
}

// Asks for the keyboard for the top-level window `handle`, as a window manager gives it
// to a window that opens.
inline void askForKeyboard(void* handle)
{
    using Present = void (*)(void*);
    static const auto present = reinterpret_cast<Present>(dlsym(RTLD_DEFAULT, "gtk_window_present"));
    if (present != nullptr)
        present(handle);
}

// Gives the top-level window of `window` the keyboard; false when it never gets it.
inline bool giveKeyboard(wxWindow* window)
{
    void* handle = wxGetTopLevelParent(window)->GetHandle();
    askForKeyboard(handle);
    return pumpUntil([handle] { return holdsKeyboard(handle); }, 10000);
}

// A real left click on `window`, at `at` in its own coordinates.
inline void realClick(wxWindow* window, const wxPoint& at)
{
    wxUIActionSimulator user;
    user.MouseMove(window->ClientToScreen(at));
    user.MouseClick();
}

// A real left click in the middle of `window`.
inline void realClick(wxWindow* window)
{
    realClick(window, wxPoint(window->GetClientSize().x / 2, window->GetClientSize().y / 2));
}

} // namespace guitest
