#pragma once

// The PostScript resource that prints a watermark: a procedure that draws the
// text, and a showpage that runs it before the original showpage, on the first
// page only or on every page.

#include <cstdint>
#include <string>
#include <string_view>

class KZOWatermark;

// Page orientations of the page format that turn the watermark.
inline constexpr int32_t kWatermarkOrientationLandscape = 2;
inline constexpr int32_t kWatermarkOrientationReverseLandscape = 4;

// The resource text for watermark. pageOrientation 2 (landscape) turns the text by
// a further 90 degrees, 4 (reverse landscape) by -90 degrees, any other value
// leaves the angle. A serverLanguage of exactly "ja" uses the font as it is; any
// other re-encodes it to ISO Latin-1 first. The text goes in as hexadecimal in the
// bytes serverLanguage asks for (KZOWatermark::GetWMTextInHex).
std::string watermarkResourceText(const KZOWatermark& watermark, int32_t pageOrientation,
                                  std::string_view serverLanguage);
