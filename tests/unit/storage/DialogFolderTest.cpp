/*
 * Exercises DialogFolder on a real file system: where it makes its private folder, which modes it
 * sets, what it refuses and how it copies a file in. The fixture points the runtime and home
 * variables at folders of its own before a test constructs a DialogFolder, so the user's real
 * folders stay out of it. Tests then compare paths, modes and file contents on disk with what the
 * object reports. The parameterized tests at the end share the fixture and cover refused copies.
 */
#include "storage/DialogFolder.h"

#include "Fixtures.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// lstat reports on a link itself instead of its target, and the mask keeps the setuid, setgid and
// sticky bits, so an unexpected one of these fails the comparison too.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// Members are initialized in the order they are declared, and the order matters: the paths need
// the temporary folder, and the variables should name folders that already exist.
class DialogFolderTest : public ::testing::Test {
protected:
    TemporaryFolder mFolder{"kzo-dialog-folder"};
    std::string mRuntimePath = mFolder.File("runtime");
    std::string mHomePath = mFolder.File("home");
    // Exists for its side effect: the initializer creates both folders before the variables below
    // are set.
    bool mMade = fs::create_directory(mRuntimePath) && fs::create_directory(mHomePath);
    ScopedEnvironment mRuntime{"XDG_RUNTIME_DIR", mRuntimePath};
    ScopedEnvironment mHome{"HOME", mHomePath};
    // Unset, so that the fallback is .cache below the test's HOME and not a cache folder from the
    // caller's environment.
    ScopedEnvironment mCache{"XDG_CACHE_HOME", nullptr};
};

TEST_F(DialogFolderTest, FolderOfItsOwnBelowTheRuntimeFolderGoesWithTheObject) {
    std::string path;
    {
        DialogFolder first;
        // A second object alive at the same time shows that each gets its own folder below the
        // shared parent.
        DialogFolder second;
        ASSERT_TRUE(first.IsValid()) << first.Error();
        ASSERT_TRUE(second.IsValid());
        path = first.Path();
        EXPECT_NE(first.Path(), second.Path());
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(mRuntimePath) / DialogFolder::kParentName);
        EXPECT_EQ(ModeOf(path), 0700u);
        EXPECT_EQ(ModeOf(fs::path(path).parent_path()), 0700u);
        // Leaves a file inside, so the removal checked below has to cope with a folder that is not
        // empty.
        ASSERT_FALSE(first.CopyFileIn(SamplePPDPath(), "copy.ppd").empty());
    }
    EXPECT_FALSE(fs::exists(path));
}

// Without a runtime folder of this user's, the cache folder below HOME serves.
TEST_F(DialogFolderTest, WithoutARuntimeFolderTheCacheFolderServes) {
    // Three unusable values: not set, not absolute, and absolute but not there.
    for (const char* runtime :
         {static_cast<const char*>(nullptr), "relative/run", "/nonexistent"}) {
        ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", runtime);
        DialogFolder folder;
        ASSERT_TRUE(folder.IsValid()) << (runtime ? runtime : "unset");
        EXPECT_EQ(fs::path(folder.Path()).parent_path(),
                  fs::path(mHomePath) / ".cache" / DialogFolder::kParentName);
    }
}

TEST_F(DialogFolderTest, LinkInPlaceOfTheParentFolderIsRefused) {
    const std::string elsewhere = mFolder.File("elsewhere");
    fs::create_directory(elsewhere);
    // The link must be in place before the object is constructed, since that is when the parent
    // folder is examined.
    fs::create_directory_symlink(elsewhere, fs::path(mRuntimePath) / DialogFolder::kParentName);
    DialogFolder folder;
    EXPECT_FALSE(folder.IsValid());
    // Refusing is not enough: nothing may have been created through the link either.
    EXPECT_TRUE(fs::is_empty(elsewhere));
    int error = 0;
    // An invalid folder still answers calls: the copy returns an empty path and EINVAL.
    EXPECT_EQ(folder.CopyFileIn(SamplePPDPath(), "copy.ppd", &error), "");
    EXPECT_EQ(error, EINVAL);
}

// The copy is a new private file renamed into place: an earlier copy is
// replaced, and a link planted at the name is replaced, not followed.
TEST_F(DialogFolderTest, CopyIsAPrivateFileThatReplacesWhatStoodAtItsName) {
    DialogFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string outside = mFolder.Write("outside.txt", "keep me");
    fs::create_symlink(outside, fs::path(folder.Path()) / "KZOCS900.ppd.ppd");

    // Starts at -1 so that the 0 expected below proves that success writes the error too.
    int error = -1;
    const std::string copy = folder.CopyFileIn(SamplePPDPath(), "KZOCS900.ppd.ppd", &error);
    ASSERT_EQ(copy, folder.Path() + "/KZOCS900.ppd.ppd");
    EXPECT_EQ(error, 0);
    EXPECT_EQ(FileBytes(copy), FileBytes(SamplePPDPath()));
    // symlink_status does not follow links, so a planted link that survived would fail here even
    // though its target is a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy)));
    EXPECT_EQ(ModeOf(copy), 0600u);
    EXPECT_EQ(FileBytes(outside), "keep me");

    const std::string other = mFolder.Write("other.ppd", "*PPD-Adobe: \"4.3\"\n");
    EXPECT_EQ(folder.CopyFileIn(other, "KZOCS900.ppd.ppd"), copy);
    EXPECT_EQ(FileBytes(copy), "*PPD-Adobe: \"4.3\"\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1)
        << "no temporary file is left behind";
}

// One refused copy: the name asked for, the source and the errno value expected.
struct RefusedCase {
    const char* name;
    const char* source; // relative to the test's folder; null: the sample PPD
    int error;
};

class DialogFolderRefusalTest : public DialogFolderTest,
                                public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(DialogFolderRefusalTest, NothingIsCopiedForANameThatIsNotPlainOrASourceThatIsNoFile) {
    DialogFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Both special sources are made for every case, though only one case uses each. The FIFO has
    // no writer, so a plain blocking open for reading would hang the test.
    fs::create_directory(mFolder.File("a-folder"));
    ::mkfifo(mFolder.File("a-fifo").c_str(), 0600);
    const RefusedCase c = GetParam();
    const std::string source = c.source ? mFolder.File(c.source) : SamplePPDPath();
    int error = 0;
    EXPECT_EQ(folder.CopyFileIn(source, c.name, &error), "");
    EXPECT_EQ(error, c.error);
    EXPECT_TRUE(fs::is_empty(folder.Path()));
}

// The first three cases use the valid sample PPD, so the name alone causes the refusal; the last
// three have a plain name, so the source does.
INSTANTIATE_TEST_SUITE_P(Cases, DialogFolderRefusalTest,
                         ::testing::Values(RefusedCase{"../escape.ppd", nullptr, EINVAL},
                                           RefusedCase{"", nullptr, EINVAL},
                                           RefusedCase{"..", nullptr, EINVAL},
                                           RefusedCase{"copy.ppd", "a-folder", EINVAL},
                                           RefusedCase{"copy.ppd", "a-fifo", EINVAL},
                                           RefusedCase{"copy.ppd", "missing.ppd", ENOENT}));

} // namespace
