// CPU time a start costs: from exec of the program to its main window's first paint on the X
// server (the server's drawing reports, DAMAGE: the moment the rectangles drawn since the
// window was mapped cover the whole window), over all the program's threads (the scheduler's own count,
// /proc/PID/task/*/schedstat), with the wall time beside it; the time to the window mapped
// is printed too. Each start has a settings folder of its own with nothing in it, as on a
// first start.
//
// Given two programs, they start by turns (base, change, base, ...) in the same minutes, and
// the ratio of the medians is printed.
//
// Run under a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_startup build/karvenna [other/karvenna] [starts]
#include "schedstat.h"
#include "support/tempdir.h"
#include "xdrawing.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMapTimeoutMs = 60000;

using Clock = std::chrono::steady_clock;

long windowPid(Display* display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1)
            pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

bool isMainWindow(Display* display, Window window, pid_t pid)
{
    if (windowPid(display, window) != pid)
        return false;
    char* name = nullptr;
    const bool named = XFetchName(display, window, &name) && name != nullptr && std::strncmp(name, "Karvenna", 8) == 0;
    if (name != nullptr)
        XFree(name);
    return named;
}

struct Start {
    double cpuMs = -1;  // to the first paint
    double wallMs = -1;
    double mapCpuMs = -1; // to the window mapped
    double mapWallMs = -1;
};

pid_t launch(const std::string& program, const std::string& settings)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits for the main window of `pid` to be mapped and then drawn whole; the CPU time of both
// moments. Every new top-level window is watched for drawing from its creation on, so that
// no drawing is missed however fast the program draws after the map.
Start waitForFirstPaint(Display* display, const xdrawing::Damage& damage, pid_t pid, Clock::time_point started)
{
    constexpr double kWhole = 0.99;
    const int fd = ConnectionNumber(display);
    const auto wallMs = [started] { return std::chrono::duration<double, std::milli>(Clock::now() - started).count(); };
    std::map<Window, XID> watched;
    Window main = 0;
    XRectangle whole{};
    double drawn = 0; // the share of the window the drawings since the map covered
    Start start;
    const auto forget = [&] {
        for (const auto& [window, watch] : watched)
            damage.destroy(display, watch);
        XSync(display, False);
    };
    while (wallMs() < kMapTimeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                watched[event.xcreatewindow.window] =
                    damage.create(display, event.xcreatewindow.window, xdrawing::kReportRawRectangles);
            } else if (event.type == MapNotify && main == 0 && isMainWindow(display, event.xmap.window, pid)) {
                main = event.xmap.window;
                start.mapCpuMs = 1000 * cpuSecondsOf(pid);
                start.mapWallMs = wallMs();
                XWindowAttributes attributes{};
                XGetWindowAttributes(display, main, &attributes);
                whole = XRectangle{0, 0, static_cast<unsigned short>(attributes.width),
                                   static_cast<unsigned short>(attributes.height)};
            } else if (damage.isNotify(event) && main != 0 && xdrawing::Damage::notify(event).drawable == main) {
                drawn += xdrawing::coverage(xdrawing::Damage::notify(event).area, whole);
                if (drawn >= kWhole) {
                    start.cpuMs = 1000 * cpuSecondsOf(pid);
                    start.wallMs = wallMs();
                    forget();
                    return start;
                }
            }
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 50);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
    }
    forget();
    return {};
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

Start startOnce(Display* display, const xdrawing::Damage& damage, const std::string& program)
{
    TempDir settings("karvenna-bench-startup");
    XSync(display, True); // earlier starts' events are dropped
    const auto started = Clock::now();
    const pid_t pid = launch(program, settings.path);
    if (pid < 0)
        return {};
    const Start start = waitForFirstPaint(display, damage, pid, started);
    stop(pid);
    return start;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double loadAverage()
{
    double load = 0;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> programs;
    int starts = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::filesystem::exists(argv[i]))
            programs.push_back(argv[i]);
        else
            starts = std::max(1, std::atoi(argv[i]));
    }
    if (programs.empty() || programs.size() > 2) {
        std::fprintf(stderr, "usage: bench_startup PROGRAM [OTHER_PROGRAM] [STARTS]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const xdrawing::Damage damage(display);
    if (!damage.ok()) {
        std::fprintf(stderr, "the X server lacks the DAMAGE extension\n");
        return 1;
    }
    // Windows that cannot be drawn into (input-only ones) or that are gone before they are
    // asked about: the watch simply learns nothing from them.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::vector<std::vector<Start>> runs(programs.size());
    const double loadBefore = loadAverage();
    for (int i = 0; i < starts; ++i)
        for (size_t p = 0; p < programs.size(); ++p) {
            const Start start = startOnce(display, damage, programs[p]);
            if (start.cpuMs < 0) {
                std::printf("start %d of %s: no main window mapped and drawn\n", i + 1, programs[p].c_str());
                return 1;
            }
            std::printf("start %d of %-50s first paint: cpu %8.1f ms  wall %8.1f ms;  mapped: cpu %8.1f ms  wall "
                        "%8.1f ms\n",
                        i + 1, programs[p].c_str(), start.cpuMs, start.wallMs, start.mapCpuMs, start.mapWallMs);
            runs[p].push_back(start);
        }
    std::printf("load average %.1f before, %.1f after, on %u cores\n", loadBefore, loadAverage(),
                std::max(1u, unsigned(sysconf(_SC_NPROCESSORS_ONLN))));
    std::vector<double> cpuMedians;
    for (size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> cpu, wall, mapCpu, mapWall;
        for (const Start& start : runs[p]) {
            cpu.push_back(start.cpuMs);
            wall.push_back(start.wallMs);
            mapCpu.push_back(start.mapCpuMs);
            mapWall.push_back(start.mapWallMs);
        }
        cpuMedians.push_back(median(cpu));
        std::printf("figure: start to the first paint, cpu, %s = %.1f ms (wall %.1f ms, median of %d)\n",
                    programs[p].c_str(), cpuMedians.back(), median(wall), starts);
        std::printf("figure: start to the window mapped, cpu, %s = %.1f ms (wall %.1f ms)\n", programs[p].c_str(),
                    median(mapCpu), median(mapWall));
    }
    if (cpuMedians.size() == 2)
        std::printf("ratio of cpu medians, second / first: %.3f\n", cpuMedians[1] / cpuMedians[0]);
    XCloseDisplay(display);
    return 0;
}
