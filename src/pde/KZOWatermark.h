#pragma once

// One watermark: a text printed across the page in a font, size, colour and angle,
// moved from the page centre by an offset, on every page or on the first only.
//
// A watermark is made from its definition string, comma-separated fields read in
// order, where empty fields do not count (",," is one separator):
//    1 x offset   2 y offset   3 red   4 green   5 blue   6 (unused)
//    7 "1" for the first page only, anything else for all pages   8 (unused)
//    9 angle in tenths of a degree   10, 11 (unused)   12 font size   13 font name
//   14 the text: everything after the separator that ends field 13, commas included
// Numbers are read like atoi; a missing field is 0 or empty.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class KZOWatermark {
public:
    // The longest definition string kept, in bytes.
    static constexpr std::size_t kDefinitionLimit = 1023;
    // The longest font name kept, in bytes.
    static constexpr std::size_t kFontNameLimit = 63;
    // The longest text kept, in UTF-8 bytes.
    static constexpr std::size_t kTextLimit = 255;
    // The longest hexadecimal text handed out, in characters.
    static constexpr std::size_t kHexTextLimit = 510;

    // Parses definition and keeps a copy of it. Every limit above cuts at a UTF-8
    // character boundary, so what is kept stays valid UTF-8 when the input was.
    explicit KZOWatermark(std::string_view definition);

    // The first-page-only flag becomes true exactly when text is "True".
    void SetFirstPageOnly(std::wstring_view text);

    // The text in the bytes the printer expects for serverLanguage ("en", "fr",
    // "it", "de", "es": ISO Latin-1; "ja": Shift JIS; any other: UTF-8 unchanged),
    // written as two upper-case hexadecimal digits per byte. A character the
    // encoding cannot represent becomes "?". The watermark's own text is unchanged.
    std::string GetWMTextInHex(std::string_view serverLanguage) const;

    int32_t GetXOffset() const { return mXOffset; }
    int32_t GetYOffset() const { return mYOffset; }
    int32_t GetAngle() const { return mAngle; }
    int32_t GetFontSize() const { return mFontSize; }
    bool IsFirstPageOnly() const { return mFirstPageOnly; }
    int32_t GetRed() const { return mRed; }
    int32_t GetGreen() const { return mGreen; }
    int32_t GetBlue() const { return mBlue; }
    const std::string& GetDefinition() const { return mDefinition; }
    const std::string& GetFontName() const { return mFontName; }
    const std::string& GetText() const { return mText; }

private:
    int32_t mXOffset = 0;
    int32_t mYOffset = 0;
    int32_t mAngle = 0;
    int32_t mFontSize = 0;
    bool mFirstPageOnly = false;
    int32_t mRed = 0;
    int32_t mGreen = 0;
    int32_t mBlue = 0;
    std::string mDefinition;
    std::string mFontName;
    std::string mText;
};
