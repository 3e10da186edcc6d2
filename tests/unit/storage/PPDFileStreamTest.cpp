/*
 * Checks that lines read from a file piece by piece are the same as those from the whole file at
 * once. Helpers build files with known line lengths, so that a line, a line end or the end of the
 * file falls on a chosen byte near 10000, where a chunk of the default size ends. readFile opens a
 * PPDFile, puts a PPDFileStream over it and collects lines until GetLine first answers false. The
 * file object belongs to the caller and outlives the stream.
 */
#include "storage/PPDFileStream.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "TemporaryFolder.h"
#include "storage/PPDFile.h"

namespace {

// What one reading gave: the complete lines, then the text left in the buffer and the status once
// GetLine had answered false.
struct Lines {
    std::vector<std::string> lines;
    std::string rest;
    int32_t status = 0;
};

// GetLine still fills the buffer when it answers false, so the text it stopped in is kept in rest.
// The status tells the end of the data from a stop in the middle.
Lines readLines(PPDFileStream& stream) {
    Lines out;
    char buffer[PPDStream::kLineBufferSize];
    while (stream.GetLine(buffer)) {
        out.lines.emplace_back(buffer);
    }
    out.rest = buffer;
    out.status = stream.Status();
    return out;
}

Lines readFile(const std::string& path, bool chunked,
               int32_t chunkSize = PPDFileStream::kChunkSize) {
    // Declared before the stream so that it is destroyed after it; the stream works through a
    // pointer to it.
    PPDFile file(FileLocation::FromPath(path));
    PPDFileStream stream(&file, chunked, chunkSize);
    return readLines(stream);
}

// Puts an end after the last line too, because a line without one is not counted as a line.
std::string join(const std::vector<std::string>& lines, const char* end) {
    std::string out;
    for (const std::string& line : lines) {
        out += line + end;
    }
    return out;
}

// Lines of every length up to 60, so that line ends fall on every position
// of a small chunk.
std::vector<std::string> sampleLines() {
    std::vector<std::string> lines;
    // Gives 21 lines of 2 to 62 bytes in steps of three. The empty line after each puts two line
    // ends side by side, so both can fall into different chunks.
    for (int n = 0; n <= 60; n += 3) {
        lines.push_back("*K" + std::string(n, 'a' + n % 26));
        lines.push_back("");
    }
    return lines;
}

} // namespace

TEST(PPDFileStream, LinesAreTheSameWhateverTheLineEndsAndChunkSizes) {
    TemporaryFolder dir("kzo-storage");
    const std::vector<std::string> expected = sampleLines();
    for (const char* end : {"\n", "\r", "\r\n"}) {
        std::string path = dir.Write("lines.ppd", join(expected, end));
        Lines whole = readFile(path, false);
        EXPECT_EQ(whole.lines, expected);
        EXPECT_EQ(whole.status, PPDStream::kEndOfData);
        // Size 1 separates every CR from its LF. Size 70 is more than the longest line with its
        // end, 62 + 2 bytes.
        for (int32_t chunk = 1; chunk <= 70; ++chunk) {
            Lines got = readFile(path, true, chunk);
            ASSERT_EQ(got.lines, expected) << "chunk size " << chunk << ", end " << int(end[0]);
            EXPECT_EQ(got.rest, "");
            EXPECT_EQ(got.status, PPDStream::kEndOfData) << "chunk size " << chunk;
        }
    }
}

// Lines of about `width` bytes (terminator included) that fill exactly
// `bytes` bytes.
std::vector<std::string> fillerLines(size_t bytes, const char* end, size_t width = 100) {
    std::vector<std::string> lines;
    const size_t endLength = std::char_traits<char>::length(end);
    while (bytes > 0) {
        // Keep the last line long enough for its "*%" and terminator.
        size_t take = bytes <= width ? bytes : bytes - width < endLength + 2 ? width / 2 : width;
        // take includes the terminator. For 10001 bytes ended by "\n", 99 full lines leave 101;
        // another full line would leave 1 byte, too few for "*%" and the end, so 50 and then 51
        // are taken. The total must be at least endLength + 2, or the subtraction wraps.
        lines.push_back("*%" + std::string(take - endLength - 2, 'f'));
        bytes -= take;
    }
    return lines;
}

TEST(PPDFileStream, ALineAcrossThe10000ByteBoundaryComesOutWhole) {
    TemporaryFolder dir("kzo-storage");
    const std::string crossing = "*KZLongLine: \"" + std::string(40, 'v') + "\"";
    // The crossing line takes 56 bytes with its end. From 9940 it ends just before the boundary,
    // from 9970, 9990 and 9999 it is split, and the last two starts lie at or beyond the boundary.
    for (size_t start : {9940u, 9970u, 9990u, 9999u, 10000u, 10001u}) {
        std::vector<std::string> expected = fillerLines(start, "\n");
        expected.push_back(crossing);
        expected.push_back("*Last: x");
        std::string path = dir.Write("cross.ppd", join(expected, "\n"));
        Lines got = readFile(path, true);
        EXPECT_EQ(got.lines, expected) << "line starts at " << start;
        EXPECT_EQ(got.status, PPDStream::kEndOfData);
    }
}

TEST(PPDFileStream, CrAtTheChunkEndAndLfAtTheNextStartAreOneLineEnd) {
    TemporaryFolder dir("kzo-storage");
    // The CR of the 100th line is byte 9999, its LF byte 10000.
    std::vector<std::string> expected = fillerLines(10001, "\r\n");
    // Guards the layout: if the filler came out differently, the pair would no longer straddle the
    // boundary and the test would pass without testing it.
    ASSERT_EQ(join(expected, "\r\n").substr(9999, 2), "\r\n");
    expected.push_back("*%KZOFlags: Basic");
    expected.push_back("*OpenUI *KZDuplex/Duplex: PickOne");
    Lines crlf = readFile(dir.Write("crlf.ppd", join(expected, "\r\n")), true);
    Lines lf = readFile(dir.Write("lf.ppd", join(expected, "\n")), true);
    EXPECT_EQ(crlf.lines, expected);
    EXPECT_EQ(crlf.lines, lf.lines);
}

TEST(PPDFileStream, ACrAtTheChunkEndBeforeAnotherLineIsStillItsOwnEnd) {
    TemporaryFolder dir("kzo-storage");
    std::vector<std::string> expected = fillerLines(10000, "\r");
    // The filler's last CR is byte 9999 and this empty line's CR is byte 10000. Two CRs in a row
    // are two line ends, so the empty line must survive the change of chunk.
    expected.push_back("");
    expected.push_back("next");
    Lines got = readFile(dir.Write("cr.ppd", join(expected, "\r")), true);
    EXPECT_EQ(got.lines, expected);
}

TEST(PPDFileStream, AFileEndingAtTheChunkBoundaryEndsAtEndOfData) {
    TemporaryFolder dir("kzo-storage");
    std::vector<std::string> expected = fillerLines(10000, "\n");
    Lines got = readFile(dir.Write("exact.ppd", join(expected, "\n")), true);
    // Finding no more bytes after a full chunk must not produce an extra empty line.
    EXPECT_EQ(got.lines, expected);
    EXPECT_EQ(got.rest, "");
    EXPECT_EQ(got.status, PPDStream::kEndOfData);
}

TEST(PPDFileStream, AJoinedLineLongerThan254BytesIsNotALine) {
    TemporaryFolder dir("kzo-storage");
    std::vector<std::string> lines = fillerLines(9900, "\n");
    // The long line begins at byte 9900, so 100 of its bytes lie in the first chunk and 200 in the
    // next. The limit applies to the joined line, not to either part.
    std::string bytes = join(lines, "\n") + std::string(300, 'L') + "\nafter\n";
    Lines got = readFile(dir.Write("long.ppd", bytes), true);
    EXPECT_EQ(got.lines, lines);
    EXPECT_EQ(got.rest, std::string(255, 'L'));
    // Reading stopped with bytes left, so the status is still good and "after" is not reached.
    EXPECT_EQ(got.status, PPDStream::kGood);

    std::vector<std::string> fits = fillerLines(9900, "\n");
    fits.push_back(std::string(254, 'L'));
    EXPECT_EQ(readFile(dir.Write("fits.ppd", join(fits, "\n")), true).lines, fits);
}

TEST(PPDFileStream, StopsAtAByteFFOrAnUnterminatedLineInALaterChunk) {
    TemporaryFolder dir("kzo-storage");
    std::vector<std::string> lines = fillerLines(10000, "\n");
    // The literal is split because c and d are hex digits and would otherwise be read as part of
    // the \xFF escape.
    Lines stop = readFile(dir.Write("ff.ppd", join(lines, "\n") + "ab\xFF"
                                                                  "cd\n"),
                          true);
    EXPECT_EQ(stop.lines, lines);
    EXPECT_EQ(stop.rest, "ab");
    EXPECT_EQ(stop.status, PPDStream::kGood);

    Lines open = readFile(dir.Write("open.ppd", join(lines, "\n") + "*End"), true);
    EXPECT_EQ(open.lines, lines);
    EXPECT_EQ(open.rest, "*End");
    // The unterminated text is handed back in the same way as above, but here the data has run out
    // and the status says so.
    EXPECT_EQ(open.status, PPDStream::kEndOfData);
}

TEST(PPDFileStream, WholeFileModeReadsSmallFilesToo) {
    TemporaryFolder dir("kzo-storage");
    std::string path = dir.Write("small.ppd", "*PPD-Adobe: \"4.3\"\r\n*End\r\n");
    PPDFile file(FileLocation::FromPath(path));
    PPDFileStream stream(&file, false);
    EXPECT_FALSE(stream.Chunked());
    EXPECT_EQ(readLines(stream).lines, (std::vector<std::string>{"*PPD-Adobe: \"4.3\"", "*End"}));
}

TEST(PPDFileStream, NoFileAnEmptyFileOrAMissingFileIsBad) {
    TemporaryFolder dir("kzo-storage");
    EXPECT_TRUE(PPDFileStream(nullptr, true).Bad());
    std::string empty = dir.Write("empty.ppd", "");
    for (bool chunked : {true, false}) {
        // A new file object for each mode, so that nothing opened or read in the first pass
        // carries over to the second.
        PPDFile file(FileLocation::FromPath(empty));
        EXPECT_TRUE(PPDFileStream(&file, chunked).Bad()) << chunked;
        PPDFile missing(dir.Path().c_str(), "missing.ppd");
        EXPECT_TRUE(PPDFileStream(&missing, chunked).Bad()) << chunked;
    }
}

TEST(PPDFileStream, TheFileStaysOpenAfterTheStream) {
    TemporaryFolder dir("kzo-storage");
    std::string path = dir.Write("a.ppd", "*PPD-Adobe: \"4.3\"\n");
    PPDFile file(FileLocation::FromPath(path));
    {
        PPDFileStream stream(&file, true);
        EXPECT_TRUE(stream.Good());
        EXPECT_TRUE(stream.Chunked());
        EXPECT_TRUE(file.dataForkOpen());
    }
    // The inner block has destroyed the stream, which opened the file but leaves closing it to the
    // file object.
    EXPECT_TRUE(file.dataForkOpen());
}
