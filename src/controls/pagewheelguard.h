#pragma once

class wxScrolledWindow;
class wxWindow;
class wxWindowCreateEvent;

// A page that scrolls is read by turning the mouse wheel over it, and the pointer rests
// wherever the page has brought it: often on a slider, a choice or combo box or a spin
// field, which GTK lets take the wheel for itself and change. On a page that shows a
// scroll bar, a wheel turn over such a control that does not have the keyboard focus
// scrolls the page instead and leaves the control as it is; a control the user has
// chosen (clicked or tabbed to) takes the wheel as before. A page that does not scroll
// passes the wheel on untouched, and so does every other window on it (a wave view's
// wheel zoom, say).
class PageWheelGuard
{
public:
    // Guards the value controls `page` is given, now or later; the guard goes with the
    // page.
    static void install(wxScrolledWindow* page);

private:
    explicit PageWheelGuard(wxScrolledWindow* page) : m_page(page) {}

    // A window inside the page has its toolkit window: a value control is guarded from
    // then on.
    void onWindowCreated(wxWindowCreateEvent& event);
    void guard(wxWindow* window);

    // GTK's handlers, with the opaque pointers its signals pass. Every event GTK gives a
    // guarded control passes here first.
    static int onControlEvent(void* control, void* event, void* guard);
    static void release(void* guard);

    // Whether the wheel turn `event` over `control` goes to the page instead, which then
    // takes it.
    bool redirect(void* control, void* event) const;
    bool pageScrolls() const;
    // Hands the wheel turn to the page's background, then on outwards as GTK would have.
    void scrollPage(void* event) const;

    wxScrolledWindow* m_page;
};
