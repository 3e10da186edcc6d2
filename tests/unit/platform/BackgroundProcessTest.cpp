/*
 * Starts small programs through BackgroundProcess and checks how they are launched, what they
 * inherit and how their end is collected. A test usually writes a shell script into its own
 * ProgramFolder and learns what happened from a file the script leaves there or from its exit
 * code. Because the program runs alongside the test, waitForExit has to come before either is
 * read. The test that drops the object early has nothing to wait on, so it pumps the main loop
 * itself with DispatchPending.
 */
#include "platform/system/BackgroundProcess.h"

#include "tests/support/MainLoopThread.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using namespace std::chrono_literals;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of the test's own with an executable script in it.
class ProgramFolder {
public:
    ProgramFolder() : mFolder() {}
    const std::string& Path() const { return mFolder.Path(); }

    std::string Script(const std::string& name, const std::string& body) const {
        const std::string path = Path() + "/" + name;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // and no longer open for writing when it is run; Linux refuses to execute a file that is
        // open for writing.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        ::chmod(path.c_str(), 0700);
        return path;
    }

private:
    RuntimeFolder mFolder;
};

// True when pid names no process any more, not even a zombie.
bool Gone(pid_t pid) {
    // Signal 0 delivers nothing and only checks the pid. A zombie still counts as existing, so
    // ESRCH means that the process has ended and has been reaped too.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

TEST(BackgroundProcess, PathAndArgumentsReachTheProgramAsGivenWithoutAShell) {
    ProgramFolder folder;
    std::filesystem::create_directory(folder.Path() + "/Application Support");
    const std::string out = folder.Path() + "/arguments.txt";
    // printf repeats its format for each argument, so the file holds the argument count and then
    // the arguments, each closed by a bar.
    const std::string program = folder.Script("Application Support/KZO VK3toJP",
                                              "printf '%s|' \"$#\" \"$@\" > \"" + out + "\"\n");
    const std::string injected = folder.Path() + "/injected";

    // A shell in between would split the second argument at the semicolon and create the injected
    // file, and would expand $HOME.
    auto process = BackgroundProcess::start(program, {"4711", "a b; touch " + injected, "$HOME"});
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->waitForExit(5s));
    EXPECT_EQ(ReadFile(out), "3|4711|a b; touch " + injected + "|$HOME|");
    EXPECT_FALSE(std::filesystem::exists(injected));
    ASSERT_TRUE(process->exitStatus());
    EXPECT_TRUE(WIFEXITED(*process->exitStatus()));
}

TEST(BackgroundProcess, AProgramThatCannotStartIsAnError) {
    ProgramFolder folder;
    int error = 0;
    EXPECT_EQ(BackgroundProcess::start(folder.Path() + "/missing", {}, &error), nullptr);
    EXPECT_EQ(error, ENOENT);

    const std::string notExecutable = folder.Path() + "/plain";
    // Created without any execute bit, so that execution is refused even for root.
    std::ofstream(notExecutable) << "data";
    EXPECT_EQ(BackgroundProcess::start(notExecutable, {}, &error), nullptr);
    EXPECT_EQ(error, EACCES);
}

TEST(BackgroundProcess, AnEndedProgramIsReapedWhileTheObjectLives) {
    ProgramFolder folder;
    auto process = BackgroundProcess::start(folder.Script("quick", "exit 3\n"), {});
    ASSERT_NE(process, nullptr);
    const pid_t pid = process->pid();
    ASSERT_TRUE(process->waitForExit(5s));
    EXPECT_FALSE(process->running());
    ASSERT_TRUE(process->exitStatus());
    // exitStatus holds the raw wait status, hence the macros: "exit 3" is read back as 3.
    EXPECT_EQ(WEXITSTATUS(*process->exitStatus()), 3);
    EXPECT_TRUE(Gone(pid));
}

TEST(BackgroundProcess, ARunningProgramIsLeftRunningAndReapedByTheMainLoopLater) {
    ProgramFolder folder;
    auto process = BackgroundProcess::start(folder.Script("slow", "sleep 0.2\n"), {});
    ASSERT_NE(process, nullptr);
    const pid_t pid = process->pid();
    EXPECT_TRUE(process->running());
    process.reset();
    EXPECT_FALSE(Gone(pid)); // not stopped

    // Gives the main loop up to 400 rounds of 10 ms, about 4 s, to reap a script that sleeps 0.2
    // s.
    for (int i = 0; i < 400 && !Gone(pid); ++i) {
        DispatchPending();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(Gone(pid)) << "the ended program stayed a zombie";
}

TEST(BackgroundProcess, TheProgramInheritsNoOtherDescriptor) {
    ProgramFolder folder;
    // No close-on-exec, and above what the listing program opens itself.
    const int opened = ::open("/dev/null", O_RDONLY);
    const int leaked = ::dup2(opened, 57);
    ::close(opened);
    ASSERT_EQ(leaked, 57);
    const std::string out = folder.Path() + "/descriptors.txt";
    // exec replaces the shell with ls, so /proc/self/fd shows the started process itself. ls has
    // descriptors of its own there, which is why only the leaked number is looked for.
    auto process = BackgroundProcess::start(
        folder.Script("descriptors", "exec ls /proc/self/fd > \"" + out + "\"\n"), {});
    ASSERT_NE(process, nullptr);
    ASSERT_TRUE(process->waitForExit(5s));
    ::close(leaked);

    std::istringstream listed(ReadFile(out));
    std::vector<int> descriptors;
    for (int fd; listed >> fd;)
        descriptors.push_back(fd);
    // Without this a listing that failed would pass the next check.
    ASSERT_FALSE(descriptors.empty());
    EXPECT_EQ(std::count(descriptors.begin(), descriptors.end(), leaked), 0);
}
