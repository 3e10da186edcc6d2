// The lexical operations of the document: tokens, quoted values and PostScript
// values, read from the stream over a line and, for values that go on past their
// line, from the document's line source.

#include "PPDX/PPDX.h"

#include "PPDX/TokenStops.h"
#include "storage/PPDStream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// Longest token NextToken stores.
constexpr std::size_t kMaxToken = 255;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Reads one byte of the keyword line. False at the end of the stream or at a
// line end (CR, LF or CR LF, consumed), which the file stream of the header test
// holds.
bool nextOnLine(PPDStream& stream, char& c) {
    unsigned char byte = 0;
    if (!stream.GetChar(byte)) {
        return false;
    }
    if (byte == '\r') {
        if (stream.PeekChar() == '\n') {
            stream.GetChar(byte);
        }
        return false;
    }
    if (byte == '\n') {
        return false;
    }
    c = static_cast<char>(byte);
    return true;
}

// Reads the next non-empty line of the line source; false at its end.
bool nextLine(PPDStream* source, char (&line)[PPDStream::kLineBufferSize]) {
    while (source && source->GetLine(line)) {
        if (line[0] != '\0') {
            return true;
        }
    }
    return false;
}

// The first quote, CR or LF in [p, end), or end.
const unsigned char* toQuoteOrLineEnd(const unsigned char* p, const unsigned char* end) {
    while (p < end && *p != '"' && *p != '\n' && *p != '\r') {
        ++p;
    }
    return p;
}

} // namespace

bool PPDX::NextToken(PPDStream& stream, std::string& token, const char* delimiters, bool strip) {
    return NextToken(stream, token, TokenStops(delimiters), strip);
}

bool PPDX::NextToken(PPDStream& stream, std::string& token, const TokenStops& stops, bool strip) {
    // Every byte of a PPD passes through here: one entry per byte value tells
    // whether it may end the token (a delimiter, CR or LF) or ends its text (NUL,
    // which is read over like any other byte).
    // The token's bytes are the ones before the byte that ends it, so it is
    // found in place and copied once.
    const unsigned char* const start = stream.Cursor();
    const unsigned char* const end = stream.Limit();
    const unsigned char* p = start;
    std::size_t count = 0;
    std::size_t textLength = kMaxToken + 1; // up to the first NUL, when there is one
    bool endedOnLineFeed = false;
    bool pastEnd = false;
    while (count < kMaxToken) {
        // Runs of ordinary bytes are skipped without the per-byte checks below.
        const unsigned char* const run = p;
        const std::size_t room = kMaxToken - count;
        const unsigned char* const runEnd =
            static_cast<std::size_t>(end - p) > room ? p + room : end;
        // Four bytes a round while four are left, then one by one.
        while (runEnd - p >= 4 && !(stops[p[0]] | stops[p[1]] | stops[p[2]] | stops[p[3]])) {
            p += 4;
        }
        while (p < runEnd && !stops[*p]) {
            ++p;
        }
        count += static_cast<std::size_t>(p - run);
        if (count >= kMaxToken) {
            break;
        }
        if (p >= end) {
            pastEnd = true;
            break;
        }
        const unsigned char c = *p++;
        if (c == 0) {
            textLength = std::min(textLength, count);
            ++count;
            continue;
        }
        if (c == '\n') {
            endedOnLineFeed = true;
            break;
        }
        // A CR ends the token unless an LF follows; then only as a delimiter.
        if (c == '\r' && !(p < end && *p == '\n')) {
            break;
        }
        if (stops[c] & TokenStops::kDelimiter) {
            break;
        }
        ++count;
    }
    stream.Advance(static_cast<std::size_t>(p - start), pastEnd);
    const char* stored = reinterpret_cast<const char*>(start);
    if (endedOnLineFeed && count > 0 && stored[count - 1] == '\r') {
        --count;
    }
    // The token is text: a NUL byte ends it.
    count = std::min(count, textLength);
    if (count == 0) {
        token.clear();
        return false;
    }
    // Stripping still answers true for a token of blanks only (now empty).
    std::size_t first = 0;
    if (strip) {
        while (first < count && isBlank(stored[first])) {
            ++first;
        }
        while (count > first && isBlank(stored[count - 1])) {
            --count;
        }
    }
    token.assign(stored + first, count - first);
    return true;
}

void PPDX::StripLeadingWhiteSpace(char* text) {
    if (!text) {
        return;
    }
    std::size_t blanks = 0;
    while (isBlank(text[blanks])) {
        ++blanks;
    }
    if (blanks > 0) {
        std::memmove(text, text + blanks, std::strlen(text + blanks) + 1);
    }
}

void PPDX::StripLeadingWhiteSpace(std::string& text) {
    std::size_t blanks = 0;
    while (blanks < text.size() && isBlank(text[blanks])) {
        ++blanks;
    }
    text.erase(0, blanks);
}

// The value is counted as the original buffer held it: the keyword line's part,
// then for each further line a NUL and that line's part, then the terminating
// NUL. Only the keyword line's part is visible as text; the rest is consumed so
// that the lines of a long value are not read as keywords.
int PPDX::GetQuotedString(PPDStream& stream, std::string& value, int size) {
    value.clear();
    if (size <= 1) {
        return 0;
    }
    const int limit = size - 1;
    int count = 0;
    char c = 0;
    bool opened = false;
    while (nextOnLine(stream, c)) {
        if (c == '"') {
            opened = true;
            break;
        }
    }
    if (opened) {
        while (nextOnLine(stream, c)) {
            if (c == '"') {
                return count == 0 ? 0 : count + 1;
            }
            value += c;
            if (++count == limit) {
                return limit;
            }
        }
    }
    char line[PPDStream::kLineBufferSize];
    while (nextLine(mLineSource, line)) {
        if (line[0] == '*') {
            return count;
        }
        if (++count == limit) {
            return limit;
        }
        for (const char* p = line; *p; ++p) {
            if (*p == '"') {
                return count + 1;
            }
            if (++count == limit) {
                return limit;
            }
        }
    }
    return 0;
}

// The value is stored as the original buffer held it: at most size bytes, the
// last always a line feed. A full buffer still consumes the continuation lines
// up to the end of the value, so they are not read as keyword lines.
int PPDX::GetPostscriptString(PPDStream& stream, std::string& code, int size) {
    code.clear();
    if (size <= 0) {
        return 0;
    }
    const std::size_t limit = static_cast<std::size_t>(size) - 1;
    bool full = false;
    auto store = [&](char ch) {
        if (full) {
            return;
        }
        if (code.size() >= limit) {
            code += '\n';
            full = true;
            return;
        }
        code += ch;
    };
    auto finish = [&]() {
        if (!full) {
            code += '\n';
        }
        return static_cast<int>(code.size());
    };

    // The value starts after the first quote of the line: found in place.
    {
        const unsigned char* const start = stream.Cursor();
        const unsigned char* const p = toQuoteOrLineEnd(start, stream.Limit());
        if (p >= stream.Limit()) {
            stream.Advance(static_cast<std::size_t>(p - start), true);
            return 0;
        }
        if (*p != '"') {
            // The line ends first: its terminator (CR, LF or CR LF) is consumed.
            std::size_t consumed = static_cast<std::size_t>(p - start) + 1;
            if (*p == '\r' && p + 1 < stream.Limit() && p[1] == '\n') {
                ++consumed;
            }
            stream.Advance(consumed, false);
            return 0;
        }
        stream.Advance(static_cast<std::size_t>(p - start) + 1, false);
    }
    // Most values close on their keyword line: take them in one piece.
    {
        const unsigned char* const start = stream.Cursor();
        const unsigned char* const p = toQuoteOrLineEnd(start, stream.Limit());
        const auto length = static_cast<std::size_t>(p - start);
        if (p < stream.Limit() && *p == '"' && length <= limit) {
            stream.Advance(length + 1, false);
            if (length == 0) {
                return 0;
            }
            code.reserve(length + 1);
            code.append(reinterpret_cast<const char*>(start), length).push_back('\n');
            return static_cast<int>(code.size());
        }
    }
    char c = 0;
    while (nextOnLine(stream, c)) {
        if (c == '"') {
            return code.empty() ? 0 : finish();
        }
        store(c);
        if (full) {
            return static_cast<int>(code.size());
        }
    }

    char line[PPDStream::kLineBufferSize];
    while (nextLine(mLineSource, line)) {
        store('\n');
        const char* p = line;
        if (line[0] == '*') {
            if (line[1] != '%') {
                // A keyword line ends the value without being part of it.
                store('\n');
                return static_cast<int>(code.size());
            }
            p += 2;
        }
        for (; *p; ++p) {
            if (*p == '"') {
                return finish();
            }
            store(*p);
        }
    }
    return finish();
}
