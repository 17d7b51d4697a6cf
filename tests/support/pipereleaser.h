#pragma once
// A named pipe for tests of readers that must refuse one at once. A reader that waited on
// it would hang the test: every period the releaser opens the pipe as a writer would,
// which lets such a reader go on and records that one was waiting, so the fault shows as
// `releasedAReader()` (and a slow check) instead of a hang, however loaded the machine.
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class PipeReleaser
{
public:
    // Makes the pipe at `path` (which must not exist yet) and starts watching it.
    explicit PipeReleaser(std::filesystem::path path, int periodMs = 1000) : m_pipe(std::move(path)), m_periodMs(periodMs)
    {
        m_made = mkfifo(m_pipe.c_str(), 0666) == 0;
        m_thread = std::thread([this] { run(); });
    }
    ~PipeReleaser()
    {
        m_done = true;
        m_thread.join();
    }
    PipeReleaser(const PipeReleaser&) = delete;
    PipeReleaser& operator=(const PipeReleaser&) = delete;

    // A bound for "refused at once": a refusal takes milliseconds, so this is far above what a
    // loaded machine needs; a reader that waited on the pipe shows in `releasedAReader()`.
    static constexpr long long kAtOnceMs = 5000;

    bool made() const { return m_made; }
    // A reader had the pipe open, waiting for a writer, when the releaser looked.
    bool releasedAReader() const { return m_released; }
    const std::filesystem::path& path() const { return m_pipe; }

    // How long `action` took, in milliseconds.
    template <typename Action>
    static long long millisecondsOf(Action&& action)
    {
        const auto begin = std::chrono::steady_clock::now();
        action();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin)
            .count();
    }

private:
    void run()
    {
        for (int waited = 10; !m_done; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (waited % m_periodMs != 0)
                continue;
            // Opening for writing without blocking succeeds only while a reader has it open.
            const int fd = open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                m_released = true;
                close(fd);
            }
        }
    }

    std::filesystem::path m_pipe;
    int m_periodMs;
    bool m_made = false;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};
