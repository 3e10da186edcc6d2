/*
 * Tests the document around the PPD: reading header keywords, the first-line version test,
 * validity, reference counting and turning a location into a path. A document becomes valid when
 * TestPPDFile passes and stays so until a fatal error is added. The header tests follow the start
 * of a parse, in which the first token is read from the stream and then handed to TestPPDFile
 * together with that same stream. Keywords are tested apart from this, by feeding header lines
 * straight to a document.
 */
#include "PPDX/PPDX.h"

#include "PPDX/PPDXErrorText.h"
#include "TestDocument.h"
#include "storage/PPDFile.h"
#include "storage/PPDFileStream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// --- header keywords ---------------------------------------------------------------

TEST(ParsePSKeywords, StoresEachHeaderValue) {
    TestDocument document;
    // Quoted values are stored without their quotes. Unquoted ones lose the blanks at the end, as
    // with English here.
    document.ReadHeaderLines("*FormatVersion: \"4.3\"\n"
                             "*FileVersion: \"1.2\"\n"
                             "*PCFileName: \"KZOC5500.PPD\"\n"
                             "*LanguageVersion: English  \n"
                             "*LanguageEncoding: ISOLatin1\n"
                             "*ModelName: \"KZO Calvex 5500\"\n");
    EXPECT_STREQ(document.FormatVersion(), "4.3");
    EXPECT_STREQ(document.FileVersion(), "1.2");
    EXPECT_STREQ(document.PCFileName(), "KZOC5500.PPD");
    EXPECT_STREQ(document.LanguageVersion(), "English");
    EXPECT_STREQ(document.LanguageEncoding(), "ISOLatin1");
    EXPECT_STREQ(document.ModelName(), "KZO Calvex 5500");
}

TEST(ParsePSKeywords, AbsentValuesAreNull) {
    TestDocument document;
    // The whole keyword has to match in exact case, so neither a longer name nor one in lower case
    // sets the model name.
    document.ReadHeaderLines("*NickName: \"x\"\n*ModelNameX: \"y\"\n*modelname: \"z\"\n");
    EXPECT_EQ(document.ModelName(), nullptr);
    EXPECT_EQ(document.FormatVersion(), nullptr);
    EXPECT_EQ(document.LanguageEncoding(), nullptr);
    EXPECT_EQ(document.GetTextConverter(), nullptr);
}

TEST(ParsePSKeywords, UnreadableValueKeepsTheEarlierOneAndANewValueReplacesIt) {
    TestDocument document;
    // An empty pair of quotes counts as unreadable and leaves First in place, while a readable
    // second value wins.
    document.ReadHeaderLines("*ModelName: \"First\"\n"
                             "*ModelName: \"\"\n"
                             "*FileVersion: \"1.0\"\n"
                             "*FileVersion: \"2.0\"\n");
    EXPECT_STREQ(document.ModelName(), "First");
    EXPECT_STREQ(document.FileVersion(), "2.0");
}

TEST(ParsePSKeywords, ModelNameOverTwoLinesKeepsTheFirstLinePart) {
    TestDocument document;
    // The value runs on to the next line. Reading must go past its closing quote, or the rest
    // would be taken for a line of its own and FileVersion could be lost.
    document.ReadHeaderLines("*ModelName: \"KZO Calvex\n5500\"\n*FileVersion: \"1.0\"\n");
    EXPECT_STREQ(document.ModelName(), "KZO Calvex");
    EXPECT_STREQ(document.FileVersion(), "1.0") << "the line after the value is read again";
}

TEST(ParsePSKeywords, ConverterIsMadeOnceBothLanguageValuesAreKnown) {
    TestDocument document;
    document.ReadHeaderLines("*LanguageEncoding: MacStandard\n");
    EXPECT_EQ(document.GetTextConverter(), nullptr);
    // The encoding from the first call is remembered, so the order in which the two keywords
    // arrive does not matter.
    document.ReadHeaderLines("*LanguageVersion: English\n");
    ASSERT_NE(document.GetTextConverter(), nullptr);
    EXPECT_EQ(document.GetTextConverter()->InputEncoding(), kPPDEncodingMacStandard);
    // Byte E9 is È in Mac Roman and é in ISO Latin 1, so the same byte shows which table the
    // converter uses.
    EXPECT_EQ(document.GetTextConverter()->ConvertToCFString("\xE9")->utf16(), u"\u00C8");

    // The language is not repeated. The value from the earlier call still counts, and the
    // converter must be replaced.
    document.ReadHeaderLines("*LanguageEncoding: ISOLatin1\n");
    ASSERT_NE(document.GetTextConverter(), nullptr);
    EXPECT_EQ(document.GetTextConverter()->InputEncoding(), kPPDEncodingISOLatin1)
        << "a later encoding makes the converter anew";
    EXPECT_EQ(document.GetTextConverter()->ConvertToCFString("\xE9")->utf16(), u"\u00E9");
}

// --- the header test ----------------------------------------------------------------

// Runs the start of a parse on a PPD holding text: the first token of the file
// read from the file stream, then the header test when that token is not empty.
struct HeaderRun {
    // Stays false when the first token is empty. A null error then means that no test was made,
    // not that the file passed.
    bool tested = false;
    bool valid = false;
    // Owned here, so it can still be looked at after the document is gone.
    std::unique_ptr<PPDXErrorObj> error;
    std::string nextLine;
};

// Takes everything the checks need out of the document, because document, stream and folder all
// end with this function.
HeaderRun runHeaderTest(const std::string& text) {
    TemporaryFolder folder;
    std::string path = folder.Write("header.ppd", text);
    TestDocument document(path);
    PPDFileStream stream(document.GetFile(), true);
    document.SetLineSource(&stream);
    HeaderRun run;
    std::string token;
    // Blank, tab and colon end a token. A line that starts with one of them gives an empty token,
    // while *PPD-Adobe: is read past its colon, so TestPPDFile continues at the value.
    PPDX::NextToken(stream, token, " \t:", true);
    if (!token.empty()) {
        run.tested = true;
        run.error = document.TestPPDFile(stream, token);
    }
    char line[PPDStream::kLineBufferSize];
    // Empty lines are passed over, so nextLine gets the next line that has text, if the file has
    // one.
    while (stream.GetLine(line) && line[0] == '\0') {
    }
    run.nextLine = line;
    run.valid = document.IsValidPPD();
    return run;
}

// tested and passes are separate because a file whose first token is empty is neither tested nor
// valid.
struct HeaderCase {
    const char* name;
    std::string text;
    bool tested;
    bool passes;
};

class TestPPDFileTest : public testing::TestWithParam<HeaderCase> {};

// There are three outcomes: passed without an error, failed with a fatal header error, and not
// tested, which gives no error but leaves the document invalid.
TEST_P(TestPPDFileTest, AcceptsOnlyFormatVersion43) {
    const HeaderCase& c = GetParam();
    HeaderRun run = runHeaderTest(c.text);
    EXPECT_EQ(run.tested, c.tested);
    EXPECT_EQ(run.valid, c.passes);
    if (c.tested && !c.passes) {
        // The lines below use the error object, so the test has to stop here if there is none.
        ASSERT_NE(run.error, nullptr);
        EXPECT_EQ(run.error->Code(), kPPDXErrHeader);
        EXPECT_TRUE(run.error->IsFatal());
        // The error concerns the file as a whole, so it names no keyword.
        EXPECT_EQ(run.error->Keyword(), nullptr);
    } else {
        EXPECT_EQ(run.error, nullptr);
    }
}

// The version must be exactly 4.3 in quotes: 4.3.1 fails although it starts the same way. The last
// three rows give an empty first token, through a blank, a colon or a line end at the very start.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestPPDFileTest,
    testing::Values(
        HeaderCase{"Version43", "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n", true, true},
        HeaderCase{"Version43CRLF", "*PPD-Adobe: \"4.3\"\r\n*FormatVersion: \"4.3\"\r\n", true,
                   true},
        HeaderCase{"Version42", "*PPD-Adobe: \"4.2\"\n*FormatVersion: \"4.3\"\n", true, false},
        HeaderCase{"Version431", "*PPD-Adobe: \"4.3.1\"\n*FormatVersion: \"4.3\"\n", true, false},
        HeaderCase{"MissingQuote", "*PPD-Adobe: 4.3\n*FormatVersion: \"4.3\"\n", true, false},
        HeaderCase{"OtherFirstKeyword", "*PPD-Adobe-X: \"4.3\"\n", true, false},
        HeaderCase{"LeadingBlankSkipsTheTest", " *PPD-Adobe: \"4.3\"\n", false, false},
        HeaderCase{"LeadingColonSkipsTheTest", ":*PPD-Adobe: \"4.3\"\n", false, false},
        HeaderCase{"EmptyFirstLineSkipsTheTest", "\n*PPD-Adobe: \"4.3\"\n", false, false}),
    [](const testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

TEST(TestPPDFile, LeavesTheFileStreamAtTheNextLine) {
    HeaderRun run = runHeaderTest("*PPD-Adobe: \"4.3\"\r\n*FormatVersion: \"4.3\"\r\n");
    // The line comes back without its carriage return and line feed.
    EXPECT_EQ(run.nextLine, "*FormatVersion: \"4.3\"");
}

// --- validity and lifetime ------------------------------------------------------------

TEST(IsValidPPD, NeedsThePassedHeaderTestAndNoFatalError) {
    // Having no errors is not enough: a document that has not been through the header test is
    // invalid.
    TestDocument notTested;
    EXPECT_FALSE(notTested.IsValidPPD());

    TemporaryFolder folder;
    std::string path = folder.Write("valid.ppd", "*PPD-Adobe: \"4.3\"\n");
    TestDocument document(path);
    // This is what remains of the first line once the token and its colon have been read.
    std::string line = " \"4.3\"";
    PPDStream stream(line.data(), static_cast<int32_t>(line.size()));
    ASSERT_EQ(document.TestPPDFile(stream, "*PPD-Adobe"), nullptr);
    EXPECT_TRUE(document.IsValidPPD());

    // The list takes over the error object. Validity is worked out from the errors present when it
    // is asked, so one added after the header test still counts.
    document.GetErrors()->Add(
        std::make_unique<PPDXErrorObj>(kPPDXErrNoDefault, "*KZDuplex", false));
    EXPECT_TRUE(document.IsValidPPD()) << "a non-fatal error";
    document.GetErrors()->Add(
        std::make_unique<PPDXErrorObj>(kPPDXErrChoiceBlock, "*KZDuplex", true));
    EXPECT_FALSE(document.IsValidPPD()) << "a fatal error";
}

TEST(Release, DestroysTheDocumentWhenNoReferenceIsLeft) {
    bool destroyed = false;
    (new TestDocument("", nullptr, &destroyed))->Release();
    EXPECT_TRUE(destroyed) << "a document never retained goes with its first Release";

    destroyed = false;
    // The count starts at 0, not 1. One Retain and one Release therefore bring it back to 0 and
    // destroy the document, and the pointer must not be used after a Release that returns true.
    PPDX* once = new TestDocument("", nullptr, &destroyed);
    EXPECT_EQ(once->Retain(), once);
    EXPECT_TRUE(once->Release());
    EXPECT_TRUE(destroyed);

    destroyed = false;
    PPDX* twice = new TestDocument("", nullptr, &destroyed);
    twice->Retain();
    twice->Retain();
    // The count goes from 2 to 1 and the document lives on. The second Release brings it to 0.
    EXPECT_FALSE(twice->Release());
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(twice->Release());
    EXPECT_TRUE(destroyed);
}

// --- the location -----------------------------------------------------------------------

TEST(PathOfLocation, TakesPathsAndLocalFileUrls) {
    EXPECT_EQ(PPDX::PathOfLocation("/usr/share/ppd/a.ppd"), "/usr/share/ppd/a.ppd");
    EXPECT_EQ(PPDX::PathOfLocation("relative/a.ppd"), "relative/a.ppd");
    // Escapes in a URL are decoded, so %20 becomes a blank. An empty host and localhost both mean
    // this machine.
    EXPECT_EQ(PPDX::PathOfLocation("file:///tmp/My%20Printer.ppd"), "/tmp/My Printer.ppd");
    EXPECT_EQ(PPDX::PathOfLocation("file://localhost/tmp/a.ppd"), "/tmp/a.ppd");
    // An empty path is the answer for a location that cannot be opened as a local file.
    EXPECT_EQ(PPDX::PathOfLocation("file://server/tmp/a.ppd"), "") << "not a local file";
    EXPECT_EQ(PPDX::PathOfLocation(""), "");
}

TEST(PPDX, DocumentWithoutALocationHasNoFileButAnErrorList) {
    // The error list exists from construction on, so it can be used without a file.
    // IsValidPrinterName is true because no names were given.
    TestDocument document;
    EXPECT_EQ(document.GetFile(), nullptr);
    ASSERT_NE(document.GetErrors(), nullptr);
    EXPECT_TRUE(document.GetErrors()->Empty());
    EXPECT_TRUE(document.IsValidPrinterName());
}

} // namespace
