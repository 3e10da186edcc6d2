/*
 * Packs up to three bytes into a 24-bit group and reads it back as four 6-bit alphabet indexes,
 * with each character going through one lambda that also counts the line.
 */
#include "security/Base64Encoder.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

size_t Base64Encoder::Encode(const uint8_t* data, size_t length, char* out, bool lineBreaks) {
    size_t written = 0;
    size_t onLine = 0;
    auto put = [&](char c) {
        out[written++] = c;
        if (lineBreaks && ++onLine == kLineLength) {
            out[written++] = '\n';
            onLine = 0;
        }
    };
    for (size_t i = 0; i < length; i += 3) {
        const size_t left = length - i;
        uint32_t group = uint32_t(data[i]) << 16;
        if (left > 1)
            group |= uint32_t(data[i + 1]) << 8;
        if (left > 2)
            group |= data[i + 2];
        put(kAlphabet[(group >> 18) & 0x3f]);
        put(kAlphabet[(group >> 12) & 0x3f]);
        // A lone last byte 0xFF gives the indexes 63 and 48, then padding: "/w==".
        put(left > 1 ? kAlphabet[(group >> 6) & 0x3f] : '=');
        put(left > 2 ? kAlphabet[group & 0x3f] : '=');
    }
    return written;
}
