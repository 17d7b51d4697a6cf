#include "support/guitest.h"

#include <chrono>
#include <cstring>
#include <filesystem>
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

// GTK reports a layout fault (a control too small to draw, a bad size request) only as a
// critical or a warning on stderr, while the window looks almost right. Every one of them
// fails the running test; the message is still printed as the toolkit would.
GLogWriterOutput failOnToolkitWarning(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) != 0) {
        const char* domain = fieldText(fields, count, "GLIB_DOMAIN");
        const char* message = fieldText(fields, count, "MESSAGE");
        ADD_FAILURE() << (domain != nullptr ? domain : "") << "-" << levelName(level) << ": "
                      << (message != nullptr ? message : "");
    }
    return g_log_writer_default(level, fields, count, data);
}
} // namespace

namespace guitest {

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
    if (!wxEntryStart(argc, argv)) {
        ADD_FAILURE() << "could not start the toolkit (is DISPLAY set?)";
        return;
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
