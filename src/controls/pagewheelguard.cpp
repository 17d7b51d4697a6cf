#include "controls/pagewheelguard.h"

#include "controls/gtksymbol.h"

#include <wx/scrolwin.h>
#include <wx/slider.h>

namespace {
using Widget = void*;

constexpr int kScrollEvent = 31; // GDK_SCROLL
// Marks a control already guarded: a window can be given its toolkit window again.
const char* const kGuardedKey = "karvenna-page-wheel-guard";
const char* const kOwnedKey = "karvenna-page-wheel-guard-owned";

struct Gtk {
    using Type = unsigned long;
    using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void (*)(void*, void*), int);
    using GetData = void* (*)(void*, const char*);
    using SetData = void (*)(void*, const char*, void*, void (*)(void*));
    using GetType = Type (*)();
    using IsA = int (*)(void*, Type);
    using EventType = int (*)(void*);
    using Relative = Widget (*)(Widget);
    using Test = int (*)(Widget);
    using IsAncestor = int (*)(Widget, Widget);
    using Deliver = int (*)(Widget, void*);

    const Connect connect = gtkSymbol<Connect>("g_signal_connect_data");
    const GetData getData = gtkSymbol<GetData>("g_object_get_data");
    const SetData setData = gtkSymbol<SetData>("g_object_set_data_full");
    const IsA isA = gtkSymbol<IsA>("g_type_check_instance_is_a");
    const GetType scaleType = gtkSymbol<GetType>("gtk_scale_get_type");
    const GetType spinButtonType = gtkSymbol<GetType>("gtk_spin_button_get_type");
    const GetType comboBoxType = gtkSymbol<GetType>("gtk_combo_box_get_type");
    const EventType eventType = gtkSymbol<EventType>("gdk_event_get_event_type");
    const Relative parent = gtkSymbol<Relative>("gtk_widget_get_parent");
    const Relative toplevel = gtkSymbol<Relative>("gtk_widget_get_toplevel");
    const Relative windowFocus = gtkSymbol<Relative>("gtk_window_get_focus");
    const Test isToplevel = gtkSymbol<Test>("gtk_widget_is_toplevel");
    const Test isSensitive = gtkSymbol<Test>("gtk_widget_is_sensitive");
    const IsAncestor isAncestor = gtkSymbol<IsAncestor>("gtk_widget_is_ancestor");
    const Deliver deliver = gtkSymbol<Deliver>("gtk_widget_event");

    bool complete() const
    {
        return connect && getData && setData && isA && scaleType && spinButtonType && comboBoxType && eventType &&
               parent && toplevel && windowFocus && isToplevel && isSensitive && isAncestor && deliver;
    }

    // The controls GTK lets change their value under the wheel: sliders, spin buttons,
    // choice and combo boxes (a page's scroll bars are ranges too, but not scales).
    bool takesTheWheel(Widget widget) const
    {
        return widget != nullptr && (isA(widget, scaleType()) != 0 || isA(widget, spinButtonType()) != 0 ||
                                     isA(widget, comboBoxType()) != 0);
    }

    // Whether the keyboard focus of the control's window lies on it, or inside it (a
    // combo box's button or entry).
    bool hasFocus(Widget control) const
    {
        const Widget window = toplevel(control);
        const Widget focus = isToplevel(window) != 0 ? windowFocus(window) : nullptr;
        return focus != nullptr && (focus == control || isAncestor(focus, control) != 0);
    }
};

const Gtk& toolkit()
{
    static const Gtk functions;
    return functions;
}
} // namespace

void PageWheelGuard::install(wxScrolledWindow* page)
{
    const Gtk& g = toolkit();
    if (!g.complete() || page->GetHandle() == nullptr)
        return;
    auto* guard = new PageWheelGuard(page);
    // The guard outlives the page's controls: it goes when the page's toolkit window does,
    // after them.
    g.setData(page->GetHandle(), kOwnedKey, guard, &release);
    page->Bind(wxEVT_CREATE, &PageWheelGuard::onWindowCreated, guard);
}

void PageWheelGuard::release(void* guard)
{
    delete static_cast<PageWheelGuard*>(guard);
}

void PageWheelGuard::onWindowCreated(wxWindowCreateEvent& event)
{
    event.Skip();
    guard(event.GetWindow());
}

void PageWheelGuard::guard(wxWindow* window)
{
    // A slider's scale sits in a box with its labels.
    const Gtk& g = toolkit();
    auto* slider = dynamic_cast<wxSlider*>(window);
    const Widget control = slider != nullptr ? slider->m_scale : window->GetHandle();
    if (!g.takesTheWheel(control) || g.getData(control, kGuardedKey) != nullptr)
        return;
    g.setData(control, kGuardedKey, this, nullptr);
    // Ahead of the control's own handlers and of wx's: the turn must not reach them.
    g.connect(control, "event", reinterpret_cast<void (*)()>(&onControlEvent), this, nullptr, 0);
}

int PageWheelGuard::onControlEvent(void* control, void* event, void* guard)
{
    return static_cast<const PageWheelGuard*>(guard)->redirect(control, event) ? 1 : 0;
}

bool PageWheelGuard::redirect(void* control, void* event) const
{
    const Gtk& g = toolkit();
    if (g.eventType(event) != kScrollEvent || !pageScrolls() || g.hasFocus(control))
        return false;
    scrollPage(event);
    return true;
}

bool PageWheelGuard::pageScrolls() const
{
    // (The toolkit counts a scroll bar that would appear only when needed as shown.)
    const wxSize contents = m_page->GetVirtualSize();
    const wxSize view = m_page->GetClientSize();
    return contents.x > view.x || contents.y > view.y;
}

void PageWheelGuard::scrollPage(void* event) const
{
    // As GTK passes on a turn that no window takes: from the page's background outwards,
    // past windows that are greyed out, until one takes it.
    const Gtk& g = toolkit();
    for (Widget widget = m_page->GetConnectWidget(); widget != nullptr; widget = g.parent(widget)) {
        if (g.isSensitive(widget) != 0 && g.deliver(widget, event) != 0)
            return;
        if (g.isToplevel(widget) != 0)
            return;
    }
}
