#pragma once
// What the X server draws, and the real pointer, for benchmarks that time what a user sees:
// the DAMAGE extension reports every drawing into a window as the server does it, and the
// XTEST extension moves and clicks the pointer as a hand would. Both libraries are opened by
// their run-time names, so the benchmarks build without their development files.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <dlfcn.h>

namespace xdrawing {

// The damage extension's event, as its client library lays it out.
struct DamageNotifyEvent {
    int type;
    unsigned long serial;
    Bool send_event;
    Display* display;
    Drawable drawable;
    XID damage;
    int level;
    Bool more;
    Time timestamp;
    XRectangle area;
    XRectangle geometry;
};

constexpr int kReportRawRectangles = 0; // an event for every rectangle drawn
constexpr int kDamageNotify = 0;

template <typename Function>
Function symbol(void* library, const char* name)
{
    return library != nullptr ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

// The DAMAGE calls, or none where the library or the server lacks them.
struct Damage {
    using QueryExtension = Bool (*)(Display*, int*, int*);
    using Create = XID (*)(Display*, Drawable, int);
    using Destroy = void (*)(Display*, XID);

    QueryExtension queryExtension = nullptr;
    Create create = nullptr;
    Destroy destroy = nullptr;
    int eventBase = -1;

    explicit Damage(Display* display)
    {
        static void* const library = dlopen("libXdamage.so.1", RTLD_NOW | RTLD_GLOBAL);
        queryExtension = symbol<QueryExtension>(library, "XDamageQueryExtension");
        create = symbol<Create>(library, "XDamageCreate");
        destroy = symbol<Destroy>(library, "XDamageDestroy");
        int errorBase = 0;
        if (queryExtension == nullptr || create == nullptr || destroy == nullptr ||
            !queryExtension(display, &eventBase, &errorBase))
            eventBase = -1;
    }
    bool ok() const { return eventBase >= 0; }
    bool isNotify(const XEvent& event) const { return ok() && event.type == eventBase + kDamageNotify; }
    static const DamageNotifyEvent& notify(const XEvent& event)
    {
        return reinterpret_cast<const DamageNotifyEvent&>(event);
    }
};

// The real pointer, through a connection of its own.
class Pointer
{
public:
    Pointer()
    {
        static void* const library = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        m_motion = symbol<Motion>(library, "XTestFakeMotionEvent");
        m_button = symbol<Button>(library, "XTestFakeButtonEvent");
        m_display = XOpenDisplay(nullptr);
    }
    ~Pointer()
    {
        if (m_display != nullptr)
            XCloseDisplay(m_display);
    }
    Pointer(const Pointer&) = delete;
    Pointer& operator=(const Pointer&) = delete;

    bool ok() const { return m_display != nullptr && m_motion != nullptr && m_button != nullptr; }
    void moveTo(int x, int y)
    {
        m_motion(m_display, -1, x, y, 0);
        XSync(m_display, False);
    }
    // The left button pressed and let go, as one click; sent at once.
    void click()
    {
        m_button(m_display, 1, True, 0);
        m_button(m_display, 1, False, 0);
        XFlush(m_display);
    }

private:
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, Bool, unsigned long);
    Display* m_display = nullptr;
    Motion m_motion = nullptr;
    Button m_button = nullptr;
};

// The share of `target` that `drawn` covers, 0 to 1.
inline double coverage(const XRectangle& drawn, const XRectangle& target)
{
    const int left = std::max<int>(drawn.x, target.x);
    const int top = std::max<int>(drawn.y, target.y);
    const int right = std::min<int>(drawn.x + drawn.width, target.x + target.width);
    const int bottom = std::min<int>(drawn.y + drawn.height, target.y + target.height);
    if (right <= left || bottom <= top || target.width == 0 || target.height == 0)
        return 0;
    return double(right - left) * (bottom - top) / (double(target.width) * target.height);
}

} // namespace xdrawing
