/*
 * Checks property list files addressed by URL, by folder and name, or by a path below HOME, and
 * the printer list that is valid only with its array of accepted names. Each property list test
 * works in its own temporary folder, while the printer list cases read fixtures. The address, the
 * status and the list itself are looked at separately, because a file can be addressed and read
 * without error and still give no list.
 */
#include "storage/PropertyListFile.h"
#include "storage/PrinterListFile.h"

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/PropertyList.h"

#include "Fixtures.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace platform;

namespace {

namespace fs = std::filesystem;

class PropertyListFiles : public ::testing::Test {
protected:
    // Must stay ahead of mFolder, which is initialised from its path.
    TemporaryFolder mTemporary{"plistfile-test"};
    fs::path mFolder = mTemporary.Path();
};

TEST_F(PropertyListFiles, EachWayOfNamingTheFileReadsTheSameList) {
    auto list = Array::create({String::fromUtf8("a"), String::fromUtf8("b")});
    ASSERT_EQ(writePropertyListFile((mFolder / "list.plist").string(), *list), 0);

    // No folder "sub" exists, so the path has to be shortened as text; leaving the ".." to the
    // file system would fail.
    PropertyListFile byUrl(Url::fromPath((mFolder / "sub/../list.plist").string()));
    EXPECT_EQ(byUrl.GetURL()->path(), (mFolder / "list.plist").string());
    PropertyListFile byFolder(Url::fromPath(mFolder.string(), true),
                              *String::fromUtf8("list.plist"));
    // Held in an optional so that it can be constructed while HOME is changed and still be used
    // after the block has ended.
    std::optional<PropertyListFile> byHomeFile;
    {
        const ScopedEnvironment home("HOME", mTemporary.Path());
        // The leading slash does not make this an absolute path; it is joined to HOME.
        byHomeFile.emplace("/list.plist");
    }
    PropertyListFile& byHome = *byHomeFile;

    for (const PropertyListFile* file : {&byUrl, &byFolder, &byHome}) {
        EXPECT_TRUE(file->IsAddressed());
        EXPECT_EQ(file->GetLastStatus(), 0);
        ASSERT_NE(file->GetPropertyList(), nullptr);
        EXPECT_TRUE(file->GetPropertyList()->equals(*list));
    }
}

TEST_F(PropertyListFiles, UnreadableAndMalformedFilesGiveNoList) {
    PropertyListFile missing(Url::fromPath((mFolder / "missing.plist").string()));
    EXPECT_TRUE(missing.IsAddressed());
    EXPECT_EQ(missing.GetPropertyList(), nullptr);
    EXPECT_EQ(missing.GetLastStatus(), ENOENT);

    std::ofstream(mFolder / "broken.plist") << "<plist><array><string>open";
    PropertyListFile broken(Url::fromPath((mFolder / "broken.plist").string()));
    EXPECT_EQ(broken.GetPropertyList(), nullptr);
    // The status covers reading the file, not understanding it, so it stays 0 for malformed
    // content. A caller has to test the list for null.
    EXPECT_EQ(broken.GetLastStatus(), 0);
    // Answers true for the broken file as well, so this result does not promise a list either.
    EXPECT_TRUE(broken.CreatePropertyListFromFile(broken.GetURL()));

    // A file name holding a slash names no file in the folder.
    PropertyListFile badName(Url::fromPath(mFolder.string(), true), *String::fromUtf8("a/b"));
    EXPECT_FALSE(badName.IsAddressed());
    // Without an address there is nowhere to write, and Save answers false.
    EXPECT_FALSE(badName.Save(*Array::create()));
}

TEST_F(PropertyListFiles, SaveReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    // Neither "deeper" nor "still" exists yet, so the first Save has to make both.
    fs::path path = mFolder / "deeper/still/list.plist";
    PropertyListFile file(Url::fromPath(path.string()));
    ASSERT_TRUE(file.Save(*Array::create({String::fromUtf8("first")})));
    ASSERT_TRUE(file.Save(*Array::create({String::fromUtf8("second")})));
    EXPECT_EQ(file.GetLastStatus(), 0);

    auto read = as<Array>(readPropertyListFile(path.string()));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->count(), 1u);
    EXPECT_EQ(read->get<String>(0)->utf8(), "second");
    // One entry means just the list itself; a temporary file left over from either save would make
    // it two.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()),
              1);
}

TEST(PrinterListFile, ValidOnlyWithTheAcceptedNamesArray) {
    // The names count is read for valid cases alone. A file without the array and a folder that
    // does not exist must give the same answer: not valid, and a null array.
    struct Case {
        const char* folder;
        bool valid;
        size_t names;
    };
    const Case cases[] = {
        {"printer-list-accepts-two", true, 2},
        {"printer-list-without-pcfilename", false, 0},
        {"no-such-folder", false, 0},
    };
    for (const auto& c : cases) {
        PrinterListFile list(Url::fromPath(FixturePath(c.folder), true));
        EXPECT_EQ(list.IsValid(), c.valid) << c.folder;
        if (c.valid) {
            // An ASSERT, because the next lines dereference the array.
            ASSERT_NE(list.GetAcceptedNames(), nullptr);
            EXPECT_EQ(list.GetAcceptedNames()->count(), c.names);
            EXPECT_EQ(list.GetAcceptedNames()->get<String>(0)->utf8(), "KZOSAMPL.PPD");
        } else {
            EXPECT_EQ(list.GetAcceptedNames(), nullptr) << c.folder;
        }
    }
}

} // namespace
