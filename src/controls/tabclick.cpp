#include "controls/tabclick.h"

#include "controls/gtksymbol.h"

#include <wx/notebook.h>
#include <wx/toplevel.h>

namespace {

struct Gtk {
    void (*setPage)(void*, int) = gtkSymbol<void (*)(void*, int)>("gtk_notebook_set_current_page");
    int (*isFocus)(void*) = gtkSymbol<int (*)(void*)>("gtk_widget_is_focus");
    void* (*windowFocus)(void*) = gtkSymbol<void* (*)(void*)>("gtk_window_get_focus");
    void (*setWindowFocus)(void*, void*) = gtkSymbol<void (*)(void*, void*)>("gtk_window_set_focus");
    int (*isAncestor)(void*, void*) = gtkSymbol<int (*)(void*, void*)>("gtk_widget_is_ancestor");
    int (*childFocus)(void*, int) = gtkSymbol<int (*)(void*, int)>("gtk_widget_child_focus");
    void (*grabFocus)(void*) = gtkSymbol<void (*)(void*)>("gtk_widget_grab_focus");

    bool ok() const
    {
        return setPage && isFocus && windowFocus && setWindowFocus && isAncestor && childFocus && grabFocus;
    }
    bool within(void* widget, void* container) const
    {
        return widget != nullptr && (widget == container || isAncestor(widget, container) != 0);
    }
};

constexpr int kTabForward = 0; // GTK_DIR_TAB_FORWARD

void onLeftDown(wxNotebook* notebook, wxMouseEvent& event)
{
    static const Gtk gtk;
    const int page = notebook->HitTest(event.GetPosition());
    wxWindow* top = wxGetTopLevelParent(notebook);
    if (page == wxNOT_FOUND || page == notebook->GetSelection() || !gtk.ok() || top == nullptr ||
        top->GetHandle() == nullptr || notebook->GetHandle() == nullptr || notebook->GetCurrentPage() == nullptr) {
        event.Skip(); // the toolkit's own handling
        return;
    }
    void* book = notebook->GetHandle();
    void* window = top->GetHandle();
    void* shown = notebook->GetPage(page)->GetHandle();
    // The focus stays on the tabs: this notebook's, or those of a notebook around it (a
    // sub-page's tabs clicked right after a main tab).
    void* focus = gtk.windowFocus(window);
    if (gtk.isFocus(book) || (focus != nullptr && focus != book && gtk.isAncestor(book, focus) &&
                              wxDynamicCast(wxWindow::FindFocus(), wxNotebook) != nullptr)) {
        gtk.setPage(book, page);
        return;
    }
    // The focus ends on the new page's first control, as the toolkit leaves it; a page
    // being hidden lets go of it first, so that the toolkit does not move it to the control
    // last used on the new page on the way.
    if (gtk.within(focus, notebook->GetCurrentPage()->GetHandle()))
        gtk.setWindowFocus(window, nullptr);
    gtk.setPage(book, page);
    if (!gtk.childFocus(shown, kTabForward))
        gtk.grabFocus(book);
}
} // namespace

namespace TabClick {

void install(wxNotebook* notebook)
{
    notebook->Bind(wxEVT_LEFT_DOWN, [notebook](wxMouseEvent& event) { onLeftDown(notebook, event); });
}

} // namespace TabClick
