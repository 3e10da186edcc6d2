/*
 * Exercises the Base64 functions that work on platform strings and data: known texts, incomplete
 * or foreign input, and random round trips. Decoding is lenient, so the tests fix what odd input
 * yields, not just that it is accepted.
 */
#include "security/KZCFBase64.h"

#include "Bytes.h"

#include <gtest/gtest.h>

using platform::Data;
using platform::String;

namespace {

std::string decoded(const std::string& text) {
    auto data = KZCFBase64CreateDecodedData(String::fromUtf8(text));
    EXPECT_NE(data, nullptr);
    // A placeholder instead of a null dereference, so the caller's comparison also fails readably.
    return data ? data->toString() : std::string("<null>");
}

} // namespace

TEST(KZCFBase64, EncodesDataWithoutLineBreaks) {
    EXPECT_EQ(KZCFBase64CreateEncodedString(Data::create(std::string_view("foobar")))->utf8(),
              "Zm9vYmFy");
    EXPECT_EQ(KZCFBase64CreateEncodedString(Data::create(std::string_view("")))->utf8(), "");
    // 100 bytes make 34 groups, so 136 characters: long enough for a break after 64 to show.
    auto long64 = KZCFBase64CreateEncodedString(Data::create(std::string(100, '\xff')))->utf8();
    EXPECT_EQ(long64.size(), 136u);
    EXPECT_EQ(long64.find('\n'), std::string::npos);
    EXPECT_EQ(KZCFBase64CreateEncodedString(nullptr), nullptr);
}

TEST(KZCFBase64, DecodesTextsWithAndWithoutPadding) {
    struct Case {
        const char *text, *bytes;
    };
    // Missing padding is tolerated once a full group of four came before it: "Zm9vYg" gives
    // "foob". A text of fewer than four characters gives empty data, not null.
    for (const Case& c :
         {Case{"Zm9vYmFy", "foobar"}, Case{"Zm9vYmE=", "fooba"}, Case{"Zm9vYg==", "foob"},
          Case{"Zm9vYg", "foob"}, Case{"Zm9v", "foo"}, Case{"YQ", ""}, Case{"YQ=", ""},
          Case{"Zm8", ""}, Case{"", ""}, Case{"YQ==", "a"}}) {
        EXPECT_EQ(decoded(c.text), c.bytes) << c.text;
    }
}

TEST(KZCFBase64, CharactersOutsideTheAlphabetCountAsZeroBits) {
    // "!" stands where "A" (zero bits) would.
    EXPECT_EQ(decoded("Zm9v!!!!"), decoded("Zm9vAAAA"));
    // The accented letter takes two bytes in UTF-8 but counts as one character, so it stands for a
    // single "A".
    EXPECT_EQ(decoded("Zm\u00e9v"), decoded("ZmAv"));
}

TEST(KZCFBase64, RandomBytesRoundTrip) {
    testbytes::RandomBytes random(4648);
    for (int i = 0; i < 200; ++i) {
        auto bytes = random(2 + random.below(300)); // at least four characters of encoding
        auto text = KZCFBase64CreateEncodedString(Data::create(bytes));
        auto back = KZCFBase64CreateDecodedData(text);
        ASSERT_EQ(std::vector<uint8_t>(back->bytes().begin(), back->bytes().end()), bytes);
    }
}
