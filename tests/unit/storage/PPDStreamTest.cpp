/*
 * Checks how a block of bytes in memory is cut into lines: which line ends count, how long a line
 * may be, and what is left behind when reading stops. The helpers call GetLine until it answers
 * false, then keep the buffer and the status, since the same false answer covers both the end of
 * the data and a line that cannot be delivered. Other tests call PeekChar, GetChar and Setup
 * directly to pin down the values at the edges.
 */
#include "storage/PPDStream.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Lines {
    std::vector<std::string> lines;
    std::string rest;   // the buffer after the first false answer
    int32_t status = 0; // the status then
};

Lines readLines(PPDStream& stream) {
    Lines out;
    char buffer[PPDStream::kLineBufferSize];
    while (stream.GetLine(buffer)) {
        out.lines.emplace_back(buffer);
    }
    out.rest = buffer;
    out.status = stream.Status();
    return out;
}

// Passes the length explicitly, so a NUL byte inside the string does not shorten the block.
Lines readLines(const std::string& bytes) {
    PPDStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    return readLines(stream);
}

} // namespace

TEST(PPDStream, LfCrAndCrLfGiveTheSameLines) {
    // Includes an empty line, which would vanish if neighbouring line ends were merged.
    const std::vector<std::string> expected = {"*PPD-Adobe: \"4.3\"", "", "*KZDuplex: On", "x"};
    for (const char* end : {"\n", "\r", "\r\n"}) {
        std::string bytes;
        for (const std::string& line : expected) {
            bytes += line + end;
        }
        Lines got = readLines(bytes);
        EXPECT_EQ(got.lines, expected) << "line end " << int(end[0]) << " " << sizeof end;
        EXPECT_EQ(got.rest, "");
        EXPECT_EQ(got.status, PPDStream::kEndOfData);
    }
}

TEST(PPDStream, LfCrIsTwoLineEnds) {
    // CR followed by LF is one end, but in the reverse order each counts for itself, which leaves
    // an empty line between "a" and "b".
    EXPECT_EQ(readLines("a\n\rb\n").lines, (std::vector<std::string>{"a", "", "b"}));
}

TEST(PPDStream, A254ByteLineIsALine) {
    std::string line(254, 'k');
    Lines got = readLines(line + "\nnext\n");
    EXPECT_EQ(got.lines, (std::vector<std::string>{line, "next"}));
}

TEST(PPDStream, A255ByteLineIsNotALineAndItsTerminatorStaysUnread) {
    // One byte more than the limit: the buffer takes all 255 bytes before the line end is seen, so
    // the answer is false and the next byte to read is that line end.
    std::string line(255, 'k');
    std::string bytes = line + "\nnext\n";
    PPDStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    char buffer[PPDStream::kLineBufferSize];
    EXPECT_FALSE(stream.GetLine(buffer));
    EXPECT_EQ(std::string(buffer), line);
    EXPECT_TRUE(stream.Good());
    EXPECT_EQ(stream.PeekChar(), '\n');

    std::string longer(300, 'k');
    Lines got = readLines(longer + "\n");
    EXPECT_TRUE(got.lines.empty());
    // Of 300 bytes the first 255 are delivered, which shows that the buffer is not filled beyond
    // that.
    EXPECT_EQ(got.rest, std::string(255, 'k'));
}

TEST(PPDStream, AnUnterminatedLastLineIsNotALine) {
    Lines got = readLines("one\ntwo");
    EXPECT_EQ(got.lines, (std::vector<std::string>{"one"}));
    EXPECT_EQ(got.rest, "two");
    // The status separates this case from the overlong line above, where the stream is still good.
    EXPECT_EQ(got.status, PPDStream::kEndOfData);
}

TEST(PPDStream, AByteFFEndsTheReading) {
    // FF is also the value GetChar leaves behind at the end of the data, yet the status stays good
    // here because bytes remain.
    Lines got = readLines("one\nt\xFFwo\n");
    EXPECT_EQ(got.lines, (std::vector<std::string>{"one"}));
    EXPECT_EQ(got.rest, "t");
    EXPECT_EQ(got.status, PPDStream::kGood);
}

TEST(PPDStream, OtherHighBytesAndNulAreKept) {
    // The length of 7 is needed because the string constructor would otherwise stop at the NUL.
    std::string bytes("caf\xE9\0x\n", 7);
    PPDStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    char buffer[PPDStream::kLineBufferSize];
    ASSERT_TRUE(stream.GetLine(buffer));
    // Compared over 6 bytes for the same reason: a plain C string comparison would miss the "x"
    // after the NUL.
    EXPECT_EQ(std::string(buffer, 6), std::string("caf\xE9\0x", 6));
}

TEST(PPDStream, PeekCharIsSignedAndMinusOneAtTheEnd) {
    // Split in two because A is a hex digit and would extend the escape.
    std::string bytes = "\xE9"
                        "A";
    PPDStream stream(bytes.data(), 2);
    EXPECT_LT(stream.PeekChar(), 0);
    // E9 comes back as -23, so a negative answer alone does not mean the end; that is -1.
    EXPECT_EQ(stream.PeekChar(), static_cast<signed char>(0xE9));
    unsigned char byte = 0;
    EXPECT_TRUE(stream.GetChar(byte));
    EXPECT_EQ(byte, 0xE9);
    EXPECT_EQ(stream.PeekChar(), 'A');
    EXPECT_TRUE(stream.GetChar(byte));
    EXPECT_EQ(stream.PeekChar(), -1);
    EXPECT_FALSE(stream.GetChar(byte));
    // GetChar writes FF into the byte even when it answers false, so the earlier value is lost.
    EXPECT_EQ(byte, 0xFF);
    EXPECT_TRUE(stream.EndOfFile());
}

TEST(PPDStream, MissingOrEmptyBlockIsBad) {
    EXPECT_TRUE(PPDStream(nullptr, 10).Bad());
    EXPECT_TRUE(PPDStream("x", 0).Bad());
    EXPECT_TRUE(PPDStream("x", -1).Bad());
    // A stream made without a block counts as good until Setup gives it one.
    EXPECT_TRUE(PPDStream().Good());

    PPDStream stream;
    stream.Setup("ab\n", 3);
    EXPECT_TRUE(stream.Good());
    // Setup judges the new block afresh, so a stream that was good turns bad.
    stream.Setup(nullptr, 3);
    EXPECT_TRUE(stream.Bad());
}

TEST(PPDStream, SkipWhiteSpaceSkipsOnlyBlanksAndTabs) {
    std::string bytes = " \t \nx";
    PPDStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SkipWhiteSpace();
    // The line end is not skipped, so a following GetLine would still see where this line stops.
    EXPECT_EQ(stream.PeekChar(), '\n');
}

TEST(PPDStream, CopyContinuesFromTheSameByte) {
    std::string bytes = "ab\ncd\n";
    PPDStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    char buffer[PPDStream::kLineBufferSize];
    ASSERT_TRUE(stream.GetLine(buffer));
    PPDStream copy(stream);
    ASSERT_TRUE(copy.GetLine(buffer));
    EXPECT_STREQ(buffer, "cd");
    // Reading through the copy has not moved the original, so both deliver "cd".
    ASSERT_TRUE(stream.GetLine(buffer));
    EXPECT_STREQ(buffer, "cd");
}
