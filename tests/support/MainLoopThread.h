#pragma once

// Runs the GLib default main context (where local message ports are watched) on
// a thread of its own while it lives, so a test's main thread can play the other
// end of a port: the sender's wait for a reply runs nothing of the main loop
// itself. Make the ports before the thread starts and destroy them after it
// stops.

#include <glib.h>

#include <atomic>
#include <thread>

class MainLoopThread {
public:
    MainLoopThread()
        : mThread([this] {
              while (!mStop.load())
                  g_main_context_iteration(nullptr, TRUE);
          }) {}
    ~MainLoopThread() { Stop(); }
    MainLoopThread(const MainLoopThread&) = delete;
    MainLoopThread& operator=(const MainLoopThread&) = delete;

    void Stop() {
        if (!mThread.joinable())
            return;
        mStop.store(true);
        g_main_context_wakeup(nullptr);
        mThread.join();
    }

private:
    std::atomic<bool> mStop{false};
    std::thread mThread;
};

// Runs pending work of the default main context on the calling thread, for at
// most the given number of rounds without blocking.
inline void DispatchPending(int rounds = 50) {
    for (int i = 0; i < rounds && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}
