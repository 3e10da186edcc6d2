#pragma once

// Test helper: a program started in the background with its standard output
// (and error) on a pipe, stopped by its process id when the object goes (also
// when a test fails), or earlier with Stop().

#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kzotest {

// Ends the process pid (TERM, then KILL after a second), collects it and sets pid
// to -1. Nothing for a pid of 0 or less.
inline void StopProcess(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

class ChildProcess {
public:
    // Starts argv[0] (found on PATH) with argv. Started() tells whether it ran.
    explicit ChildProcess(const std::vector<std::string>& argv) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        if (posix_spawnp(&mPid, args[0], &actions, nullptr, args.data(), environ) != 0) {
            mPid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        mOutput = fds[0];
    }

    ~ChildProcess() {
        Stop();
        if (mOutput >= 0) {
            ::close(mOutput);
        }
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return mPid > 0; }
    pid_t Pid() const { return mPid; }

    // Reads the output until a line begins with prefix; false when the program
    // ends or limit passes first. Output() then holds what was read.
    bool WaitForLine(const std::string& prefix, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::size_t lineStart = 0;
            for (std::size_t end; (end = mText.find('\n', lineStart)) != std::string::npos;
                 lineStart = end + 1) {
                if (mText.compare(lineStart, prefix.size(), prefix) == 0) {
                    return true;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || mOutput < 0) {
                return false;
            }
            pollfd watch{mOutput, POLLIN, 0};
            if (::poll(&watch, 1, static_cast<int>(left.count())) <= 0) {
                continue;
            }
            char buffer[512];
            const ssize_t got = ::read(mOutput, buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            mText.append(buffer, static_cast<std::size_t>(got));
        }
    }

    const std::string& Output() const { return mText; }

    // Ends the program (TERM, then KILL after a second) and collects it.
    void Stop() { StopProcess(mPid); }

private:
    pid_t mPid = -1;
    int mOutput = -1;
    std::string mText;
};

} // namespace kzotest
