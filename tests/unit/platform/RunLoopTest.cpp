/*
 * Drives the loop through static calls, with idle, file descriptor and signal sources whose
 * callbacks record into locals captured by reference. A callback that returns true keeps its
 * source for further turns. Where a test waits for a condition, runUntil has a time limit, so a
 * callback that does not come fails the test instead of hanging it.
 */
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;

namespace {

TEST(RunLoop, RunEndsWhenACallbackStopsIt) {
    int turns = 0;
    RunLoopSource::idle([&] {
        if (++turns == 3) {
            RunLoop::stop();
            return false;
        }
        return true;
    });
    EXPECT_EQ(RunLoop::depth(), 0);
    RunLoop::run();
    EXPECT_EQ(turns, 3);
    EXPECT_EQ(RunLoop::depth(), 0);
}

TEST(RunLoop, StopEndsTheInnermostRunOnly) {
    std::vector<int> order;
    RunLoopSource::idle([&] {
        order.push_back(RunLoop::depth());
        RunLoopSource::idle([&] {
            order.push_back(RunLoop::depth());
            RunLoop::stop(); // the inner run
            return false;
        });
        // Running from inside a callback nests a second loop at depth 2. It returns once the inner
        // callback stops it, and the depth is 1 again, hence 1, 2, 1.
        RunLoop::run();
        order.push_back(RunLoop::depth());
        RunLoop::stop(); // the outer run
        return false;
    });
    RunLoop::run();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1}));
}

TEST(RunLoop, ARemovedSourceNeverRunsAgain) {
    int calls = 0;
    RunLoopSource source = RunLoopSource::idle([&] {
        ++calls;
        return true;
    });
    RunLoop::runUntil([&] { return calls >= 2; }, 1s);
    EXPECT_TRUE(source.remove());
    EXPECT_FALSE(source.remove());
    EXPECT_FALSE(source.installed());
    // The count may already have passed 2, so the check compares with a snapshot.
    int seen = calls;
    RunLoop::runUntilIdle();
    EXPECT_EQ(calls, seen);
}

TEST(RunLoop, AFileDescriptorSourceReportsReadableDataUntilRemoved) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::string received;
    RunLoopSource watch = RunLoopSource::watchFd(fds[0], kFdReadable, [&](int fd, unsigned events) {
        EXPECT_TRUE(events & kFdReadable);
        char buffer[16];
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A failed read returns -1, which must not be converted to a huge unsigned length.
        received.append(buffer, count > 0 ? static_cast<std::size_t>(count) : 0);
        return true;
    });
    ASSERT_EQ(::write(fds[1], "ping", 4), 4);
    EXPECT_TRUE(RunLoop::runUntil([&] { return received == "ping"; }, 2s));
    watch.remove();
    ASSERT_EQ(::write(fds[1], "more", 4), 4);
    // The unread bytes keep the descriptor readable, so a source still installed would fire within
    // this time.
    RunLoop::runFor(20ms);
    EXPECT_EQ(received, "ping");
    ::close(fds[0]);
    ::close(fds[1]);
}

// A signal the loop watches reaches its callback on the loop, once per signal,
// instead of ending the process.
TEST(RunLoop, AWatchedSignalRunsItsCallbackOnTheLoop) {
    int received = 0;
    RunLoopSource watch = RunLoopSource::signal(SIGUSR1, [&] {
        ++received;
        return true;
    });
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_TRUE(RunLoop::runUntil([&] { return received == 1; }, 2s));
    // Raised only after the first was handled, because pending signals of the same kind can merge
    // into one.
    ASSERT_EQ(::raise(SIGUSR1), 0);
    EXPECT_TRUE(RunLoop::runUntil([&] { return received == 2; }, 2s));
    EXPECT_TRUE(watch.remove());
    EXPECT_FALSE(watch.installed());
}

TEST(RunLoop, RunUntilGivesUpAtItsTimeOut) {
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(RunLoop::runUntil([] { return false; }, 30ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
}

} // namespace
