#pragma once

// The bytes that stop the token reader: the delimiters of one call, and the
// line ends and NUL, which it always looks at. The parser reads with a handful of
// fixed delimiter sets on every line, so those tables are built once, at compile
// time, instead of on every call.
class TokenStops {
public:
    static constexpr unsigned char kDelimiter = 1;
    static constexpr unsigned char kLineEnd = 2;
    static constexpr unsigned char kNul = 4;

    constexpr explicit TokenStops(const char* delimiters) {
        for (const char* d = delimiters; d && *d; ++d) {
            mStops[static_cast<unsigned char>(*d)] = kDelimiter;
        }
        mStops[static_cast<unsigned char>('\n')] |= kLineEnd;
        mStops[static_cast<unsigned char>('\r')] |= kLineEnd;
        mStops[0] = kNul;
    }

    // Zero for a byte that does not stop the token, else the kinds it has.
    constexpr unsigned char operator[](unsigned char byte) const { return mStops[byte]; }

private:
    unsigned char mStops[256] = {};
};

// The delimiter sets the parser reads with on every line.
inline constexpr TokenStops kKeywordStops(" \t:"); // a main keyword
inline constexpr TokenStops kColonStops(":");      // the part before the colon
inline constexpr TokenStops kNameStops("/:");      // a name before its translation
inline constexpr TokenStops kValueStops("|:\"");   // a word of a flags or value line
