/*
 * Pins down how lines of the icon lookup file become entries that map a keyword and an option to a
 * picture path. Single lines go through ParseLine, whole texts through ParseText, and files
 * through ParseFile, with GetIconPath as the way to read the result back. A malformed line is
 * skipped without stopping the lines after it. The last test covers the table shared by the
 * process, which depends on an initialized PDEBundle and keeps its first successful read.
 */
#include "ui/IconTable.h"

#include "Fixtures.h"
#include "TemporaryFolder.h"

#include "pde/PDEBundle.h"
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Folds the optional entry into one string, so a table row can state either outcome in the same
// column. An empty option shows as two bars in a row, as in {KZSort||icons/sort.png}.
std::string Describe(const std::optional<IconEntry>& entry) {
    return entry ? "{" + entry->keyword + "|" + entry->option + "|" + entry->path + "}" : "skipped";
}

struct LineCase {
    const char* name;
    std::string line;
    std::string expected;
};

// LineCase::name becomes the test's suffix through the lambda at the end of the list, so names
// must be unique and hold only letters, digits and the like.
class IconLookupLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(IconLookupLineTest, GivesItsEntryOrIsSkipped) {
    EXPECT_EQ(Describe(IconTable::ParseLine(GetParam().line)), GetParam().expected);
}

// The size rows sit on both sides of each limit. For the picture, "icons/" (6) + 117 + ".png" (4)
// makes 127 bytes and is taken, while 118 makes 128 and is skipped. Keywords pass at 63 bytes and
// fail at 64. The NulByte row gives its length, 34, because a plain literal would stop at the NUL
// and leave a valid line ending in .png.
INSTANTIATE_TEST_SUITE_P(
    Lines, IconLookupLineTest,
    testing::Values(
        LineCase{"FourFields", "Off,KZDuplex,None,icons/duplex-none.png",
                 "{KZDuplex|None|icons/duplex-none.png}"},
        LineCase{"ThreeFieldsWithIconsInTheThird", "Any,KZSort,icons/sort.png",
                 "{KZSort||icons/sort.png}"},
        // The picture must end the line: another field after it is a malformed line.
        LineCase{"PathThatDoesNotEndTheLine", "Off,KZDuplex,None,icons/duplex-none.png,extra",
                 "skipped"},
        LineCase{"ThreeFieldsPathThatDoesNotEndTheLine", "Any,KZSort,icons/sort.png,extra",
                 "skipped"},
        // Only a line end is taken off the picture.
        LineCase{"CarriageReturnBeforeTheLineFeed", "Off,KZDuplex,None,icons/duplex-none.png\r",
                 "{KZDuplex|None|icons/duplex-none.png}"},
        LineCase{"LastCharacterIsKept", "On,KZOrientation,True,icons/rotated.png",
                 "{KZOrientation|True|icons/rotated.png}"},
        LineCase{"RunOfCommasSeparatesLikeOne", "Off,,KZDuplex,,,None,icons/duplex-none.png",
                 "{KZDuplex|None|icons/duplex-none.png}"},
        // An empty field is no field: the keyword is read as the label.
        LineCase{"LeadingCommaShiftsTheFields", ",KZDuplex,None,icons/duplex-none.png",
                 "{None||icons/duplex-none.png}"},
        LineCase{"TrailingCommaIsOnlyASeparator", "Off,KZDuplex,None,icons/duplex-none.png,",
                 "{KZDuplex|None|icons/duplex-none.png}"},
        LineCase{"TwoFields", "Off,KZDuplex", "skipped"},
        LineCase{"OptionWithoutPicture", "Off,KZDuplex,None", "skipped"},
        LineCase{"Empty", "", "skipped"},
        LineCase{"HeaderLine", "name,keyword,option,picture", "skipped"},
        LineCase{"PictureWithoutPng", "Off,KZDuplex,None,icons/duplex-none.gif", "skipped"},
        LineCase{"PictureClimbingOut", "Off,KZDuplex,None,icons/../../secret.png", "skipped"},
        LineCase{"AbsolutePicture", "Off,KZDuplex,None,/etc/icons/duplex.png", "skipped"},
        LineCase{"NulByte", std::string("Off,KZDuplex,None,icons/a.png\0.txt", 34), "skipped"},
        LineCase{"KeywordOf63Bytes", "x," + std::string(63, 'K') + ",None,icons/a.png",
                 "{" + std::string(63, 'K') + "|None|icons/a.png}"},
        LineCase{"KeywordOf64Bytes", "x," + std::string(64, 'K') + ",None,icons/a.png", "skipped"},
        LineCase{"OptionOf64Bytes", "x,KZDuplex," + std::string(64, 'o') + ",icons/a.png",
                 "skipped"},
        LineCase{"PictureOf127Bytes", "x,KZDuplex,None,icons/" + std::string(117, 'p') + ".png",
                 "{KZDuplex|None|icons/" + std::string(117, 'p') + ".png}"},
        LineCase{"PictureOf128Bytes", "x,KZDuplex,None,icons/" + std::string(118, 'p') + ".png",
                 "skipped"}),
    [](const testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(IconTableTest, ReadsEveryLineOfAFileWhateverItsLineEnds) {
    IconTable table;
    table.ParseText("name,keyword,option,picture\r\n"
                    "Off,KZDuplex,None,icons/duplex-none.png\r\n"
                    "Long,KZDuplex,DuplexNoTumble,icons/duplex-long.png\n"
                    "On,KZOrientation,True,icons/rotated.png");
    // Four lines give three entries: the header is skipped as malformed, and the last line counts
    // although it has no line end.
    ASSERT_EQ(table.Entries().size(), 3u);
    EXPECT_EQ(table.GetIconPath("KZDuplex", "None"), "icons/duplex-none.png");
    EXPECT_EQ(table.GetIconPath("KZDuplex", "DuplexNoTumble"), "icons/duplex-long.png");
    EXPECT_EQ(table.GetIconPath("KZOrientation", "True"), "icons/rotated.png");
    EXPECT_EQ(table.GetIconPath("KZOrientation", "False"), "");
    // Lookup is exact: the keyword with a leading asterisk is not the one stored.
    EXPECT_EQ(table.GetIconPath("*KZDuplex", "None"), "");
}

TEST(IconTableTest, ALineOverTheLimitIsSkippedWholeAndTheNextOneRead) {
    const std::string record = ",KZDuplex,None,icons/duplex-none.png";
    // The label is padded so that the line is exactly at the limit. The record takes 36 bytes, so
    // the label gets kMaxLineLength - 36.
    const std::string fits = std::string(IconTable::kMaxLineLength - record.size(), 'l') + record;
    ASSERT_EQ(fits.size(), IconTable::kMaxLineLength);
    // A line whose bytes past the limit would read as a record of their own.
    const std::string over =
        std::string(IconTable::kMaxLineLength, 'l') + ",KZSort,Sort,icons/sort.png";
    IconTable table;
    table.ParseText(fits + "\n" + over + "\n" + "G,KZSort,Group,icons/group.png\n");
    // The count is what catches a reader that splits at the limit. The tail
    // ",KZSort,Sort,icons/sort.png" starts with a comma, which adds no field, so it would become
    // an entry with keyword Sort and no option.
    ASSERT_EQ(table.Entries().size(), 2u);
    EXPECT_EQ(table.GetIconPath("KZDuplex", "None"), "icons/duplex-none.png");
    EXPECT_EQ(table.GetIconPath("KZSort", "Sort"), "");
    EXPECT_EQ(table.GetIconPath("KZSort", "Group"), "icons/group.png");
}

TEST(IconTableTest, KeepsTheFirst999EntriesAndAnswersTheFirstMatch) {
    std::string text;
    for (int i = 0; i < 1005; ++i)
        text += "n,KZ" + std::to_string(i) + ",On,icons/" + std::to_string(i) + ".png\n";
    text += "n,KZ0,On,icons/second.png\n";
    IconTable table;
    table.ParseText(text);
    // Numbering starts at 0, so the 999 entries kept are KZ0 to KZ998, and KZ999 is the first one
    // dropped. Lines past the cap are ignored quietly.
    EXPECT_EQ(table.Entries().size(), IconTable::kMaxEntries);
    EXPECT_EQ(table.GetIconPath("KZ998", "On"), "icons/998.png");
    EXPECT_EQ(table.GetIconPath("KZ999", "On"), "");
    EXPECT_EQ(table.GetIconPath("KZ0", "On"), "icons/0.png");
}

TEST(IconTableTest, AFileThatCannotBeOpenedLeavesTheTableEmpty) {
    TemporaryFolder folder("kzo-icon-table");
    IconTable table;
    EXPECT_FALSE(table.ParseFile(folder.File("lookup.csv")));
    EXPECT_TRUE(table.Empty());
    // The failed attempt leaves the table fit for use: the same object reads the file once it
    // exists.
    EXPECT_TRUE(table.ParseFile(folder.Write("lookup.csv", "Off,KZDuplex,None,icons/a.png")));
    EXPECT_EQ(table.GetIconPath("KZDuplex", "None"), "icons/a.png");
}

// The process-wide table is read once from the plug-in bundle's lookup file.
TEST(SharedIconTableTest, IsReadOnceFromTheBundlesLookupFile) {
    TemporaryFolder folder("kzo-icon-bundle");
    const std::string bundle = folder.Path() + "/KZOPDE.plugin";
    // The fixture is copied because the test writes a lookup file into the bundle.
    std::filesystem::copy(FixturePath("bundle-with-strings"), bundle,
                          std::filesystem::copy_options::recursive);
    // This has to come before the first ParseIconLookupFile(), which looks in the current bundle.
    // The shared table must also still be empty here, so nothing earlier in the same process may
    // have filled it.
    PDEBundle::InitBundle(platform::Bundle::open(bundle));
    ASSERT_TRUE(PDEBundle::IsInitialized());
    const std::string lookup = bundle + "/Contents/Resources/icons/lookup.csv";

    ParseIconLookupFile(); // no file yet: nothing, tried again later
    EXPECT_TRUE(IconTable::Shared().Empty());
    std::filesystem::create_directories(bundle + "/Contents/Resources/icons");
    {
        // The inner block closes the stream, so the line is on disk before the file is read.
        std::ofstream out(lookup);
        out << "Off,KZDuplex,None,icons/a.png\n";
    }
    ParseIconLookupFile();
    EXPECT_EQ(GetIconPath("KZDuplex", "None"), "icons/a.png");
    {
        // The file now names b.png, but the shared table already has an entry, so the next call
        // must not read it again and a.png stays the answer.
        std::ofstream out(lookup);
        out << "Off,KZDuplex,None,icons/b.png\n";
    }
    ParseIconLookupFile();
    EXPECT_EQ(GetIconPath("KZDuplex", "None"), "icons/a.png");
    // Null arguments are allowed and give an empty path.
    EXPECT_EQ(GetIconPath(nullptr, nullptr), "");
    // The bundle is let go while its folder still exists, as the folder goes at the end of the
    // test.
    PDEBundle::InitBundle(nullptr);
}

} // namespace
