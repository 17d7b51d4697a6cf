#include "support/guitest.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <thread>
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {
class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

void failOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

const char* levelName(GLogLevelFlags level)
{
    if (level & G_LOG_LEVEL_ERROR)
        return "ERROR";
    if (level & G_LOG_LEVEL_CRITICAL)
        return "CRITICAL";
    return "WARNING";
}

const char* fieldText(const GLogField* fields, gsize count, const char* key)
{
    for (gsize i = 0; i < count; ++i)
        if (std::strcmp(fields[i].key, key) == 0 && fields[i].value != nullptr)
            return fields[i].length < 0 ? static_cast<const char*>(fields[i].value) : nullptr;
    return nullptr;
}

// Set while a test provokes toolkit messages on purpose (see ProvokedToolkitMessages).
int provokedDepth = 0;

// GTK reports a layout fault (a control too small to draw, a bad size request) only as a
// critical or a warning on stderr, while the window looks almost right. Every one of them
// fails the running test; the message is still printed as the toolkit would, unless the
// test provoked it, so that a log holds only real faults.
GLogWriterOutput failOnToolkitWarning(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
        const char* domain = fieldText(fields, count, "GLIB_DOMAIN");
        const char* message = fieldText(fields, count, "MESSAGE");
        ADD_FAILURE() << (domain != nullptr ? domain : "") << "-" << levelName(level) << ": "
                      << (message != nullptr ? message : "");
        if (provokedDepth > 0)
            return G_LOG_WRITER_HANDLED;
    }
    return g_log_writer_default(level, fields, count, data);
}

// A connection of its own to the X display, held while the toolkit opens its connection.
// An X server resets once its last client has gone and refuses connections until it is
// done: a test process that starts just then, while the other tests on the display are
// between two processes, would find no display. This one waits (bounded) until the
// display answers, and holding it open keeps the server from resetting under the toolkit.
// Through the X library the toolkit has loaded.
class DisplayHold
{
public:
    static constexpr int kLimitMs = 30000;

    DisplayHold()
    {
        using Open = void* (*)(const char*);
        const auto open = reinterpret_cast<Open>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
        const char* display = std::getenv("DISPLAY");
        if (open == nullptr || display == nullptr || *display == '\0')
            return;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLimitMs);
        while ((m_display = open(nullptr)) == nullptr && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ~DisplayHold()
    {
        using Close = int (*)(void*);
        if (const auto close = reinterpret_cast<Close>(dlsym(RTLD_DEFAULT, "XCloseDisplay")); m_display && close)
            close(m_display);
    }
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;

private:
    void* m_display = nullptr; // Display*
};

// Without a toolkit no window can be made, and every test of a GUI process would crash
// on its first one: the process ends here, failed, with the reason.
[[noreturn]] void endWithoutToolkit()
{
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        ADD_FAILURE() << "could not start the toolkit: DISPLAY is not set";
    else
        ADD_FAILURE() << "could not start the toolkit: the X display " << display << " did not answer within "
                      << DisplayHold::kLimitMs / 1000 << " s";
    std::fflush(stdout);
    std::exit(EXIT_FAILURE);
}
} // namespace

namespace guitest {

ProvokedToolkitMessages::ProvokedToolkitMessages()
{
    ++provokedDepth;
}

ProvokedToolkitMessages::~ProvokedToolkitMessages()
{
    --provokedDepth;
}

void ensureApp()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Before the toolkit starts, so what GTK says while it opens the display counts too.
    // Every message of every domain ends in the one writer, GTK's structured ones included.
    g_log_set_writer_func(failOnToolkitWarning, nullptr, nullptr);
    wxApp::SetInstance(new TestApp);
    static int argc = 1;
    static char name[] = "karvenna-test";
    static char* argv[] = {name, nullptr};
    {
        DisplayHold hold;
        if (!wxEntryStart(argc, argv))
            endWithoutToolkit();
    }
    wxSetAssertHandler(failOnAssert);
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
}

void pump(int milliseconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    std::unique_ptr<wxEventLoop> own;
    if (!loop) {
        own = std::make_unique<wxEventLoop>();
        wxEventLoopBase::SetActive(own.get());
        loop = own.get();
    }
    do {
        while (loop->Pending())
            loop->Dispatch();
        wxTheApp->ProcessIdle();
    } while (std::chrono::steady_clock::now() < end);
    if (own)
        wxEventLoopBase::SetActive(nullptr);
}

bool pumpUntil(const std::function<bool()>& done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done() && std::chrono::steady_clock::now() < end)
        pump(10);
    return done();
}

namespace {
std::filesystem::path screenshotDir()
{
    std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    const char* env = std::getenv("KARVENNA_SCREENSHOT_DIR");
    if (env && *env)
        dir = env;
    std::filesystem::create_directories(dir);
    return dir;
}
} // namespace

std::string screenshot(wxWindow* window, const std::string& name)
{
    wxSize size = window->GetSize();
    wxBitmap bitmap(size);
    {
        wxMemoryDC memory(bitmap);
        wxWindowDC screen(window);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    return saveBitmap(bitmap, name);
}

std::string saveBitmap(const wxBitmap& bitmap, const std::string& name)
{
    std::string path = (screenshotDir() / (name + ".png")).string();
    bitmap.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

} // namespace guitest
