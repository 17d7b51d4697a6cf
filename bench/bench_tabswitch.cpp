// What a tab click costs the user, with the largest data file loaded (16 slots of 526,336
// words): the real pointer (XTEST) clicks a tab, and the X server's drawing of the window
// (DAMAGE) times the click as the user sees it. One table of click kinds:
//   - a main tab while the focus is on the main tab strip;
//   - a main tab while a text field of the old page holds the focus (as after typing);
//   - a sound sub-tab while the focus is on the sub-tab strip;
//   - a sound sub-tab while a text field of the old sub-page holds the focus;
//   - a sound sub-tab while the focus is on the main tab strip (as a click on the Sounds
//     tab leaves it);
//   - the first visit of each page after a fresh start (a process of its own per start,
//     with the focus where the start leaves it).
// Each click is followed by the program's own event loop, in real time, until the window
// has been still for a while (no drawing at all, the GUI thread mostly asleep). The text
// cursor does not blink in this benchmark, so that a still window means the click's work is
// done.
//
// Figures per click kind (medians):
//   to the page drawn:    press of the button to the server's first drawing that covers the
//                         new page (rectangles drawn over 90 % of its area);
//   to the last drawing:  to the server's last drawing of any size (a first visit may draw
//                         the page again; an animation draws a control over and over);
//   page drawings:        drawings that covered the page;
//   drawings:             all drawings (the server's reports a few ms apart count as one);
//   program's last frame: to the end of the last frame GTK drew (its frame clock's
//                         after-paint), the program's side of the last drawing;
//   instructions:         under callgrind only, every thread's instructions from the click
//                         until the window is still (with "nothing clicked" as the cost of the
//                         wait alone).
// Times are set against the 16.7-ms frame of a 60-Hz display (the goal is within 2 frames).
// The focus after each kind is printed as a line of its own.
//
// Each figure line starts with "figure:" so that bench/alternate.py can set the runs of two
// builds side by side, by turns:
//   xvfb-run -a -s "-screen 0 1600x1200x24" bench/alternate.py --runs 5 BASE/build build --
//       bench/bench_tabswitch
// Alone:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_tabswitch [--repeats N]
//       [--starts N] [--only TEXT] [--screenshots]
// (--screenshots saves what each click kind leaves on the screen, as guitest::screenshot
// does: build/screenshots, or KARVENNA_SCREENSHOT_DIR.)
// Under callgrind (only the clicks and their events are instrumented; each click's dump is
// named in the output, for callgrind_annotate):
//   xvfb-run -a -s "-screen 0 1600x1200x24" valgrind --tool=callgrind --instr-atstart=no
//       --trace-children=yes build/bench/bench_tabswitch --repeats 3 --starts 1
// (bench/alternate.py --callgrind does the same for two builds, in a folder of its own.)
// Instructions are read from callgrind's dump files in the current folder, so keep its
// default output file name there.
#include "benchshell.h"

#include "core/base/logger.h"
#include "core/image/ziduz2000.h"
#include "sound/soundparam.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_WITH_CALLGRIND 1
#else
#define BENCH_WITH_CALLGRIND 0
#endif

// After wx: X's headers define names (None, Bool, Status) that wx's headers use.
#include "xdrawing.h"

namespace {

constexpr double kFrameMs = 1000.0 / 60;
constexpr double kGoalFrames = 2;
constexpr double kCovered = 0.9; // a drawing of the page covers this share of it

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double worst(const std::vector<double>& values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// ---- Instructions, where the program runs under callgrind ------------------------------

bool underValgrind()
{
#if BENCH_WITH_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

// Everything from begin() to end() is counted; end() dumps it to a file of its own and
// reads its total back.
class Instructions
{
public:
    void begin()
    {
#if BENCH_WITH_CALLGRIND
        if (!underValgrind())
            return;
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
#endif
    }
    // The count, or -1 when not under callgrind; `what` names the dump.
    double end(const std::string& what)
    {
#if BENCH_WITH_CALLGRIND
        if (!underValgrind())
            return -1;
        CALLGRIND_DUMP_STATS_AT(what.c_str());
        CALLGRIND_STOP_INSTRUMENTATION;
        ++m_dumps;
        const std::string file = "callgrind.out." + std::to_string(getpid()) + "." + std::to_string(m_dumps);
        std::ifstream dump(file);
        std::string line;
        while (std::getline(dump, line))
            if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
                std::printf("callgrind dump of %s: %s\n", what.c_str(), file.c_str());
                return std::strtod(line.c_str() + line.find(':') + 1, nullptr);
            }
        std::printf("no callgrind dump %s in the current folder (keep callgrind's default output name)\n",
                    file.c_str());
#else
        (void)what;
#endif
        return -1;
    }
    // Leaves the wait's own checks out of the count.
    static void pauseCounting()
    {
#if BENCH_WITH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    static void resumeCounting() { pauseCounting(); }

private:
    int m_dumps = 0;
};

// ---- What the X server draws into the main window --------------------------------------

// Every drawing the server does into one window, with the moment it was reported, watched
// from a thread of its own so that the program's loop runs as it does for a user.
class DrawingWatch
{
public:
    struct Report {
        Clock::time_point at;
        XRectangle area;
    };

    explicit DrawingWatch(unsigned long window) : m_thread([this, window] { watch(window); })
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_readyChanged.wait(lock, [this] { return m_ready; });
    }
    ~DrawingWatch()
    {
        m_ending = true;
        m_thread.join();
    }
    DrawingWatch(const DrawingWatch&) = delete;
    DrawingWatch& operator=(const DrawingWatch&) = delete;

    bool ok() const { return m_ok; }

    std::vector<Report> since(Clock::time_point from) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Report> reports;
        for (const Report& report : m_reports)
            if (report.at >= from)
                reports.push_back(report);
        return reports;
    }
    Clock::time_point last() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports.empty() ? Clock::time_point{} : m_reports.back().at;
    }
    void forget()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reports.clear();
    }

private:
    void watch(unsigned long window)
    {
        Display* display = XOpenDisplay(nullptr);
        xdrawing::Damage damage(display != nullptr ? display : nullptr);
        XID watched = 0;
        if (display != nullptr && damage.ok()) {
            watched = damage.create(display, window, xdrawing::kReportRawRectangles);
            XSync(display, False);
            m_ok = true;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ready = true;
        }
        m_readyChanged.notify_all();
        if (!m_ok) {
            if (display != nullptr)
                XCloseDisplay(display);
            return;
        }
        pollfd wait{ConnectionNumber(display), POLLIN, 0};
        while (!m_ending) {
            poll(&wait, 1, 20);
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (damage.isNotify(event)) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_reports.push_back({Clock::now(), xdrawing::Damage::notify(event).area});
                }
            }
        }
        damage.destroy(display, watched);
        XCloseDisplay(display);
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    bool m_ready = false;
    std::atomic<bool> m_ok{false};
    std::atomic<bool> m_ending{false};
    std::vector<Report> m_reports;
    std::thread m_thread;
};

// Reports close together are one drawing: GTK copies a frame to the window as the
// rectangles of the region it drew, all at once. `covered` is the share of `page` the
// rectangles cover (they do not overlap), so controls drawn here and there do not count as
// the page drawn.
struct Drawing {
    Clock::time_point at;
    double covered;
};

std::vector<Drawing> drawingsOf(const std::vector<DrawingWatch::Report>& reports, const XRectangle& page)
{
    constexpr double kApartMs = 3;
    std::vector<Drawing> drawings;
    for (const DrawingWatch::Report& report : reports) {
        const double covered = xdrawing::coverage(report.area, page);
        if (!drawings.empty() && msBetween(drawings.back().at, report.at) < kApartMs) {
            drawings.back().covered += covered;
            drawings.back().at = report.at;
        } else {
            drawings.push_back({report.at, covered});
        }
    }
    return drawings;
}

// ---- GTK, reached through the symbols the toolkit has loaded ---------------------------

template <typename Function>
Function gtk(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

void* gdkWindowOf(wxWindow* top)
{
    static const auto getWindow = gtk<void* (*)(void*)>("gtk_widget_get_window");
    return getWindow != nullptr && top->GetHandle() != nullptr ? getWindow(top->GetHandle()) : nullptr;
}

unsigned long xWindowOf(wxWindow* top)
{
    static const auto xid = gtk<unsigned long (*)(void*)>("gdk_x11_window_get_xid");
    void* window = gdkWindowOf(top);
    return xid != nullptr && window != nullptr ? xid(window) : 0;
}

// Where the window's top left corner is on the screen.
wxPoint originOf(wxWindow* top)
{
    static const auto origin = gtk<int (*)(void*, int*, int*)>("gdk_window_get_origin");
    int x = 0;
    int y = 0;
    if (void* window = gdkWindowOf(top); window != nullptr && origin != nullptr)
        origin(window, &x, &y);
    return {x, y};
}

// The widget that holds the keyboard focus: GTK's type, and the wx window with its label.
std::string focusName(wxWindow* top)
{
    static const auto getFocus = gtk<void* (*)(void*)>("gtk_window_get_focus");
    static const auto typeName = gtk<const char* (*)(void*)>("g_type_name_from_instance");
    std::string name = "nothing";
    if (void* widget = getFocus != nullptr ? getFocus(top->GetHandle()) : nullptr; widget != nullptr && typeName)
        name = typeName(widget);
    if (wxWindow* focus = wxWindow::FindFocus()) {
        name += std::string(" (") + wxString(focus->GetClassInfo()->GetClassName()).utf8_str().data();
        if (auto* book = dynamic_cast<wxNotebook*>(focus); book != nullptr && book->GetPageCount() > 0)
            name += std::string(" with the tab") + book->GetPageText(0).utf8_str().data();
        else if (!focus->GetLabel().empty())
            name += std::string(" \"") + focus->GetLabel().utf8_str().data() + "\"";
        name += ")";
    }
    return name;
}

// The end of every frame GTK draws for the window: its frame clock's "after-paint".
class FramesDone
{
public:
    explicit FramesDone(wxWindow* top)
    {
        static const auto frameClock = gtk<void* (*)(void*)>("gtk_widget_get_frame_clock");
        static const auto connect =
            gtk<unsigned long (*)(void*, const char*, void (*)(void*, void*), void*, void*, int)>(
                "g_signal_connect_data");
        m_clock = frameClock != nullptr && connect != nullptr ? frameClock(top->GetHandle()) : nullptr;
        if (m_clock != nullptr)
            m_handler = connect(m_clock, "after-paint", &FramesDone::done, this, nullptr, 0);
    }
    ~FramesDone()
    {
        static const auto disconnect = gtk<void (*)(void*, unsigned long)>("g_signal_handler_disconnect");
        if (m_handler != 0 && disconnect != nullptr)
            disconnect(m_clock, m_handler);
    }
    FramesDone(const FramesDone&) = delete;
    FramesDone& operator=(const FramesDone&) = delete;

    // The end of the first frame at or after `paint`.
    Clock::time_point after(Clock::time_point paint) const
    {
        for (const Clock::time_point done : m_times)
            if (done >= paint)
                return done;
        return {};
    }
    Clock::time_point last() const { return m_times.empty() ? Clock::time_point{} : m_times.back(); }
    void forget() { m_times.clear(); }

private:
    static void done(void*, void* self) { static_cast<FramesDone*>(self)->m_times.push_back(Clock::now()); }

    void* m_clock = nullptr;
    unsigned long m_handler = 0;
    std::vector<Clock::time_point> m_times;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// ---- One click ---------------------------------------------------------------------------

struct ClickResult {
    double toPageDrawn = -1;
    double toLastDrawing = -1;
    int pageDrawings = 0;
    int drawings = 0;
    double toLastFrame = -1;
    double instructions = -1;
    std::string focusAfter;
    bool switched = true;
};

enum class Focus { Tabs, Field, MainTabs, AsStarted };

class ClickBench
{
public:
    explicit ClickBench(BenchShell& shell)
        : m_shell(shell), m_watch(xWindowOf(shell.frame())), m_frames(shell.frame()), m_quietMs(underValgrind() ? 600 : 300),
          m_tickMs(underValgrind() ? 50 : 20), m_limitMs(underValgrind() ? 600000 : 10000)
    {
    }

    bool ok() const { return m_pointer.ok() && m_watch.ok(); }
    wxFrame* frame() const { return m_shell.frame(); }

    // Runs the program's event loop until the window has been still for a while: no drawing,
    // and the GUI thread mostly asleep (so that a slow step under a profiler does not count
    // as still); after a click, not before GTK has drawn a frame since `clicked`.
    void waitUntilQuiet(Clock::time_point clicked = {})
    {
        const auto start = Clock::now();
        Clock::time_point lastActive = start;
        auto lastTick = start;
        double lastCpu = threadCpuMs();
        wxEventLoop loop;
        wxTimer tick;
        tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            Instructions::pauseCounting();
            const auto now = Clock::now();
            const double cpu = threadCpuMs();
            if (cpu - lastCpu > 0.5 * msBetween(lastTick, now))
                lastActive = now;
            lastCpu = cpu;
            lastTick = now;
            lastActive = std::max({lastActive, m_watch.last(), m_frames.last()});
            const bool drawn = clicked == Clock::time_point{} || m_frames.after(clicked) != Clock::time_point{};
            if ((drawn && msBetween(lastActive, now) >= m_quietMs) || msBetween(start, now) >= m_limitMs)
                loop.Exit();
            Instructions::resumeCounting();
        });
        tick.Start(m_tickMs);
        loop.Run();
        tick.Stop();
    }

    // Points the mouse at `page`'s tab of `book` and waits for the hover to be drawn.
    bool pointAtTab(wxNotebook* book, int page)
    {
        const wxPoint centre = tabCentre(book, page);
        if (centre == wxDefaultPosition)
            return false;
        m_pointer.moveTo(centre.x, centre.y);
        waitUntilQuiet();
        return true;
    }

    // Clicks into `field` with the real pointer, as a user does before typing.
    void clickInto(wxWindow* field)
    {
        const wxRect rect = field->GetScreenRect();
        m_pointer.moveTo(rect.x + rect.width / 2, rect.y + rect.height / 2);
        m_pointer.click();
        waitUntilQuiet();
    }

    // The click on `page`'s tab, timed to the server's drawing of the page.
    ClickResult click(wxNotebook* book, int page, const std::string& what)
    {
        ClickResult result;
        if (!pointAtTab(book, page))
            return result;
        const wxPoint origin = originOf(m_shell.frame());
        const wxRect pageRect = book->GetCurrentPage()->GetScreenRect();
        const XRectangle pageArea{short(pageRect.x - origin.x), short(pageRect.y - origin.y),
                                  static_cast<unsigned short>(pageRect.width),
                                  static_cast<unsigned short>(pageRect.height)};
        m_watch.forget();
        m_frames.forget();
        m_instructions.begin();
        const auto pressed = Clock::now();
        m_pointer.click();
        waitUntilQuiet(pressed);
        result.instructions = m_instructions.end(what);
        for (const Drawing& drawing : drawingsOf(m_watch.since(pressed), pageArea)) {
            ++result.drawings;
            result.toLastDrawing = msBetween(pressed, drawing.at);
            if (drawing.covered >= kCovered && result.pageDrawings++ == 0)
                result.toPageDrawn = msBetween(pressed, drawing.at);
        }
        if (m_frames.last() >= pressed)
            result.toLastFrame = msBetween(pressed, m_frames.last());
        result.focusAfter = focusName(m_shell.frame());
        result.switched = book->GetSelection() == page;
        if (!result.switched)
            std::printf("the click on %s did not bring its page in front: not counted\n", what.c_str());
        return result;
    }

    // Nothing clicked: the wait for quiet alone, for what it costs under callgrind.
    ClickResult nothing(const std::string& what)
    {
        ClickResult result;
        m_instructions.begin();
        waitUntilQuiet();
        result.instructions = m_instructions.end(what);
        return result;
    }

private:
    // The middle of the tab's label, on the screen; wxDefaultPosition when not found.
    static wxPoint tabCentre(wxNotebook* book, int page)
    {
        const wxSize size = book->GetSize();
        int left = INT_MAX;
        int right = -1;
        int top = INT_MAX;
        int bottom = -1;
        for (int y = 0; y < std::min(size.y, 60); y += 2)
            for (int x = 0; x < size.x; x += 2)
                if (book->HitTest(wxPoint(x, y)) == page) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return wxDefaultPosition;
        return book->GetScreenPosition() + wxPoint((left + right) / 2, (top + bottom) / 2);
    }

    BenchShell& m_shell;
    xdrawing::Pointer m_pointer;
    DrawingWatch m_watch;
    FramesDone m_frames;
    Instructions m_instructions;
    const int m_quietMs;
    const int m_tickMs;
    const int m_limitMs;
};

// ---- The click kinds ---------------------------------------------------------------------

const char* const kMainNames[] = {"Samples", "Sounds", "Maps", "Presets"};
const char* const kSubNames[] = {"Loop Editor", "Sample Configuration", "Analogue Settings"};

struct Row {
    bool sub;  // a sound sub-tab, else a main tab
    int page;  // the tab clicked
    int from;  // the page in front before
    Focus focus;
};

std::string nameOf(const Row& row)
{
    std::string name = row.sub ? std::string("sub-tab ") + kSubNames[row.page] : std::string("main tab ") + kMainNames[row.page];
    switch (row.focus) {
    case Focus::Tabs: return name + ", focus on the tabs";
    case Focus::Field: return name + ", from a field";
    case Focus::MainTabs: return name + ", focus on the main tabs";
    case Focus::AsStarted: return "first visit, " + name;
    }
    return name;
}

// Main tabs from Samples (Samples from Sounds); sub-tabs from the Loop Editor (the Loop
// Editor from Sample Configuration). The focus on the main tabs before a sub-tab click is
// where a click on the Sounds tab leaves it.
std::vector<Row> clickRows()
{
    std::vector<Row> rows;
    for (Focus focus : {Focus::Tabs, Focus::Field, Focus::MainTabs}) {
        if (focus != Focus::MainTabs)
            for (int page = 0; page < 4; ++page)
                rows.push_back(
                    {false, page, page == MyPanel::PAGE_SAMPLES ? MyPanel::PAGE_SOUNDS : MyPanel::PAGE_SAMPLES, focus});
        for (int page = 0; page < 3; ++page)
            rows.push_back({true, page,
                            page == MySoundParam::SUBPAGE_LOOP_EDITOR ? MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION
                                                                     : MySoundParam::SUBPAGE_LOOP_EDITOR,
                            focus});
    }
    return rows;
}

// The first visits: every page not in front at the start (Samples is), from the start; the
// sub-pages after a first visit of Sounds (whose Loop Editor is in front).
std::vector<Row> firstVisitRows()
{
    return {{false, MyPanel::PAGE_SOUNDS, MyPanel::PAGE_SAMPLES, Focus::AsStarted},
            {false, MyPanel::PAGE_MAPS, MyPanel::PAGE_SAMPLES, Focus::AsStarted},
            {false, MyPanel::PAGE_PRESETS, MyPanel::PAGE_SAMPLES, Focus::AsStarted},
            {true, MySoundParam::SUBPAGE_SAMPLE_CONFIGURATION, MySoundParam::SUBPAGE_LOOP_EDITOR, Focus::AsStarted},
            {true, MySoundParam::SUBPAGE_ANALOGUE_SETTINGS, MySoundParam::SUBPAGE_LOOP_EDITOR, Focus::AsStarted}};
}

// The first text field a user can type into on `page`, in the order of the tab key.
wxWindow* firstField(wxWindow* page)
{
    for (wxWindow* child : page->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen() || !child->IsEnabled())
            continue;
        // Not a field dressed as a display (a colour of its own), such as a bank's percentage.
        if (auto* text = dynamic_cast<wxTextCtrl*>(child);
            text != nullptr && text->IsEditable() && !text->UseBackgroundColour())
            return text;
        if (dynamic_cast<wxSpinCtrl*>(child) != nullptr || dynamic_cast<wxSpinCtrlDouble*>(child) != nullptr)
            return child;
        if (wxWindow* field = firstField(child))
            return field;
    }
    return nullptr;
}

void report(const std::string& what, const std::vector<ClickResult>& clicks)
{
    std::vector<double> drawn, last, pageDrawings, drawings, frame, instructions;
    for (const ClickResult& click : clicks) {
        drawn.push_back(click.toPageDrawn);
        last.push_back(click.toLastDrawing);
        pageDrawings.push_back(click.pageDrawings);
        drawings.push_back(click.drawings);
        frame.push_back(click.toLastFrame);
        if (click.instructions >= 0)
            instructions.push_back(click.instructions);
    }
    const auto timed = [&](const char* figure, const std::vector<double>& values) {
        const double ms = median(values);
        std::printf("figure: %s: %s = %8.2f ms  (%.2f frames; worst %.2f ms; %s)\n", what.c_str(), figure, ms,
                    ms / kFrameMs, worst(values),
                    ms < 0 ? "NOT SEEN" : ms <= kGoalFrames * kFrameMs ? "within 2 frames" : "OVER 2 frames");
    };
    const auto counted = [&](const char* figure, const std::vector<double>& values) {
        std::printf("figure: %s: %s = %.1f  (most %.0f)\n", what.c_str(), figure, median(values), worst(values));
    };
    timed("to the page drawn", drawn);
    timed("to the last drawing", last);
    counted("page drawings", pageDrawings);
    counted("drawings", drawings);
    timed("program's last frame", frame);
    if (!instructions.empty())
        std::printf("figure: %s: instructions (M) = %.2f  (worst %.2f)\n", what.c_str(), median(instructions) / 1e6,
                    worst(instructions) / 1e6);
    if (!clicks.empty() && !clicks.back().focusAfter.empty())
        std::printf("focus after %s: %s\n", what.c_str(), clicks.back().focusAfter.c_str());
}

// ---- The runs ---------------------------------------------------------------------------

// The largest file the format allows: every slot's record claims a whole slot.
std::string writeLargestDataFile(const std::string& folder)
{
    Logger logger;
    logger.setSink([](const char*) {});
    Ziduz2000 image(nullptr, nullptr, &logger);
    image.clear();
    image.setExtendedMemory(true);
    std::vector<unsigned short> words(image.getMaxSampleWords());
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<unsigned short>(2048 + 2000 * std::sin(double(i) * 0.001));
    for (unsigned char slot = 0; slot < Ziduz2000::kSlots; ++slot)
        image.setSampleData(slot, words.data(), static_cast<unsigned>(words.size()), 31250);
    const std::string path = folder + "/bench_tabswitch.p2k";
    if (!image.save(path.c_str()))
        return {};
    return path;
}

// What the window shows, saved as <screenshot folder>/<what>.png.
void saveScreenshot(wxWindow* frame, std::string what)
{
    for (char& c : what)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    std::printf("screenshot: %s\n", guitest::screenshot(frame, what).c_str());
}

// One row's clicks, `repeats` of them after one not counted; with `screenshot`, what the
// last one left on the screen.
std::vector<ClickResult> runRow(ClickBench& bench, MyPanel* panel, const Row& row, int repeats, bool screenshot)
{
    wxNotebook* main = panel->getNotebook();
    wxNotebook* sub = panel->getSoundPage()->getSubNotebook();
    wxNotebook* book = row.sub ? sub : main;
    std::vector<ClickResult> results;
    for (int i = 0; i <= repeats; ++i) {
        if (row.sub)
            main->SetSelection(MyPanel::PAGE_SOUNDS);
        else if (row.from == MyPanel::PAGE_SOUNDS)
            sub->SetSelection(MySoundParam::SUBPAGE_LOOP_EDITOR); // the sub-page with fields
        book->SetSelection(row.from);
        bench.waitUntilQuiet();
        if (row.focus == Focus::Tabs) {
            book->SetFocus();
        } else if (row.focus == Focus::MainTabs) {
            main->SetFocus();
        } else if (wxWindow* field = firstField(book->GetPage(row.from))) {
            if (i == 0)
                std::printf("%s: the field clicked first is a %s at %d,%d of its page\n", nameOf(row).c_str(),
                            wxString(field->GetClassInfo()->GetClassName()).utf8_str().data(),
                            field->GetScreenPosition().x - book->GetPage(row.from)->GetScreenPosition().x,
                            field->GetScreenPosition().y - book->GetPage(row.from)->GetScreenPosition().y);
            bench.clickInto(field);
        } else {
            std::printf("%s: no text field on the page before\n", nameOf(row).c_str());
            return {};
        }
        bench.waitUntilQuiet();
        if (i == 0)
            std::printf("focus before %s: %s\n", nameOf(row).c_str(), focusName(bench.frame()).c_str());
        ClickResult result = bench.click(book, row.page, nameOf(row) + " #" + std::to_string(i));
        if (i > 0 && result.switched)
            results.push_back(result);
    }
    if (screenshot)
        saveScreenshot(bench.frame(), nameOf(row));
    return results;
}

struct Options {
    int repeats = 11;
    int starts = 3;
    std::string only;
    bool screenshots = false;
    int visit = -1; // a first visit in a process of its own
    std::string file;
};

bool wanted(const Options& options, const std::string& what)
{
    return options.only.empty() || what.find(options.only) != std::string::npos;
}

struct Started {
    BenchShell shell{"karvenna-bench-tabswitch"};
    wxEventLoop loop; // the loop whose pending events a switch leaves
    TempDir folder{"karvenna-bench-tabswitch-file"};

    Started()
    {
        wxEventLoopBase::SetActive(&loop);
        // A blinking text cursor would keep the window from ever being still.
        static const auto settings = gtk<void* (*)()>("gtk_settings_get_default");
        static const auto set = gtk<void (*)(void*, const char*, ...)>("g_object_set");
        if (settings != nullptr && set != nullptr && settings() != nullptr)
            set(settings(), "gtk-cursor-blink", 0, nullptr);
    }
    ~Started() { wxEventLoopBase::SetActive(nullptr); }
    bool load(std::string& path)
    {
        if (path.empty())
            path = writeLargestDataFile(folder.path);
        return !path.empty() && shell.panel()->load(path.c_str());
    }
};

// A fresh start that makes one first visit and prints its figures for the parent.
int firstVisit(const Options& options)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL); // ends with the benchmark that started it
    Started started;
    std::string path = options.file;
    if (!started.load(path))
        return 1;
    ClickBench bench(started.shell);
    if (!bench.ok())
        return 1;
    bench.waitUntilQuiet();
    const Row row = firstVisitRows().at(options.visit);
    MyPanel* panel = started.shell.panel();
    if (row.sub) {
        bench.click(panel->getNotebook(), MyPanel::PAGE_SOUNDS, "the first visit of Sounds");
        bench.waitUntilQuiet();
    }
    wxNotebook* book = row.sub ? panel->getSoundPage()->getSubNotebook() : panel->getNotebook();
    const std::string before = focusName(bench.frame());
    const ClickResult r = bench.click(book, row.page, nameOf(row));
    if (!r.switched)
        return 1;
    if (options.screenshots)
        saveScreenshot(bench.frame(), nameOf(row));
    std::printf("visit: %.3f %.3f %d %d %.3f %.0f\nfocus: %s -> %s\n", r.toPageDrawn, r.toLastDrawing,
                r.pageDrawings, r.drawings, r.toLastFrame, r.instructions, before.c_str(), r.focusAfter.c_str());
    return 0;
}

// The first visit of one page, in `starts` fresh starts one after another.
std::vector<ClickResult> runFirstVisits(const char* self, int visit, const std::string& file, int starts,
                                        bool screenshots, std::string& focus)
{
    std::vector<ClickResult> results;
    for (int i = 0; i < starts; ++i) {
        int out[2];
        if (pipe(out) != 0)
            return results;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            const std::string index = std::to_string(visit);
            execl(self, self, "--first-visit", index.c_str(), file.c_str(), screenshots ? "--screenshots" : nullptr,
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string text;
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
            if (n > 0)
                text.append(buffer, size_t(n));
        close(out[0]);
        waitpid(pid, nullptr, 0);
        ClickResult r;
        const size_t at = text.find("visit: ");
        if (at == std::string::npos ||
            std::sscanf(text.c_str() + at, "visit: %lf %lf %d %d %lf %lf", &r.toPageDrawn, &r.toLastDrawing,
                        &r.pageDrawings, &r.drawings, &r.toLastFrame, &r.instructions) != 6) {
            std::printf("a fresh start for a first visit printed no figures:\n%s\n", text.c_str());
            continue;
        }
        for (size_t line = 0; (line = text.find('\n', line)) != std::string::npos && line + 1 < text.size(); ++line)
            if (text.compare(line + 1, 9, "callgrind") == 0)
                std::printf("%s\n", text.substr(line + 1, text.find('\n', line + 1) - line - 1).c_str());
        if (const size_t f = text.find("focus: "); f != std::string::npos)
            focus = text.substr(f + 7, text.find('\n', f) - f - 7);
        results.push_back(r);
    }
    return results;
}

Options parse(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--repeats" && hasValue)
            options.repeats = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--starts" && hasValue)
            options.starts = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--only" && hasValue)
            options.only = argv[++i];
        else if (arg == "--screenshots")
            options.screenshots = true;
        else if (arg == "--first-visit" && i + 2 < argc) {
            options.visit = std::atoi(argv[++i]);
            options.file = argv[++i];
        } else if (std::isdigit(static_cast<unsigned char>(arg[0])))
            options.repeats = std::max(1, std::atoi(arg.c_str()));
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const Options options = parse(argc, argv);
    if (options.visit >= 0)
        return firstVisit(options);

    Started started;
    std::string path;
    if (!started.load(path)) {
        std::printf("could not write or load the data file\n");
        return 1;
    }
    MyPanel* panel = started.shell.panel();
    ClickBench bench(started.shell);
    if (!bench.ok()) {
        std::printf("the X server lacks the XTEST or DAMAGE extension\n");
        return 1;
    }
    bench.waitUntilQuiet();
    std::printf("largest data file loaded; real clicks, %d of each kind after one not counted; first visits in %d "
                "fresh starts each; a frame is %.1f ms%s\n",
                options.repeats, options.starts, kFrameMs,
                underValgrind() ? "; under valgrind: times are not the program's" : "");

    // Every page visited once, so that what follows are not first visits.
    for (int page : {MyPanel::PAGE_SOUNDS, MyPanel::PAGE_MAPS, MyPanel::PAGE_PRESETS, MyPanel::PAGE_SAMPLES}) {
        panel->getNotebook()->SetSelection(page);
        bench.waitUntilQuiet();
    }
    panel->getNotebook()->SetSelection(MyPanel::PAGE_SOUNDS);
    for (int page : {2, 1, 0}) {
        panel->getSoundPage()->getSubNotebook()->SetSelection(page);
        bench.waitUntilQuiet();
    }
    if (wanted(options, "nothing clicked") && underValgrind()) {
        std::vector<ClickResult> waits;
        for (int i = 0; i < options.repeats; ++i)
            waits.push_back(bench.nothing("nothing clicked #" + std::to_string(i)));
        report("nothing clicked", waits);
    }
    for (const Row& row : clickRows())
        if (wanted(options, nameOf(row)))
            report(nameOf(row), runRow(bench, panel, row, options.repeats, options.screenshots));

    char self[PATH_MAX];
    if (realpath(argv[0], self) == nullptr)
        std::snprintf(self, sizeof self, "%s", argv[0]);
    for (size_t visit = 0; visit < firstVisitRows().size(); ++visit) {
        const std::string what = nameOf(firstVisitRows()[visit]);
        if (options.starts == 0 || !wanted(options, what))
            continue;
        std::string focus;
        report(what, runFirstVisits(self, int(visit), path, options.starts, options.screenshots, focus));
        std::printf("focus before and after the first visit: %s\n", focus.c_str());
    }

    for (int page = 0; page < int(panel->getNotebook()->GetPageCount()); ++page) {
        const std::string what = std::string("updateGUI, ") + kMainNames[page] + " shown";
        if (!wanted(options, what))
            continue;
        panel->getNotebook()->SetSelection(page);
        bench.waitUntilQuiet();
        const BenchShell::Timing t = started.shell.measure(options.repeats, [&](int) { panel->updateGUI(); });
        std::printf("figure: %-44s refresh+paint = %8.3f ms  (worst %7.3f)\n", what.c_str(), t.median, t.worst);
    }
    return 0;
}
