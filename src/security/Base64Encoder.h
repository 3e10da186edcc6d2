#pragma once

#include <cstddef>
#include <cstdint>

// Base64 with the standard alphabet and "=" padding.
class Base64Encoder {
public:
    static constexpr size_t kLineLength = 64;

    // Writes the encoding of `length` bytes to `out` (no terminator) and answers the number of
    // characters written. With `lineBreaks` a newline follows every 64 characters of encoding.
    // `out` must hold 4 * ceil(length / 3) characters, plus one per line with line breaks.
    static size_t Encode(const uint8_t* data, size_t length, char* out, bool lineBreaks);
};
