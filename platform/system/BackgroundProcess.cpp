#include "platform/system/BackgroundProcess.h"

#include <glib.h>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform {

namespace {

// Owns what posix_spawn needs, released on every path.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

void reapedOnTheMainLoop(GPid pid, gint, gpointer) {
    g_spawn_close_pid(pid);
}

} // namespace

std::unique_ptr<BackgroundProcess>
BackgroundProcess::start(const std::string& path, const std::vector<std::string>& arguments,
                         int* error) {
    int ignored = 0;
    if (error == nullptr)
        error = &ignored;

    SpawnSetup setup;
    // The host's descriptors (its windows' connections, sockets, files) are none
    // of the program's business.
    posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    // A host may ignore or block signals (SIGPIPE, SIGCHLD); the program starts
    // with the defaults.
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&defaults, signal);
    sigset_t empty;
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    posix_spawnattr_setsigmask(&setup.attributes, &empty);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int failure =
        ::posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (failure != 0) {
        *error = failure;
        return nullptr;
    }
    return std::unique_ptr<BackgroundProcess>(new BackgroundProcess(pid));
}

BackgroundProcess::~BackgroundProcess() {
    if (running())
        g_child_watch_add(mPid, reapedOnTheMainLoop, nullptr);
}

bool BackgroundProcess::running() {
    if (mEnded)
        return false;
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(mPid, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return true;
    // ECHILD: the host reaps its children itself (SIGCHLD ignored, or its own
    // handler); the program has ended all the same.
    mEnded = true;
    if (reaped == mPid)
        mStatus = status;
    return false;
}

bool BackgroundProcess::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace platform
