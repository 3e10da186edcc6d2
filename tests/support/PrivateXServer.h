#pragma once

// Test helper: an X server of the test's own (Xvfb, on the display number it
// picks itself), stopped by its process id when the object goes, also when a
// test fails. For what the keyboard and menus do: they depend on the server's
// focus and grabs, which other programs on a shared display take now and then
// (a GTK menu does not open while another client holds a grab).
//
//   kzotest::PrivateXServer x;
//   ASSERT_TRUE(x.Started()) << x.Error();
//   run("DISPLAY=" + x.Display() + " pdehost ...");

#include "ChildProcess.h"

#include <chrono>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kzotest {

class PrivateXServer {
public:
    explicit PrivateXServer(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            mError = "no pipe";
            return;
        }
        // The server writes its display number to descriptor 3 once it listens.
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const char* argv[] = {"Xvfb", "-displayfd",   "3",    "-nolisten", "tcp", "-screen",
                              "0",    "1280x1024x24", nullptr};
        if (posix_spawnp(&mPid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            mPid = -1;
            mError = "Xvfb cannot be started (scripts/bootstrap installs xvfb)";
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (mPid > 0)
            ReadDisplayNumber(fds[0], limit);
        ::close(fds[0]);
        if (mDisplay.empty())
            Stop();
    }

    ~PrivateXServer() { Stop(); }

    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool Started() const { return !mDisplay.empty(); }
    // ":N", for DISPLAY.
    const std::string& Display() const { return mDisplay; }
    const std::string& Error() const { return mError; }

    // Ends the server (TERM, then KILL after a second) and collects it.
    void Stop() { StopProcess(mPid); }

private:
    void ReadDisplayNumber(int fd, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string text;
        while (text.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd watch{fd, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
                mError = "Xvfb named no display within the time limit";
                return;
            }
            char buffer[32];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                mError = "Xvfb ended before it named its display";
                return;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        mDisplay = ":" + text.substr(0, text.find('\n'));
    }

    pid_t mPid = -1;
    std::string mDisplay;
    std::string mError;
};

} // namespace kzotest
