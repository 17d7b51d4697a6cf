#pragma once
// GUI tests: one real wx application per test process (under Xvfb in CI). A wx assertion
// fails the running test instead of opening a dialog.
#include <functional>
#include <string>
#include <wx/bitmap.h>
#include <wx/window.h>

namespace guitest {
// Starts the toolkit once per process; safe to call from every test. Waits (bounded) for an
// X display that does not answer yet; without one the process ends, failed, at once.
void ensureApp();
// While one lives, the toolkit's criticals and warnings still fail the test but are not
// printed: for the tests of that rule, which provoke them on purpose (GUI thread only).
class ProvokedToolkitMessages
{
public:
    ProvokedToolkitMessages();
    ~ProvokedToolkitMessages();
    ProvokedToolkitMessages(const ProvokedToolkitMessages&) = delete;
    ProvokedToolkitMessages& operator=(const ProvokedToolkitMessages&) = delete;
};
// Runs pending events (and idle handlers) for a short while.
void pump(int milliseconds = 50);
// Runs pending events until `done` holds or `limitMs` has passed; returns `done()`. For
// what waits on the X server (sizes, for one), which a loaded machine can delay.
bool pumpUntil(const std::function<bool()>& done, int limitMs = 5000);
// Saves what the window shows to <build>/screenshots/<name>.png and returns the path.
std::string screenshot(wxWindow* window, const std::string& name);
// Saves a bitmap (a control drawn into a memory context, say) the same way.
std::string saveBitmap(const wxBitmap& bitmap, const std::string& name);
} // namespace guitest
