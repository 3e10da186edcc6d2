/*
 * Checks the test that decides whether a PPD belongs to a printer, by looking for accepted names
 * inside the value of *PCFileName. Each test writes a small PPD into a temporary folder and asks
 * at one of three levels: an open file object, a path or file URL, or a whole document. The levels
 * should agree: a listed name found in the value accepts the file, an unreadable file is refused,
 * and a null name list switches the test off.
 */
#include "PPDX/PPDX.h"

#include "TestDocument.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"
#include "storage/PPDFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the platform array that the checks take as a plain pointer. Callers keep the returned
// reference in a local for as long as they pass its get().
platform::ArrayRef names(std::vector<std::u16string> texts) {
    std::vector<platform::ValueRef> values;
    for (auto& text : texts) {
        values.push_back(platform::String::create(std::move(text)));
    }
    return platform::Array::create(std::move(values));
}

const std::string kHeader = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n";

// One row of the table below. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits or underscores.
struct NameCase {
    const char* name;
    std::string ppd;
    std::vector<std::u16string> accepted;
    bool accepts;
};

class ValidateAgainstPCFilenameTest : public testing::TestWithParam<NameCase> {};

// Runs the check on a file object that nobody has opened yet, so the check has to open the file
// itself.
TEST_P(ValidateAgainstPCFilenameTest, LooksForANameInTheFirst32BytesOfTheValue) {
    const NameCase& c = GetParam();
    TemporaryFolder folder;
    PPDFile file(FileLocation::FromPath(folder.Write("check.ppd", c.ppd)));
    auto accepted = names(c.accepted);
    EXPECT_EQ(PPDX::ValidateAgainstPCFilename(accepted.get(), &file), c.accepts);
    // Asked after accepted and refused rows alike, so an early return that leaves the file open
    // shows up here.
    EXPECT_FALSE(file.dataForkOpen()) << "the file is closed again";
}

// The value window of this line is its opening quote and the 31 bytes after it,
// up to and including "01234".
const std::string kLongValue = "*PCFileName: \"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234KZO.PPD\"\n";

// A name matches anywhere inside the window, by exact case. With kLongValue the quote, 26 letters
// and 01234 fill 32 bytes: Z01234 ends on the last one and matches, while 1234K needs a 33rd and
// fails. The window starts at the value, not at the colon, so leading blanks use up none of it. In
// the row about 4096 bytes, 40 header bytes and a 4104-byte comment line put the keyword at offset
// 4144, too late to be found.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidateAgainstPCFilenameTest,
    testing::Values(
        NameCase{"ExactName", kHeader + "*PCFileName: \"KZOC5500.PPD\"\n", {u"KZOC5500.PPD"}, true},
        NameCase{"NameContainedInALongerValue",
                 kHeader + "*PCFileName: \"KZOC5500.PPD\"\n",
                 {u"C5500"},
                 true},
        NameCase{"SecondNameMatches",
                 kHeader + "*PCFileName: \"KZOC5500.PPD\"\n",
                 {u"OTHER", u"KZOC55"},
                 true},
        NameCase{
            "NoNameMatches", kHeader + "*PCFileName: \"KZOC5500.PPD\"\n", {u"KZOC6600"}, false},
        NameCase{"CaseMatters", kHeader + "*PCFileName: \"KZOC5500.PPD\"\n", {u"kzoc5500"}, false},
        NameCase{"EmptyListAcceptsNothing", kHeader + "*PCFileName: \"KZOC5500.PPD\"\n", {}, false},
        NameCase{"LastByteOfTheWindow", kHeader + kLongValue, {u"Z01234"}, true},
        NameCase{"NameReachingBeyondTheWindow", kHeader + kLongValue, {u"1234K"}, false},
        NameCase{"NameWhollyBeyondTheWindow", kHeader + kLongValue, {u"KZO.PPD"}, false},
        NameCase{"BlanksBeforeTheValueAreSkipped",
                 kHeader + "*PCFileName:\t                                   \"KZOC5500.PPD\"\n",
                 {u"KZOC5500"},
                 true},
        NameCase{"NoPCFileName", kHeader + "*ModelName: \"KZOC5500\"\n", {u"KZOC5500"}, false},
        NameCase{"PCFileNameAfterTheFirst4096Bytes",
                 kHeader + "*% " + std::string(4100, 'x') + "\n*PCFileName: \"KZOC5500.PPD\"\n",
                 {u"KZOC5500"},
                 false},
        NameCase{"ValueCutByTheEndOfTheFile", "*PCFileName: \"KZOC55", {u"KZOC55"}, true},
        NameCase{"NameWithoutMacRomanFormIsSkipped",
                 kHeader + "*PCFileName: \"KZOC5500.PPD\"\n",
                 {u"\u65E5\u672C", u"KZOC5500"},
                 true},
        NameCase{
            "EmptyNameMatchesNothing", kHeader + "*PCFileName: \"KZOC5500.PPD\"\n", {u""}, false}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

TEST(ValidateAgainstPCFilename, FileThatCannotBeReadIsNotAccepted) {
    TemporaryFolder folder;
    auto accepted = names({u"KZOC5500"});
    // The folder exists but the file was not written, so opening fails. That has to give the same
    // plain false as a null file.
    PPDFile missing(FileLocation::FromPath(folder.Path() + "/missing.ppd"));
    EXPECT_FALSE(PPDX::ValidateAgainstPCFilename(accepted.get(), &missing));
    EXPECT_FALSE(PPDX::ValidateAgainstPCFilename(accepted.get(), nullptr));
}

// A null list means no test, so even a path that leads nowhere passes. An empty list is different:
// ValidateAgainstPCFilename accepts nothing with it.
TEST(ValidateFileName, WithoutNamesEveryLocationPasses) {
    EXPECT_TRUE(PPDX::ValidateFileName("/no/such/file.ppd", nullptr));
}

TEST(ValidateFileName, ReadsThePathOrFileUrlGiven) {
    TemporaryFolder folder;
    // A URL cannot hold the blank in this file name as it stands, so the URL has to be turned back
    // into a path before the file can be opened.
    std::string path = folder.Write("My Printer.ppd", kHeader + "*PCFileName: \"KZOC5500.PPD\"\n");
    auto accepted = names({u"KZOC5500"});
    auto refused = names({u"KZOC6600"});
    std::string url = platform::Url::fromPath(path)->string();
    // Searching backwards from position 0 tests for a prefix. Without it the URL checks below
    // might just repeat the path check.
    ASSERT_EQ(url.rfind("file://", 0), 0u);

    EXPECT_TRUE(PPDX::ValidateFileName(path, accepted.get()));
    EXPECT_TRUE(PPDX::ValidateFileName(url, accepted.get()));
    EXPECT_FALSE(PPDX::ValidateFileName(url, refused.get()));
    EXPECT_FALSE(PPDX::ValidateFileName(folder.Path() + "/missing.ppd", accepted.get()));

    PPDFile file(FileLocation::FromPath(path));
    // The text is no usable path, so true can come only from the file object.
    EXPECT_TRUE(PPDX::ValidateFileName("ignored when a file is given", accepted.get(), &file));
}

TEST(IsValidPrinterName, DocumentChecksItsFileAgainstTheNamesItWasGiven) {
    TemporaryFolder folder;
    // The file's own name contains neither accepted nor refused text, so the answers below depend
    // on what is in the file.
    std::string path = folder.Write("kzo.ppd", kHeader + "*PCFileName: \"KZOC5500.PPD\"\n");
    auto accepted = names({u"KZOC5500"});
    auto refused = names({u"KZOC6600"});

    EXPECT_TRUE(TestDocument(path, accepted.get()).IsValidPrinterName());
    EXPECT_FALSE(TestDocument(path, refused.get()).IsValidPrinterName());
    EXPECT_TRUE(TestDocument(path).IsValidPrinterName()) << "no names, no test";
    EXPECT_FALSE(TestDocument("", accepted.get()).IsValidPrinterName()) << "no file";
    EXPECT_FALSE(TestDocument(folder.Path() + "/missing.ppd", accepted.get()).IsValidPrinterName());
}

} // namespace
