#pragma once
// CPU time every thread of a process has run so far, by the scheduler's own count
// (/proc/PID/task/*/schedstat), in seconds.
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/types.h>

inline double cpuSecondsOf(pid_t pid)
{
    double ns = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        double onCpu = 0;
        if (stat >> onCpu)
            ns += onCpu;
    }
    return ns / 1e9;
}
