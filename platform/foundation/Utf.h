#pragma once

// Strict UTF-8 / UTF-16 transcoding used by String and the text encodings.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// UTF-8 to UTF-16; nullopt for malformed UTF-8 (bad sequences, overlong forms,
// encoded surrogates, code points above U+10FFFF).
std::optional<std::u16string> utf8ToUtf16(std::string_view bytes);

// UTF-16 to UTF-8; nullopt when the text holds an unpaired surrogate.
std::optional<std::string> utf16ToUtf8(std::u16string_view text);

// UTF-16 to UTF-8 with every unpaired surrogate written as U+FFFD.
std::string utf16ToUtf8Lossy(std::u16string_view text);

// True when every surrogate in the text is part of a pair.
bool isWellFormedUtf16(std::u16string_view text);

} // namespace platform
