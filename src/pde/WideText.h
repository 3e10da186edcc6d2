#pragma once

// Conversions between the wide-character text of the job data's pairs and the
// 8-bit text of tickets and feature blocks. The 8-bit form is always UTF-8,
// whatever the process locale, so that what one dialog saves the next restores.

#include <cstddef>
#include <string>
#include <string_view>

// The text as UTF-8. A wide character that is no Unicode scalar value (a
// surrogate, or beyond U+10FFFF) is written as U+FFFD.
std::string WideToUtf8(std::wstring_view text);

// UTF-8 bytes as wide characters; a malformed sequence becomes one U+FFFD.
std::wstring Utf8ToWide(std::string_view bytes);

// The first at most limit bytes of UTF-8 text, shortened further so that no
// character is cut in two.
std::string_view Utf8Prefix(std::string_view text, std::size_t limit);
