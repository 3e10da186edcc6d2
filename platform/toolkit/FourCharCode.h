#pragma once

// Four-character codes: signatures of control ids, commands, event classes, kinds
// and property tags, held big-endian in 32 bits ('ok  ' is 0x6F6B2020).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using FourCharCode = std::uint32_t;

// The code of up to four characters; a shorter text is padded with spaces on the
// right ("ok" is 'ok  '). Characters past the fourth are ignored.
constexpr FourCharCode fourCharCode(std::string_view text) {
    FourCharCode code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        char c = i < text.size() ? text[i] : ' ';
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    return code;
}

// The four characters of a code ("ok  ").
std::string fourCharCodeText(FourCharCode code);

// The code of a text of one to four printable ASCII characters (padded as above);
// nullopt for anything else.
std::optional<FourCharCode> parseFourCharCode(std::string_view text);

} // namespace platform
