#pragma once

// Text in the job-properties segment: multibyte text in the process's current
// locale (LC_CTYPE), the form the application reads and writes with the C
// library's conversions. Every cut to a field's width falls between two
// characters, never inside one, and a conversion that fails is reported, never
// written or read half.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The text in the locale's multibyte form, at most limit bytes: as many whole
// characters as fit. A NUL character ends the text. nullopt when a character has
// no form in the locale (in the "C" locale, any character beyond ASCII).
std::optional<std::string> ToSegmentText(std::wstring_view text,
                                         std::size_t limit = std::string::npos);

// The wide form of multibyte text read from the segment, up to its first NUL. An
// incomplete character at the very end (a writer that cut inside one) is left
// out; nullopt for bytes that are no text in the locale.
std::optional<std::wstring> FromSegmentText(std::string_view bytes);

// The same for text the job data keeps as UTF-8 (watermark definitions, the
// printer address).
std::optional<std::string> Utf8ToSegmentText(std::string_view utf8,
                                             std::size_t limit = std::string::npos);
std::optional<std::string> SegmentTextToUtf8(std::string_view bytes);

// The number at the start of text as atoi reads it (blanks, a sign, digits);
// 0 when there is none. Saturates at 10^12 either way instead of overflowing.
long long SegmentDecimal(std::string_view text);
