// Start-up without a display: the toolkit says so and nothing crashes. The check runs
// in a child process (this test program again, without DISPLAY), because a process
// that has opened a display keeps it.

#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

using namespace platform;

namespace {

// Marks a process as the child: the parent adds it to the environment it passes on, and the probe
// skips itself when it is absent.
constexpr const char* kProbeVariable = "KZO_TOOLKIT_PROBE";

// Runs in the child only (disabled, so a normal run leaves it out).
TEST(ToolkitStartupProbe, DISABLED_ReportsWhatStartUpAnswers) {
    // Keeps the probe from failing in a run that enables disabled tests while a display is
    // available.
    if (std::getenv(kProbeVariable) == nullptr) {
        GTEST_SKIP() << "runs as the child of WithoutADisplayStartUpFailsWithAMessage";
    }
    std::string message;
    int status = startToolkit(&message);
    // The parent reads this line through a pipe and searches it for the status and the message, so
    // its wording must match the checks there.
    std::printf("status=%d message=%s\n", status, message.c_str());
    EXPECT_EQ(status, kToolkitNoDisplay);
    EXPECT_FALSE(toolkitStarted());
    WindowRef window;
    EXPECT_EQ(Window::create(WindowClass::Document, makeRect(0, 0, 10, 10), window),
              kToolkitNotStarted);
    InterfaceFileRef file;
    EXPECT_EQ(InterfaceFile::openPath(toolkit_test::fixturePath("dialogs"), file),
              kToolkitNotStarted);
    EXPECT_GT(textWidth("OK", ThemeFont::System), 0); // needs no display
}

TEST(ToolkitStartup, WithoutADisplayStartUpFailsWithAMessage) {
    std::vector<std::string> environment;
    for (char** each = environ; *each != nullptr; ++each) {
        // The compared lengths include the equals sign, so a variable whose name merely begins
        // with DISPLAY is kept.
        if (std::strncmp(*each, "DISPLAY=", 8) != 0 &&
            std::strncmp(*each, "WAYLAND_DISPLAY=", 16) != 0) {
            environment.emplace_back(*each);
        }
    }
    environment.push_back(std::string(kProbeVariable) + "=1");
    // These pointers refer to the strings in environment, so that vector must be complete before
    // this loop and must outlive the spawn call.
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // Resolved in the child before it is replaced, this link still leads to the running test
    // program.
    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=ToolkitStartupProbe.*";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    // The child's standard output becomes the write end of the pipe, and it drops the read end,
    // which belongs to the parent.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, self.c_str(), &actions, nullptr, argv, envp.data()), 0);
    // The parent must also close its own write end before reading, or read would wait for an end
    // of file that cannot come.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string output;
    char buffer[4096];
    // Reading to the end before waitpid matters: a child blocked on a full pipe would not exit.
    for (ssize_t count; (count = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << output; // no crash
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("status=" + std::to_string(kToolkitNoDisplay)), std::string::npos)
        << output;
    EXPECT_NE(output.find("message=no display"), std::string::npos) << output;
    EXPECT_NE(output.find("DISPLAY"), std::string::npos) << output;
}

} // namespace
