/*
 * Checks how the job properties application is started with a segment id. LoadHelperModule()
 * writes the id to the args file, runs the configured executable with the same id as its argument
 * and returns 0 or an errno value. A small shell script stands in for the application and records
 * what it finds, so the tests can tell that the file was complete before the start. The remaining
 * cases cover an args file that is a link, an executable that is missing and a file owned by
 * another user.
 */
#include "ui/JobPropertiesLauncher.h"

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/String.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class JobPropertiesLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An application in a folder with spaces, as the real one is, that
        // notes what it finds in the args file and its argument when it starts.
        const std::string macos = mFolder.Path() + "/KZO VK3toJP.app/Contents/MacOS";
        std::filesystem::create_directories(macos);
        mExecutable = macos + "/KZO VK3toJP";
        // The stream is a temporary that closes at the end of this statement. Linux refuses to run
        // a file that is still open for writing, so it must be closed before a launch.
        std::ofstream(mExecutable)
            << "#!/bin/sh\ncat \"" << ArgsFile() << "\" > \"" << Seen()
            << "\"\nprintf '%s|' \"$#\" \"$@\" > \"" << Seen() << ".argv\"\n";
        ::chmod(mExecutable.c_str(), 0700);
        Configure(mExecutable, ArgsFile());
    }
    // The settings hold for the whole process, so they are put back to empty for the tests that
    // follow.
    void TearDown() override { platform::Settings::setCurrent(platform::Settings()); }

    static void Configure(const std::string& executable, const std::string& argsFile) {
        auto dictionary = platform::MutableDictionary::create();
        dictionary->set(platform::Settings::kJobPropertiesExecutable,
                        platform::String::fromUtf8(executable));
        dictionary->set(platform::Settings::kJobPropertiesArgsFile,
                        platform::String::fromUtf8(argsFile));
        platform::Settings::setCurrent(platform::Settings(dictionary, "test"));
    }

    std::string ArgsFile() const { return mFolder.Path() + "/VK3Args.txt"; }
    std::string Seen() const { return mFolder.Path() + "/seen"; }

    RuntimeFolder mFolder;
    std::string mExecutable;
};

} // namespace

TEST_F(JobPropertiesLauncherTest,
       TheArgsFileIsInPlaceWhenTheApplicationStartsWithTheIdAsItsArgument) {
    std::ofstream(ArgsFile()) << "999\n"; // an earlier dialog's
    JobPropertiesLauncher launcher;
    ASSERT_EQ(launcher.LoadHelperModule(4711), 0);
    EXPECT_GT(launcher.ApplicationPid(), 0);
    // The script must have ended before its output is read, or the files could be missing or half
    // written.
    ASSERT_TRUE(launcher.WaitForApplicationExit(5s));
    EXPECT_FALSE(launcher.ApplicationRunning());
    EXPECT_EQ(ReadFile(Seen()), "4711\n");
    // The shell's printf repeats its format for each argument, so the count 1 and the single
    // argument 4711 come out as "1|4711|".
    EXPECT_EQ(ReadFile(Seen() + ".argv"), "1|4711|");
    EXPECT_EQ(ReadFile(ArgsFile()), "4711\n");
}

TEST_F(JobPropertiesLauncherTest, TheArgsFileReplacesALinkInsteadOfWritingThroughIt) {
    const std::string target = mFolder.Path() + "/precious";
    std::ofstream(target) << "keep me";
    // The link has the args file's name, so writing straight to that name would overwrite the
    // target.
    ASSERT_EQ(::symlink(target.c_str(), ArgsFile().c_str()), 0);
    JobPropertiesLauncher launcher;
    ASSERT_EQ(launcher.LoadHelperModule(12), 0);
    ASSERT_TRUE(launcher.WaitForApplicationExit(5s));
    EXPECT_EQ(ReadFile(target), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(ArgsFile()));
    EXPECT_EQ(ReadFile(ArgsFile()), "12\n");
}

TEST_F(JobPropertiesLauncherTest, AnApplicationThatCannotStartIsReported) {
    Configure(mFolder.Path() + "/missing", ArgsFile());
    JobPropertiesLauncher launcher;
    // The failure to run the program comes back to the caller as its errno value, here for a path
    // that does not exist.
    EXPECT_EQ(launcher.LoadHelperModule(12), ENOENT);
    EXPECT_FALSE(launcher.ApplicationRunning());
    EXPECT_EQ(ReadFile(ArgsFile()), "12\n"); // written all the same
}

TEST_F(JobPropertiesLauncherTest, AnotherUsersArgsFileInAStickyFolderIsLeftAlone) {
    // Only root can create the file as one user and then switch to another.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    // A shared, sticky folder like /tmp, holding another user's args file.
    const std::string shared = mFolder.Path() + "/tmp";
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    // The mode given to mkdir is reduced by the umask, so it is set again in full. With the sticky
    // bit, anyone may add files here but not replace or remove those of others.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    // The other user also needs to pass through the parent folder to reach the shared one.
    ASSERT_EQ(::chmod(mFolder.Path().c_str(), 0755), 0);
    const std::string argsFile = shared + "/VK3Args.txt";
    std::ofstream(argsFile) << "123\n";
    Configure(mFolder.Path() + "/missing", argsFile);

    // The switch of user happens in a child, because it cannot be undone and the test itself has
    // to stay root to clean up.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group goes first, as the right to change it is lost with the user. The child leaves
        // through _exit() so that it does not run the rest of the test program, and 90 tells a
        // failed switch from a wrong result.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(90);
        JobPropertiesLauncher launcher;
        ::_exit(launcher.LoadHelperModule(4711) == ENOENT ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Zero means that the launcher went on to the missing executable and reported ENOENT, although
    // it could not replace the args file.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFile(argsFile), "123\n");
    // The new file written beside it is gone again.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(shared))
        ++files;
    EXPECT_EQ(files, 1u);
}
