// CPU time a start costs: from exec of the program to its main window mapped on the X
// server, over all the program's threads (the scheduler's own count, /proc/PID/task/*/
// schedstat), with the wall time beside it. Each start has a settings folder of its own
// with nothing in it, as on a first start.
//
// Given two programs, they start by turns (base, change, base, ...) in the same minutes, and
// the ratio of the medians is printed.
//
// Run under a display:
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/bench/bench_startup build/karvenna [other/karvenna] [starts]
#include "schedstat.h"
#include "support/tempdir.h"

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
    double cpuMs = -1;
    double wallMs = -1;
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

// Waits for the main window of `pid` to be mapped; its CPU time at that moment.
Start waitForMap(Display* display, pid_t pid, Clock::time_point started)
{
    const int fd = ConnectionNumber(display);
    while (std::chrono::duration<double, std::milli>(Clock::now() - started).count() < kMapTimeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && isMainWindow(display, event.xmap.window, pid)) {
                Start start;
                start.cpuMs = 1000 * cpuSecondsOf(pid);
                start.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                return start;
            }
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 50);
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return {};
    }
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

Start startOnce(Display* display, const std::string& program)
{
    TempDir settings("karvenna-bench-startup");
    XSync(display, True); // earlier starts' events are dropped
    const auto started = Clock::now();
    const pid_t pid = launch(program, settings.path);
    if (pid < 0)
        return {};
    const Start start = waitForMap(display, pid, started);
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
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    std::vector<std::vector<Start>> runs(programs.size());
    const double loadBefore = loadAverage();
    for (int i = 0; i < starts; ++i)
        for (size_t p = 0; p < programs.size(); ++p) {
            const Start start = startOnce(display, programs[p]);
            if (start.cpuMs < 0) {
                std::printf("start %d of %s: no main window mapped\n", i + 1, programs[p].c_str());
                return 1;
            }
            std::printf("start %d of %-50s cpu %8.1f ms  wall %8.1f ms\n", i + 1, programs[p].c_str(), start.cpuMs,
                        start.wallMs);
            runs[p].push_back(start);
        }
    std::printf("load average %.1f before, %.1f after, on %u cores\n", loadBefore, loadAverage(),
                std::max(1u, unsigned(sysconf(_SC_NPROCESSORS_ONLN))));
    std::vector<double> cpuMedians;
    for (size_t p = 0; p < programs.size(); ++p) {
        std::vector<double> cpu;
        std::vector<double> wall;
        for (const Start& start : runs[p]) {
            cpu.push_back(start.cpuMs);
            wall.push_back(start.wallMs);
        }
        cpuMedians.push_back(median(cpu));
        std::printf("figure: start to mapped window, cpu, %s = %.1f ms (wall %.1f ms, median of %d)\n",
                    programs[p].c_str(), cpuMedians.back(), median(wall), starts);
    }
    if (cpuMedians.size() == 2)
        std::printf("ratio of cpu medians, second / first: %.3f\n", cpuMedians[1] / cpuMedians[0]);
    XCloseDisplay(display);
    return 0;
}
