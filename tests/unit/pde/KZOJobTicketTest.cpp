/*
 * Follows a job's PostScript blocks from collection to the file that carries them. Add appends a
 * site number and its bytes to a pair list, Save writes that list as a property list in /tmp and
 * records the path in the print settings under the job's key, and ReadPostScriptDataFile or the
 * kzojob tool reads it back. The tests hold the file and the recorded path together: a save with
 * nothing new leaves both alone, and a path that cannot be recorded leaves no file. The last test
 * runs kzojob on files it must refuse.
 */
#include "pde/KZOJobTicket.h"
#include "pde/PostScriptDataFile.h"

#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"

#include "platform/foundation/Data.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/PropertyList.h"
#include "platform/printing/PrintStatus.h"

#include "DataFilesInTmp.h"
#include "TemporaryFolder.h"
#include "ToolRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

namespace fs = std::filesystem;

// The key serves twice: the print settings keep the file's path under it, and the session may
// already hold a pair list under it.
const StringRef kKey = String::fromUtf8("KZO.PSData.com.example.test");
const StringRef kClient = String::fromUtf8("com.example.client");

// Tests run in parallel and share /tmp, so each removes only the data files
// its own tickets wrote.
class KZOJobTicketTest : public ::testing::Test {
protected:
    void SetUp() override { mSession.setTicket(kPMPrintSettingsTicket, mSettings); }
    void TearDown() override {
        for (const auto& path : mMade) {
            fs::remove(path);
        }
    }
    // Remembers the file the job's last save wrote, for removal.
    void track(const KZOJobTicket& job) {
        // The path is empty when nothing was saved or the save failed, and then there is nothing
        // to remove.
        if (!job.GetDataFilePath().empty()) {
            mMade.push_back(job.GetDataFilePath());
        }
    }

    PrintSession mSession;
    TicketRef mSettings = Ticket::create(std::string(kPrintSettingsTicketKind));
    std::vector<std::string> mMade;
};

// The command goes through a shell, so the path is quoted to arrive as one argument.
ToolRun runKzojob(const std::string& command, const std::string& path) {
    return RunCapturing(ToolCommand("kzojob") + " " + command + " " + ShellQuoted(path));
}

// Each byte as the character of the same code point, as kzojob writes data.
std::string asLatin1Text(const std::string& bytes) {
    std::string text;
    for (unsigned char byte : bytes) {
        // Bytes below 0x80 are the same in UTF-8. The others take two bytes: 0xE9 becomes 0xC0 | 3
        // = 0xC3 and 0x80 | 0x29 = 0xA9.
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

// Compares one save from four sides: the item in the ticket, the file's name and mode, the raw
// property list, and kzojob's output.
TEST_F(KZOJobTicketTest, TwoAddsMakeAFourElementFileThatKzojobDecodesByteForByte) {
    PrintSettingsTicket settings(&mSession);
    KZOJobTicket job(&settings, kKey);
    ASSERT_TRUE(job.IsValid());
    EXPECT_TRUE(job.OwnsPairList());

    std::string feature =
        "%%BeginFeature: *KZDuplex DuplexTumble\n<</Duplex true>> setpagedevice\n";
    // All 256 values, so a stop at the zero byte or a pass through a text encoding on the way
    // would show.
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte.push_back(static_cast<char>(byte));
    }
    ASSERT_TRUE(job.Add(kPSSiteFeatureCode, feature.data(), feature.size()));
    ASSERT_TRUE(job.Add(kPSSiteSuppressedOptions, everyByte.data(), everyByte.size()));
    // GetCount counts pairs, while the list in the file has two elements for each, so 2 here
    // matches the 4 below.
    EXPECT_EQ(job.GetCount(), 2);
    ASSERT_TRUE(job.Save(kClient)) << job.GetLastStatus();
    track(job);

    StringRef recorded;
    ASSERT_EQ(mSettings->getString(kKey->utf8(), recorded), 0);
    const std::string path = recorded->utf8();
    EXPECT_EQ(path, job.GetDataFilePath());
    EXPECT_TRUE(std::regex_match(
        path, std::regex("/tmp/Tandel\\.temp[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                         "[0-9A-F]{12}")))
        << path;
    const Ticket::Item* item = nullptr;
    ASSERT_EQ(mSettings->getItem(kKey->utf8(), &item), 0);
    EXPECT_EQ(item->client, kClient->utf8());

    struct stat info {};
    // lstat does not follow a symbolic link, so the check is on what stands at the path itself.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    // The mask keeps the set-ID and sticky bits as well as the permissions; only the owner's read
    // and write may be set.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // Sites stand at even indexes and their data at the odd index that follows, in the order of
    // the Add calls.
    auto list = as<Array>(readPropertyListFile(path));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4u);
    EXPECT_EQ(list->get<Number>(0)->int64(), kPSSiteFeatureCode);
    EXPECT_EQ(list->get<Data>(1)->toString(), feature);
    EXPECT_EQ(list->get<Number>(2)->int64(), kPSSiteSuppressedOptions);
    EXPECT_EQ(list->get<Data>(3)->toString(), everyByte);

    ToolRun run = runKzojob("show", path);
    ASSERT_EQ(run.status, 0) << run.err;
    auto shown = nlohmann::json::parse(run.out);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]["site"], kPSSiteFeatureCode);
    EXPECT_EQ(shown[0]["data"], feature);
    EXPECT_EQ(shown[1]["site"], kPSSiteSuppressedOptions);
    EXPECT_EQ(shown[1]["data"].get<std::string>(), asLatin1Text(everyByte));
}

// An Add of zero bytes succeeds without adding a pair. Save then has nothing to write and also
// succeeds, and the path recorded earlier must survive it.
TEST_F(KZOJobTicketTest, SaveAfterAddingNothingWritesNoFileAndChangesNoItem) {
    mSettings->setString(kClient->utf8(), kKey->utf8(), String::fromUtf8("/tmp/earlier"));
    PrintSettingsTicket settings(&mSession);
    KZOJobTicket job(&settings, kKey);
    EXPECT_TRUE(job.Add(kPSSiteFeatureCode, "ignored", 0));
    EXPECT_EQ(job.GetCount(), 0);
    EXPECT_EQ(job.GetPairList()->count(), 0u);
    EXPECT_TRUE(job.Save(kClient));
    track(job);
    EXPECT_TRUE(job.GetDataFilePath().empty());
    StringRef recorded;
    ASSERT_EQ(mSettings->getString(kKey->utf8(), recorded), 0);
    EXPECT_EQ(recorded->utf8(), "/tmp/earlier");
}

TEST_F(KZOJobTicketTest, SecondSaveWithoutNewAddsWritesNothingMore) {
    PrintSettingsTicket settings(&mSession);
    KZOJobTicket job(&settings, kKey);
    // 18 is the length of the comment without a terminating zero; Add takes the length from its
    // caller.
    ASSERT_TRUE(job.Add(kPSSiteHeaderComments, "%%MacCoreNUp: true", 18));
    // A save without a client fails but keeps the block pending, so the next save still writes it.
    EXPECT_FALSE(job.Save(nullptr));
    ASSERT_TRUE(job.Save(kClient));
    track(job);
    const std::string first = job.GetDataFilePath();
    EXPECT_FALSE(job.IsUnsaved());
    // Nothing was added since the last save, so this one succeeds without a new file, and the path
    // in the ticket stays good.
    EXPECT_TRUE(job.Save(kClient));
    EXPECT_EQ(job.GetDataFilePath(), first);
    StringRef recorded;
    ASSERT_EQ(mSettings->getString(kKey->utf8(), recorded), 0);
    EXPECT_EQ(recorded->utf8(), first);
}

// A pair list already in the session under the key is used in place of a new one. It has to be
// there before the job is made.
TEST_F(KZOJobTicketTest, ExistingPairListInTheSessionIsAppendedToNotOwned) {
    auto shared = MutableArray::create();
    shared->append(Number::createInt32(kPSSiteMailbox));
    shared->append(Data::create(std::string_view("box 7")));
    mSession.setArray(kKey->utf8(), shared);

    PrintSettingsTicket settings(&mSession);
    KZOJobTicket job(&settings, kKey);
    ASSERT_TRUE(job.IsValid());
    EXPECT_FALSE(job.OwnsPairList());
    ASSERT_TRUE(job.Add(kPSSiteJobNote, "%KZONote", 8));
    // Two elements were there and Add brought two more, which shows that the job writes into the
    // session's own array and not into a copy.
    EXPECT_EQ(shared->count(), 4u);
    ASSERT_TRUE(job.Save(kClient));
    track(job);

    std::vector<PostScriptDataBlock> blocks;
    std::string error;
    ASSERT_TRUE(ReadPostScriptDataFile(job.GetDataFilePath(), blocks, error)) << error;
    // Save writes the whole list, so the block that was there before the job comes first in the
    // file.
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].site, kPSSiteMailbox);
    EXPECT_EQ(blocks[0].bytes, "box 7");
    EXPECT_EQ(blocks[1].site, kPSSiteJobNote);
    EXPECT_EQ(blocks[1].bytes, "%KZONote");
}

// The data files in /tmp now with a block that holds mark.
std::set<std::string> DataFilesHolding(const std::string& mark) {
    std::set<std::string> found;
    for (const std::string& path : DataFilesInTmp()) {
        std::vector<PostScriptDataBlock> blocks;
        std::string error;
        // Files of tests running in parallel can vanish between the listing and the read. One that
        // cannot be read is passed over, not counted as a failure.
        if (!ReadPostScriptDataFile(path, blocks, error))
            continue;
        for (const PostScriptDataBlock& block : blocks)
            if (block.bytes.find(mark) != std::string::npos)
                found.insert(path);
    }
    return found;
}

// Save has to take back its file when the ticket refuses the path, because no one could find the
// file afterwards.
TEST_F(KZOJobTicketTest, FailedRecordLeavesThePreviousItemInPlace) {
    // The last argument locks the item, which is what makes Save fail with kPrintItemLocked.
    mSettings->setString("host", kKey->utf8(), String::fromUtf8("/tmp/earlier"), true);
    PrintSettingsTicket settings(&mSession);
    KZOJobTicket job(&settings, kKey);
    // The process number keeps this block apart from those of other test processes that share
    // /tmp.
    const std::string mark = "% unrecorded " + std::to_string(::getpid()) + "\n";
    ASSERT_TRUE(job.Add(kPSSiteFeatureCode, mark.data(), mark.size()));
    EXPECT_FALSE(job.Save(kClient));
    track(job);
    EXPECT_EQ(job.GetLastStatus(), kPrintItemLocked);
    StringRef recorded;
    mSettings->getString(kKey->utf8(), recorded);
    EXPECT_EQ(recorded->utf8(), "/tmp/earlier");
    EXPECT_TRUE(job.GetDataFilePath().empty());
    EXPECT_TRUE(DataFilesHolding(mark).empty()) << "a data file no ticket names is not left behind";
}

TEST_F(KZOJobTicketTest, ControlPostScriptOnEitherSideOfTheLocalBufferAddsWholePairs) {
    PrintSettingsTicket settings(&mSession);
    KZOJobTicket job(&settings, kKey);
    struct Case {
        std::size_t size;
    };
    // The sizes lie just below, at and just above 1024, with the smallest possible block and one
    // far larger on either side.
    const Case cases[] = {{1}, {1023}, {1024}, {1025}, {70000}};
    for (const auto& c : cases) {
        // Distinct first and last bytes show the block is whole, not cut or padded.
        std::string code(c.size, 'x');
        // For size 1 both assignments hit the same character, and the code is just ">".
        code.front() = '<';
        code.back() = '>';
        PPDXSpecialOption control("*KZSpecial", nullptr, {}, "value", code, true);
        // The list grows over the cases, so each new pair is found from the count before it: the
        // site at that index, the data one further.
        const std::size_t before = job.GetPairList()->count();
        ASSERT_TRUE(job.Add(kPSSiteFeatureCode, &control)) << c.size;
        ASSERT_EQ(job.GetPairList()->count(), before + 2) << c.size;
        EXPECT_EQ(job.GetPairList()->get<Number>(before)->int64(), kPSSiteFeatureCode) << c.size;
        EXPECT_EQ(job.GetPairList()->get<Data>(before + 1)->toString(), code) << c.size;
    }

    // A control without PostScript is no error and adds nothing, unlike the null control below,
    // which makes Add return false.
    PPDXSpecialOption silent("*KZSilent", nullptr, {}, "value", "", true);
    const std::size_t before = job.GetPairList()->count();
    EXPECT_TRUE(job.Add(kPSSiteFeatureCode, &silent));
    EXPECT_EQ(job.GetPairList()->count(), before);
    EXPECT_FALSE(job.Add(kPSSiteFeatureCode, static_cast<PPDXControl*>(nullptr)));
}

// A job that lacks its ticket or its key refuses every Add, so no caller can collect blocks that
// could never be recorded.
TEST_F(KZOJobTicketTest, WithoutTicketOrKeyNothingIsCollected) {
    KZOJobTicket noTicket(nullptr, kKey);
    EXPECT_FALSE(noTicket.IsValid());
    EXPECT_FALSE(noTicket.Add(kPSSiteFeatureCode, "x", 1));
    EXPECT_FALSE(noTicket.Save(kClient));

    PrintSettingsTicket settings(&mSession);
    KZOJobTicket noKey(&settings, nullptr);
    EXPECT_FALSE(noKey.IsValid());
    EXPECT_FALSE(noKey.Add(kPSSiteFeatureCode, "x", 1));
    EXPECT_EQ(noKey.GetLastStatus(), KZOJobTicket::kCannotMake);
}

TEST_F(KZOJobTicketTest, CopiesComeFromThePrintSettings) {
    PrintSettingsTicket settings(&mSession);
    KZOJobTicket job(&settings, kKey);
    // 0 also stands for a missing item, so it is the status that tells whether the settings hold a
    // number of copies.
    EXPECT_EQ(job.GetCopies(), 0);
    EXPECT_EQ(job.GetLastStatus(), kPrintItemNotFound);
    mSettings->setInt32("host", KZOJobTicket::kCopiesKey, 3);
    EXPECT_EQ(job.GetCopies(), 3);
    EXPECT_EQ(job.GetLastStatus(), 0);
}

// An unreadable file and one with the wrong content both end with status 2; the error text tells
// them apart, and nothing goes to standard output for bad content.
TEST(Kzojob, FilesThatAreNotPostScriptDataAreRefusedWithStatusTwo) {
    TemporaryFolder temporary("kzojob-test");
    const fs::path folder = temporary.Path();
    struct Case {
        const char* name;
        ValueRef plist; // null: write text instead
        const char* text;
    };
    // Each file breaks one rule of the format: not a property list, not an array, a site without
    // data, data before its site, and a site number of 70000, which is refused although number and
    // data stand in the right order.
    const Case cases[] = {
        {"text.plist", nullptr, "%!PS-Adobe-3.0\n"},
        {"dictionary.plist", Dictionary::create(), nullptr},
        {"odd.plist", Array::create({Number::createInt32(kPSSiteFeatureCode)}), nullptr},
        {"swapped.plist",
         Array::create(
             {Data::create(std::string_view("x")), Number::createInt32(kPSSiteFeatureCode)}),
         nullptr},
        {"wide-site.plist",
         Array::create({Number::createInt32(70000), Data::create(std::string_view("x"))}), nullptr},
    };
    for (const auto& c : cases) {
        fs::path path = folder / c.name;
        if (c.plist) {
            ASSERT_EQ(writePropertyListFile(path.string(), *c.plist), 0);
        } else {
            std::ofstream(path) << c.text;
        }
        ToolRun run = runKzojob("show", path.string());
        EXPECT_EQ(run.status, 2) << c.name;
        EXPECT_NE(run.err.find("not a PostScript data file"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << c.name;
    }
    ToolRun missing = runKzojob("show", (folder / "missing").string());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

} // namespace
