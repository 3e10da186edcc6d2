/*
 * Makes, reads and writes 128-bit identifiers in one byte order: byte 0 is the first pair of hex
 * digits in the text. parse() takes either letter case and string() writes upper case, so a round
 * trip normalises the text.
 */
#include "platform/foundation/Uuid.h"

#include <cerrno>
#include <cstdlib>
#include <sys/random.h>

namespace platform {

Uuid Uuid::random() {
    std::array<std::uint8_t, 16> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so got marks
        // where the next call resumes.
        ssize_t n = ::getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            // No random source means no unique identifiers; nothing sane remains.
            std::abort();
        }
        got += static_cast<std::size_t>(n);
    }
    // Only the top four bits change: 0xAB becomes 0x4B, and string() then shows a 4 as the first
    // digit of the third group.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t byte = 0;
    // i advances by one over a dash and by two over a digit pair, so the 32 digits fill exactly 16
    // bytes.
    for (std::size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') {
                return std::nullopt;
            }
            ++i;
            continue;
        }
        int value = 0;
        for (int k = 0; k < 2; ++k, ++i) {
            char c = text[i];
            int digit = (c >= '0' && c <= '9')   ? c - '0'
                        : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                 : -1;
            if (digit < 0 || i == 8 || i == 13 || i == 18 || i == 23) {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        bytes[byte++] = static_cast<std::uint8_t>(value);
    }
    return Uuid(bytes);
}

std::string Uuid::string() const {
    static const char hex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < mBytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += '-';
        }
        text += hex[mBytes[i] >> 4];
        text += hex[mBytes[i] & 15];
    }
    return text;
}

} // namespace platform
