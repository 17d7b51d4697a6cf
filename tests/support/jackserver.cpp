/*
 * Runs one private jackd per JackServer object. The constructor gives the server a unique name and
 * points JACK_DEFAULT_SERVER at it. It then forks jackd with its output in a temporary log and
 * polls jack_wait until the server answers, the child ends or the timeout passes. A process-wide
 * count of running servers, kept by the constructor and stop(), backs anyRunning(). The destructor
 * stops the server, restores the variable and deletes the log.
 */
#include "support/jackserver.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    if (path == nullptr)
        return false;
    std::stringstream folders(path);
    // Empty PATH entries are skipped; a program counts as found only where it is executable.
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::string uniqueName()
{
    static std::atomic<int> counter{0};
    // The process id keeps concurrent test processes apart, and the counter keeps successive
    // servers within one process apart: process 4242 gets names ending "-4242-0", then "-4242-1".
    return "karvenna-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

void sleepMs(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
} // namespace

namespace {
std::atomic<int> runningServers{0};
}

bool JackServer::anyRunning()
{
    return runningServers > 0;
}

bool JackServer::installed()
{
    return onPath("jackd") && onPath("jack_wait");
}

JackServer::JackServer(int startTimeoutMs) : m_name(uniqueName())
{
    m_logPath = (std::filesystem::temp_directory_path() / (m_name + ".log")).string();
    const char* saved = std::getenv("JACK_DEFAULT_SERVER");
    m_hadServer = saved != nullptr;
    // The previous value, or its absence, is kept so that the destructor can put the environment
    // back as it was.
    m_savedServer = saved ? saved : "";
    ::setenv("JACK_DEFAULT_SERVER", m_name.c_str(), 1);
    m_running = start() && waitUntilUp(startTimeoutMs);
    if (m_running)
        ++runningServers;
    else
        stop();
}

JackServer::~JackServer()
{
    stop();
    if (m_hadServer)
        ::setenv("JACK_DEFAULT_SERVER", m_savedServer.c_str(), 1);
    else
        ::unsetenv("JACK_DEFAULT_SERVER");
    std::error_code ignored;
    std::filesystem::remove(m_logPath, ignored);
}

bool JackServer::start()
{
    // Synchronous mode (-S): the server waits for every client in each 64-frame cycle. In
    // the default asynchronous mode a client that is late on a loaded machine leaves its
    // last cycle's MIDI buffer behind, and the receiving side reads those events again.
    // Everything the child needs is prepared before fork: after it only exec-safe calls.
    std::vector<std::string> args{"jackd", "-S", "-n", m_name, "-d", "dummy", "-r", std::to_string(kSampleRate), "-p", "64"};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // O_CLOEXEC keeps this descriptor itself out of jackd, while the dup2 copies on stdout and
    // stderr stay open across exec. If the open fails, the child writes to the test's own output.
    const int log = ::open(m_logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    m_pid = ::fork();
    if (m_pid < 0) {
        m_error = "fork failed";
        if (log >= 0)
            ::close(log);
        return false;
    }
    if (m_pid == 0) {
        // A test process that crashes must not leave its server behind: too many
        // orphaned servers make every later JACK test fail.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // The parent does not write to the log; it only reads it back by path for error messages.
    if (log >= 0)
        ::close(log);
    return true;
}

bool JackServer::waitUntilUp(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            // The child has already been reaped, so the id is cleared and stop() does not signal a
            // process id that may be reused.
            m_pid = -1;
            m_error = "jackd ended at start:\n" + serverOutput();
            return false;
        }
        if (answersClients())
            return true;
        sleepMs(50);
    }
    m_error = "jackd did not come up in time:\n" + serverOutput();
    return false;
}

bool JackServer::answersClients() const
{
    const std::string command = "jack_wait -s '" + m_name + "' -c 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    char line[64] = {};
    const bool gotLine = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    // Anything other than exactly "running" followed by a newline, including no output at all,
    // counts as not up yet.
    return gotLine && std::string(line) == "running\n";
}

void JackServer::stop()
{
    // The count drops only on a change from running, so calling stop() explicitly and then again
    // from the destructor counts once.
    if (m_running)
        --runningServers;
    m_running = false;
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // SIGTERM gets up to 5000 ms, polled every 20 ms, before SIGKILL and a blocking wait.
    for (int waited = 0; waited < 5000; waited += 20) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return;
        }
        sleepMs(20);
    }
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = -1;
}

std::string JackServer::serverOutput() const
{
    std::ifstream in(m_logPath);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
