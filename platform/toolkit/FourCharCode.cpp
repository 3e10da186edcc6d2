/*
 * Turns four-character codes back into text and checks text before encoding it.
 */
#include "platform/toolkit/FourCharCode.h"

namespace platform {

std::string fourCharCodeText(FourCharCode code) {
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i) {
        // Highest byte first: for 0x6F6B2020, i = 0 shifts by 24 and gives 0x6F, 'o'.
        text[i] = static_cast<char>((code >> (8 * (3 - i))) & 0xFF);
    }
    return text;
}

std::optional<FourCharCode> parseFourCharCode(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    for (char c : text) {
        // Bytes above 0x7F fail whether char is signed or not.
        if (c < 0x20 || c > 0x7E) {
            return std::nullopt;
        }
    }
    return fourCharCode(text);
}

} // namespace platform
