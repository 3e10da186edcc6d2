#pragma once

// A control's font record: which font, size, style and justification it draws its
// text in. Only the settings whose flag is set apply; the others are the system
// font's. Font number 0 is the system font (DejaVu Sans, 13 points, see
// TextMetrics.h); a size of 11 is the small system font.
//
// The record is 24 bytes: flags, font, size, style, mode, justification (16 bits
// each), then the foreground and background colours (three 16-bit components
// each). The mode and the colours are kept but not drawn.

#include <cstdint>

namespace platform {

struct RgbColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    friend bool operator==(const RgbColor&, const RgbColor&) = default;
};

struct FontRecord {
    std::uint16_t flags = 0;
    std::int16_t font = 0;
    std::uint16_t size = 0;
    std::uint16_t style = 0;
    std::int16_t mode = 0;
    std::int16_t justification = 0;
    RgbColor foreground;
    RgbColor background;
    friend bool operator==(const FontRecord&, const FontRecord&) = default;
};
static_assert(sizeof(FontRecord) == 24, "the font record is 24 bytes");

// Flags: which settings of the record apply.
constexpr std::uint16_t kFontFlagFont = 0x1;
constexpr std::uint16_t kFontFlagStyle = 0x2;
constexpr std::uint16_t kFontFlagSize = 0x4;
constexpr std::uint16_t kFontFlagMode = 0x8;
constexpr std::uint16_t kFontFlagJustification = 0x40;
constexpr std::uint16_t kFontFlagForeground = 0x2000;
constexpr std::uint16_t kFontFlagBackground = 0x4000;

constexpr std::int16_t kSystemFontNumber = 0;

// Style bits.
constexpr std::uint16_t kFontStylePlain = 0;
constexpr std::uint16_t kFontStyleBold = 0x1;
constexpr std::uint16_t kFontStyleItalic = 0x2;
constexpr std::uint16_t kFontStyleUnderline = 0x4;

// Justification: 0 is the natural (left) alignment.
constexpr std::int16_t kJustifyNatural = 0;
constexpr std::int16_t kJustifyCenter = 1;
constexpr std::int16_t kJustifyRight = -1;
constexpr std::int16_t kJustifyLeft = -2;

} // namespace platform
