/*
 * Checks how the parser cuts tokens, quoted strings and PostScript code out of byte streams.
 * NextToken works on one stream. The two value readers start in the rest of a keyword line and
 * take continuation lines from the document's line source, so LineSetup provides both streams.
 * Tests compare the value and also what is left unread, because a reader that takes one line too
 * many or too few would throw off the parsing that follows.
 */
#include "PPDX/PPDX.h"

#include "TestDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What is left in a stream.
std::string rest(PPDStream& stream) {
    // Reading to the end empties the stream, so call this after the other checks on it.
    std::string bytes;
    unsigned char byte = 0;
    while (stream.GetChar(byte)) {
        bytes += static_cast<char>(byte);
    }
    return bytes;
}

// A stream over bytes, which must outlive it.
PPDStream streamOver(const std::string& bytes) {
    // The length is passed along, so NUL bytes inside the string reach the reader and do not end
    // the stream.
    return PPDStream(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// A keyword line (the stream after its keyword) and the lines of the file that
// follow it, as the parser has them while a value is read.
struct LineSetup {
    LineSetup(std::string line, std::string following)
        : mLine(std::move(line)), mFollowing(std::move(following)), mLineStream(streamOver(mLine)),
          mSource(streamOver(mFollowing)) {
        // The value readers and NextLine draw on the same stream, so NextLine shows exactly where
        // a reader stopped.
        mDocument.SetLineSource(&mSource);
    }

    // The next line the parser would read after the value.
    std::string NextLine() {
        char line[PPDStream::kLineBufferSize];
        return mSource.GetLine(line) ? std::string(line) : std::string("<none>");
    }

    // The strings must stay declared before the streams: members are initialised in this order,
    // and the streams point into the strings' bytes. The document in turn points to mSource, so a
    // copy of this object would refer to the original.
    std::string mLine;
    std::string mFollowing;
    PPDStream mLineStream;
    PPDStream mSource;
    TestDocument mDocument;
};

// --- NextToken -------------------------------------------------------------------

struct TokenCase {
    // One read: the input, the delimiters and strip flag, then the expected answer, token and
    // remainder. Null delimiters mean that just the line end stops the token.
    const char* name;
    std::string text;
    const char* delimiters;
    bool strip;
    bool answer;
    std::string token;
    std::string left; // what the stream still holds
};

class NextTokenTest : public testing::TestWithParam<TokenCase> {};

TEST_P(NextTokenTest, ReadsUpToTheDelimiterOrTheLineEnd) {
    const TokenCase& c = GetParam();
    PPDStream stream = streamOver(c.text);
    // Starting from old text shows that the token is overwritten even when the answer is false.
    std::string token = "stale";
    EXPECT_EQ(PPDX::NextToken(stream, token, c.delimiters, c.strip), c.answer);
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(rest(stream), c.left);
}

// The answer tells whether there was text before stripping: three blanks give true with an empty
// token, a leading colon gives false. The byte that ends a token is consumed, so a CR named as
// delimiter leaves its LF behind, while otherwise CR LF goes as a pair. A NUL ends the text but
// reading runs on to the delimiter: ab, NUL, cd:ef gives ab and leaves ef. Such inputs need an
// explicit length, or the literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextTokenTest,
    testing::Values(
        TokenCase{"MainKeyword", "*OpenUI *KZDuplex/Duplex: PickOne", " \t:", true, true, "*OpenUI",
                  "*KZDuplex/Duplex: PickOne"},
        TokenCase{"OptionAndTranslation", "DuplexTumble/Short Edge: \"x\"", "/:", true, true,
                  "DuplexTumble", "Short Edge: \"x\""},
        TokenCase{"LeadingDelimiterIsAnEmptyTokenAndConsumed", ":abc", " \t:", true, false, "",
                  "abc"},
        TokenCase{"BlanksOnlyStrippedIsTrueAndEmpty", "   ", "\n\r", true, true, "", ""},
        TokenCase{"BlanksKeptWithoutStrip", " a \t", "\n\r", false, true, " a \t", ""},
        TokenCase{"StripBothEnds", " \t x y \t", "\n\r", true, true, "x y", ""},
        TokenCase{"EmptyStream", "", " \t:", true, false, "", ""},
        TokenCase{"LineFeedEndsAndIsConsumed", "abc\ndef", nullptr, false, true, "abc", "def"},
        TokenCase{"CarriageReturnAloneEnds", "abc\rdef", nullptr, false, true, "abc", "def"},
        TokenCase{"CarriageReturnLineFeedEndsWithoutTheCR", "abc\r\ndef", nullptr, false, true,
                  "abc", "def"},
        TokenCase{"CarriageReturnAsDelimiterLeavesTheLineFeed", "abc\r\ndef", "\n\r", false, true,
                  "abc", "\ndef"},
        TokenCase{"CRBeforeCRLFEnds", "a\r\r\nb", nullptr, false, true, "a", "\r\nb"},
        TokenCase{"CRAtTheEnd", "ab\r", nullptr, false, true, "ab", ""},
        TokenCase{"CRLFInsideTokenWithDelimiterBeforeIt", "a\r\nb", ":", false, true, "a", "b"},
        TokenCase{"LineFeedBeforeAnyByteIsEmpty", "\nabc", " \t:", true, false, "", "abc"},
        TokenCase{"NulEndsTheTextButNotTheToken", std::string("ab\0cd:ef", 8), ":", true, true,
                  "ab", "ef"},
        TokenCase{"NulFirstIsAnEmptyTokenAndConsumed", std::string("\0ab:cd", 6), ":", true, false,
                  "", "cd"},
        TokenCase{"NulBeforeCRLFKeepsTheTextBeforeIt", std::string("a \0\r\nb", 6), ":", true, true,
                  "a", "b"}),
    [](const testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

TEST(NextToken, Stores255BytesAndLeavesTheRestOfALongWord) {
    std::string word;
    for (int i = 0; i < 300; ++i) {
        // The changing letters make a byte lost or read twice at the cut visible, which a run of
        // one letter would not.
        word += static_cast<char>('a' + i % 26);
    }
    std::string text = word + " next";
    PPDStream stream = streamOver(text);
    std::string token;
    ASSERT_TRUE(PPDX::NextToken(stream, token, " \t:", true));
    EXPECT_EQ(token, word.substr(0, 255));
    ASSERT_TRUE(PPDX::NextToken(stream, token, " \t:", true));
    // The remaining 45 bytes come as a token of their own, and the blank after them is consumed.
    EXPECT_EQ(token, word.substr(255)) << "the next read continues with byte 256";
    ASSERT_TRUE(PPDX::NextToken(stream, token, " \t:", true));
    EXPECT_EQ(token, "next");
}

TEST(NextToken, TokenOfExactly255BytesLeavesItsDelimiterUnread) {
    std::string word(255, 'k');
    std::string text = word + ":x";
    PPDStream stream = streamOver(text);
    std::string token;
    ASSERT_TRUE(PPDX::NextToken(stream, token, " \t:", true));
    EXPECT_EQ(token, word);
    // The first read stopped at its limit before looking at the colon. The second meets it at
    // once, so it answers false with an empty token but does consume it; x is then next.
    EXPECT_FALSE(PPDX::NextToken(stream, token, " \t:", true)) << "the colon comes next";
    EXPECT_EQ(rest(stream), "x");
}

TEST(StripLeadingWhiteSpace, RemovesBlanksAndTabsOnlyAtTheStart) {
    char text[] = " \t a b ";
    PPDX::StripLeadingWhiteSpace(text);
    EXPECT_STREQ(text, "a b ");
    // The line feed is not a blank or tab, so stripping stops there and the space behind it stays.
    std::string line = "\t\n x";
    PPDX::StripLeadingWhiteSpace(line);
    EXPECT_EQ(line, "\n x");
}

// --- GetQuotedString ------------------------------------------------------------

struct QuotedCase {
    // One value: the rest of the keyword line, the lines after it, the buffer size, then the
    // expected count, text and next unread line.
    const char* name;
    std::string line;
    std::string following;
    int size;
    int count;
    std::string value;
    std::string nextLine;
};

class GetQuotedStringTest : public testing::TestWithParam<QuotedCase> {};

TEST_P(GetQuotedStringTest, ShowsTheKeywordLinePartAndConsumesTheRest) {
    const QuotedCase& c = GetParam();
    LineSetup setup(c.line, c.following);
    std::string value = "stale";
    // The count and the visible text can differ, because continuation bytes are counted but not
    // shown.
    EXPECT_EQ(setup.mDocument.GetQuotedString(setup.mLineStream, value, c.size), c.count);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(setup.NextLine(), c.nextLine);
}

// The line feed that ends a non-empty value is counted: 4.3 gives 4, and Model with Name X gives 5
// + 1 + 6 + 1 = 13. A size of 8 caps the count at 7, and the rest up to the quote is skipped. A
// line that starts with a keyword ends the value and is used up. Without an opening quote the
// following line is used up as well, and at the end of the file the count is 0 although Model
// stays visible.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetQuotedStringTest,
    testing::Values(
        QuotedCase{"OneLine", " \"4.3\"", "*Next\n", 256, 4, "4.3", "*Next"},
        QuotedCase{"EmptyValue", " \"\"", "*Next\n", 256, 0, "", "*Next"},
        QuotedCase{"SecondLineConsumedButNotVisible", " \"Model", "Name X\"\n*Next\n", 256,
                   5 + 1 + 6 + 1, "Model", "*Next"},
        QuotedCase{"EmptyLinesLeaveNoTrace", " \"Model", "\n\nName X\"\n*Next\n", 256,
                   5 + 1 + 6 + 1, "Model", "*Next"},
        QuotedCase{"KeywordLineEndsTheValueAndIsLost", " \"Model", "*Lost: x\n*Next\n", 256, 5,
                   "Model", "*Next"},
        QuotedCase{"EndOfFileBeforeTheQuote", " \"Model", "more\n", 256, 0, "Model", "<none>"},
        QuotedCase{"NoOpeningQuote", " 4.3", "*Next\n*After\n", 256, 0, "", "*After"},
        QuotedCase{"CutAtSizeMinusOne", " \"abcdefghij\"", "*Next\n", 8, 7, "abcdefg", "*Next"},
        QuotedCase{"CutOnAContinuationLine", " \"abc", "defghij\"\n*Next\n", 8, 7, "abc", "*Next"}),
    [](const testing::TestParamInfo<QuotedCase>& info) { return info.param.name; });

TEST(GetQuotedString, ValueOf255BytesFitsTheHeaderBuffer) {
    std::string text(300, 'v');
    LineSetup setup(" \"" + text + "\"", "");
    std::string value;
    // A size of 256 leaves one byte for the terminator, so 255 of the 300 bytes are kept.
    EXPECT_EQ(setup.mDocument.GetQuotedString(setup.mLineStream, value, 256), 255);
    EXPECT_EQ(value, text.substr(0, 255));
}

// --- GetPostscriptString ----------------------------------------------------------

struct PostscriptCase {
    // One code value: the rest of the keyword line, the following lines, the size limit, then the
    // expected code and next unread line.
    const char* name;
    std::string line;
    std::string following;
    int size;
    std::string code;
    std::string nextLine;
};

class GetPostscriptStringTest : public testing::TestWithParam<PostscriptCase> {};

TEST_P(GetPostscriptStringTest, ReadsTheValueAcrossLines) {
    const PostscriptCase& c = GetParam();
    LineSetup setup(c.line, c.following);
    std::string code = "stale";
    // Here the count is the length of the code returned, continuation lines included, unlike in
    // GetQuotedString.
    EXPECT_EQ(setup.mDocument.GetPostscriptString(setup.mLineStream, code, c.size),
              static_cast<int>(c.code.size()));
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(setup.NextLine(), c.nextLine);
}

// A line feed is added after the code, and the limit covers it: size 4 turns abcdef into abc plus
// a line feed. A cut on the keyword line leaves the following lines unread, whereas a cut on a
// continuation line discards up to the closing quote or the next keyword line. That keyword line
// is consumed too. When it interrupts a value that was not cut, the code ends with two line feeds.
// A missing quote on the keyword line gives an empty value and takes no further line.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetPostscriptStringTest,
    testing::Values(
        PostscriptCase{"EmptyValue", " \"\"", "*Next\n", 4096, "", "*Next"},
        PostscriptCase{"OneByteOnTheKeywordLine", " \"x\"", "*Next\n", 4096, "x\n", "*Next"},
        PostscriptCase{"RestOfTheKeywordLineIgnored", " \"x\" junk", "*Next\n", 4096, "x\n",
                       "*Next"},
        PostscriptCase{"NoQuoteOnTheKeywordLine", " x", "\"y\"\n", 4096, "", "\"y\""},
        PostscriptCase{"LineEndBeforeAnyQuote", " x\r\n\"y\"", "*Next\n", 4096, "", "*Next"},
        PostscriptCase{"ThreeLinesWithAnEmptyOne", " \"<<", "\n>>setpagedevice\"\n*Next\n", 4096,
                       "<<\n>>setpagedevice\n", "*Next"},
        PostscriptCase{"ValueStartsOnTheNextLine", " \"", "code\"\n*Next\n", 4096, "\ncode\n",
                       "*Next"},
        PostscriptCase{"PercentContinuationLosesItsMark", " \"a", "*%b c\"\n*Next\n", 4096,
                       "a\nb c\n", "*Next"},
        PostscriptCase{"KeywordLineInterruptsWithTwoLineFeeds", " \"a",
                       "b\n*CloseUI: *KZDuplex\n*Next\n", 4096, "a\nb\n\n", "*Next"},
        PostscriptCase{"EndOfFileEndsTheValue", " \"a", "b\n", 4096, "a\nb\n", "<none>"},
        PostscriptCase{"LimitOnTheKeywordLineStopsThere", " \"abcdef", "more\"\n*Next\n", 4,
                       "abc\n", "more\""},
        PostscriptCase{"LimitOnAContinuationLineDiscardsToTheQuote", " \"ab",
                       "cdefgh\nijk\"\n*Next\n", 6, "ab\ncd\n", "*Next"},
        PostscriptCase{"LimitOnAContinuationLineDiscardsToAKeywordLine", " \"ab",
                       "cdefgh\n*CloseUI: *KZDuplex\n*Next\n", 6, "ab\ncd\n", "*Next"},
        PostscriptCase{"ValueOfSizeMinusOneBytesEndsWithItsLineFeed", " \"abc\"", "*Next\n", 4,
                       "abc\n", "*Next"}),
    [](const testing::TestParamInfo<PostscriptCase>& info) { return info.param.name; });

} // namespace
