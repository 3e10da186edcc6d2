/*
 * Converts numbers, C strings, wide text and length-prefixed strings through buffers the caller
 * owns, and checks digit runs. The functions do not call each other. The formatters and Pascal
 * converters return their output buffer, so a call can be used directly as an argument.
 */
#include "core/CStringUtils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Longest multibyte text wtoi looks at.
constexpr size_t kWtoiMaxBytes = 135;

// Pascal strings count their bytes in one byte.
constexpr size_t kPascalMaxBytes = 255;

} // namespace

extern "C" {

// The longest result, "-2147483648", takes 11 characters plus the terminator, which is exactly the
// 12 bytes allowed.
char* num2String(int value, char* buffer) {
    std::snprintf(buffer, 12, "%d", value);
    return buffer;
}

char* float2String(float value, char* buffer) {
    std::snprintf(buffer, 48, "%9.4f", static_cast<double>(value));
    return buffer;
}

bool validateRangeValues(const char* text, int maxDigits) {
    if (!text) {
        return true;
    }
    int run = 0;
    for (const char* p = text; *p; ++p) {
        if (*p >= '0' && *p <= '9') {
            if (++run > maxDigits) {
                return false;
            }
        } else {
            // Each number in a range counts separately: with maxDigits 2, "12-34" passes and
            // "12-345" fails at the 5.
            run = 0;
        }
    }
    return true;
}

int wtoi(const wchar_t* text) {
    if (!text) {
        return 0;
    }
    // Convert character by character so that the text stops cleanly at the
    // byte limit or at a character the locale cannot represent.
    char converted[kWtoiMaxBytes + 1] = {};
    size_t used = 0;
    std::mbstate_t state{};
    char piece[MB_LEN_MAX];
    for (const wchar_t* p = text; *p; ++p) {
        size_t n = std::wcrtomb(piece, *p, &state);
        // The limit is tested before the copy, so a multibyte character is never split and a byte
        // stays free for the terminator.
        if (n == static_cast<size_t>(-1) || used + n > kWtoiMaxBytes) {
            break;
        }
        std::memcpy(converted + used, piece, n);
        used += n;
    }
    converted[used] = '\0';

    errno = 0;
    long value = std::strtol(converted, nullptr, 10);
    // Where long is wider than int, the cast would otherwise change an out-of-range value.
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

unsigned char* ctoPStr(const char* text, unsigned char* pascal) {
    size_t len = text ? std::strlen(text) : 0;
    if (len > kPascalMaxBytes) {
        len = kPascalMaxBytes;
    }
    pascal[0] = static_cast<unsigned char>(len);
    // A null text arrives here with length 0 and is never passed to memcpy.
    if (len > 0) {
        std::memcpy(pascal + 1, text, len);
    }
    return pascal;
}

char* ptoCStr(const unsigned char* pascal, char* text) {
    size_t len = pascal[0];
    std::memcpy(text, pascal + 1, len);
    text[len] = '\0';
    return text;
}
}
