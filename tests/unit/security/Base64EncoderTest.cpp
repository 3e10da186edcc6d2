/*
 * Compares Base64Encoder::Encode with known encodings, including padding, bytes with the high bit
 * set, and optional line breaks. The tests go through one helper that owns the output buffer and
 * trims it to the returned length.
 */
#include "security/Base64Encoder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string encode(const std::string& bytes, bool lineBreaks = false) {
    // Encoding needs four characters per started group of three bytes; the extra 8 covers short
    // input, such as 1 byte becoming 4 characters.
    std::string out(bytes.size() * 2 + 8, '\0');
    size_t n = Base64Encoder::Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                     out.data(), lineBreaks);
    out.resize(n);
    return out;
}

} // namespace

TEST(Base64Encoder, MatchesTheStandardExamples) {
    struct Case {
        const char *in, *out;
    };
    for (const Case& c :
         {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
          Case{"foob", "Zm9vYg=="}, Case{"fooba", "Zm9vYmE="}, Case{"foobar", "Zm9vYmFy"},
          Case{"a", "YQ=="}, Case{"ab", "YWI="}, Case{"abc", "YWJj"}}) {
        EXPECT_EQ(encode(c.in), c.out) << c.in;
    }
}

TEST(Base64Encoder, UsesTheWholeAlphabetAndKeepsHighBytes) {
    // The explicit length keeps the final zero byte. The first three bytes split into 62, 63, 62,
    // 63.
    EXPECT_EQ(encode(std::string("\xFB\xFF\xBF\x00", 4)), "+/+/AA==");
}

TEST(Base64Encoder, LineBreaksFollowEverySixtyFourCharacters) {
    const std::string bytes(48 + 3, 'x'); // 64 characters, then 4 more
    const std::string plain = encode(bytes);
    ASSERT_EQ(plain.size(), 68u);
    const std::string broken = encode(bytes, true);
    EXPECT_EQ(broken, plain.substr(0, 64) + "\n" + plain.substr(64));
    // A line that is exactly full still gets its break, even with nothing after it.
    EXPECT_EQ(encode(std::string(48, 'x'), true), encode(std::string(48, 'x')) + "\n");
}
