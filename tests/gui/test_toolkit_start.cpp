// How a GUI test process starts the toolkit when the X display is not there for it: one
// that answers late (an X server resetting after its last client left refuses connections
// for a moment) is waited for; without one the process ends, failed, with the reason,
// instead of crashing on its first window. Each case runs this test in a process of its own.
#include "support/guitest.h"
#include "support/tempdir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <wx/frame.h>

namespace {

// Set in the child process: the file it creates just before it starts the toolkit.
const char* const kChildVariable = "KARVENNA_TOOLKIT_START_CHILD";

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// What the child does: start the toolkit and show a window.
void showAWindow(const char* startedFile)
{
    std::ofstream(startedFile).put('\n');
    guitest::ensureApp();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Toolkit start");
    frame->Show();
    EXPECT_TRUE(guitest::pumpUntil([frame] { return frame->IsShownOnScreen(); }, 30000));
    frame->Destroy();
    guitest::pump(20);
}

// A process started with fork and exec (`args[0]` looked up on the PATH), with this
// process's environment changed by `env` (an empty value removes the variable) and its
// output in `outputPath`; it ends with its parent. Everything is prepared before the fork.
pid_t startProcess(const std::vector<std::string>& args, const std::vector<std::pair<std::string, std::string>>& env,
                   const std::string& outputPath)
{
    std::vector<std::string> strings(args);
    std::vector<char*> argv;
    for (auto& arg : strings)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable(*entry);
        bool replaced = false;
        for (const auto& change : env)
            replaced = replaced || variable.rfind(change.first + "=", 0) == 0;
        if (!replaced)
            variables.push_back(variable);
    }
    for (const auto& [name, value] : env)
        if (!value.empty())
            variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    const int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (output >= 0) {
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
        }
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (output >= 0)
        ::close(output);
    return pid;
}

// The process's wait status once it has ended; -1 when it did not end within `limitMs`
// (it is killed then).
int waitForEnd(pid_t pid, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return status;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return -1;
}

std::string describe(int status)
{
    if (status == -1)
        return "did not end in time";
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// A display number no X server uses now.
int freeDisplayNumber()
{
    for (int number = 500 + ::getpid() % 400;; ++number)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            return number;
}

class ToolkitStartTest : public ::testing::Test
{
protected:
    // This test again, in a child process with DISPLAY set to `display` (unset when empty).
    pid_t startChild(const std::string& display)
    {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() +
                                 std::string(".") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return startProcess({std::filesystem::read_symlink("/proc/self/exe").string(), "--gtest_filter=" + test},
                            {{"DISPLAY", display}, {kChildVariable, started.string()}}, output.string());
    }

    // Whether the child has come to starting the toolkit (bounded).
    bool childStarting()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(started) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::filesystem::exists(started);
    }

    TempDir folder;
    std::filesystem::path started = folder.path / "started";
    std::filesystem::path output = folder.path / "child-output.txt";
};

TEST_F(ToolkitStartTest, ADisplayThatAnswersOnlyAfterTheStartIsWaitedFor)
{
    if (const char* startedFile = std::getenv(kChildVariable)) {
        showAWindow(startedFile);
        return;
    }
    if (!onPath("Xvfb"))
        GTEST_SKIP() << "Xvfb is not installed";
    const int number = freeDisplayNumber();
    const pid_t child = startChild(":" + std::to_string(number));
    ASSERT_TRUE(childStarting()) << readFileText(output);
    // The display comes up only once the child has begun to look for it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const pid_t server = startProcess({"Xvfb", ":" + std::to_string(number), "-screen", "0",
                                       "640x480x24", "-nolisten", "tcp"},
                                      {}, (folder.path / "xvfb-output.txt").string());
    const int status = waitForEnd(child, 90000);
    ::kill(server, SIGTERM);
    waitForEnd(server, 10000);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child " << describe(status) << ":\n"
        << readFileText(output);
}

TEST_F(ToolkitStartTest, WithoutADisplayTheProcessEndsFailedAndSaysWhy)
{
    if (const char* startedFile = std::getenv(kChildVariable)) {
        showAWindow(startedFile);
        return;
    }
    const int status = waitForEnd(startChild(""), 90000);
    const std::string said = readFileText(output);
    EXPECT_TRUE(status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_FAILURE)
        << "the child " << describe(status) << ":\n"
        << said;
    EXPECT_NE(said.find("could not start the toolkit: DISPLAY is not set"), std::string::npos) << said;
}

} // namespace
