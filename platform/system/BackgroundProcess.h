#pragma once

// A program started in the background: the caller does not wait for it, but can
// ask whether it still runs, and it never stays behind as a zombie. While this
// object lives, the program is reaped by running() and waitForExit(); when the
// object goes while the program still runs, the main loop (the GLib default
// main context) reaps it when it ends.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class BackgroundProcess {
public:
    // Starts the program at path with arguments (argv[0] is path) directly, never
    // through a shell: the path and each argument reach the program exactly as
    // given, spaces and quotes included. The program gets this process's
    // environment and standard input, output and error, no other descriptor,
    // the default signal dispositions and an empty signal mask. Null, with the
    // errno in *error, when it cannot be started (ENOENT, EACCES, ...).
    static std::unique_ptr<BackgroundProcess>
    start(const std::string& path, const std::vector<std::string>& arguments, int* error = nullptr);

    // Leaves the program running (see above).
    ~BackgroundProcess();

    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    pid_t pid() const { return mPid; }

    // True while the program runs; a program that has ended is reaped here.
    bool running();

    // Waits up to timeout for the program to end; true when it has.
    bool waitForExit(std::chrono::milliseconds timeout);

    // The program's wait status once it has ended and was reaped here.
    std::optional<int> exitStatus() const { return mStatus; }

private:
    explicit BackgroundProcess(pid_t pid) : mPid(pid) {}

    pid_t mPid;
    bool mEnded = false;
    std::optional<int> mStatus;
};

} // namespace platform
