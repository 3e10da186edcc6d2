/*
 * Converts between bytes and Base64 text, with thin wrappers that carry the same work over to the
 * platform's data and string objects.
 */
#include "security/KZCFBase64.h"

#include "security/Base64Encoder.h"

namespace {

uint32_t sextet(char c) {
    if (c >= 'A' && c <= 'Z')
        return uint32_t(c - 'A');
    if (c >= 'a' && c <= 'z')
        return uint32_t(c - 'a' + 26);
    if (c >= '0' && c <= '9')
        return uint32_t(c - '0' + 52);
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // A character that lands here still takes up six bits of the output, so the text has to come
    // without line breaks.
    return 0;
}

} // namespace

std::string Base64EncodeBytes(std::span<const uint8_t> bytes) {
    // Rounding up to whole groups gives the exact size: 4 bytes need 2 groups, 8 characters.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    text.resize(Base64Encoder::Encode(bytes.data(), bytes.size(), text.data(), false));
    return text;
}

std::vector<uint8_t> Base64DecodeText(std::string_view text) {
    std::vector<uint8_t> bytes;
    if (text.size() <= 3)
        return bytes;
    for (int i = 0; i < 2 && !text.empty() && text.back() == '='; ++i)
        text.remove_suffix(1);
    bytes.reserve(text.size() * 3 / 4);
    uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        // Bits already written out shift off the top of the group. "TWE" brings 19, 22 and 4:
        // after 12 bits 0x4D goes out, after the next 6 0x61, and the last 2 bits are dropped.
        group = (group << 6) | sextet(c);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(uint8_t(group >> bits));
        }
    }
    return bytes;
}

platform::StringRef KZCFBase64CreateEncodedString(const platform::DataRef& data) {
    if (!data)
        return nullptr;
    std::string text = Base64EncodeBytes(data->bytes());
    return platform::String::fromUtf8(text);
}

platform::DataRef KZCFBase64CreateDecodedData(const platform::StringRef& text) {
    if (!text)
        return nullptr;
    // Characters outside ASCII are outside the alphabet: each counts as one character of
    // zero bits.
    std::string ascii;
    ascii.reserve(text->length());
    for (char16_t unit : text->utf16())
        ascii.push_back(unit < 0x80 ? char(unit) : '\0');
    return platform::Data::create(Base64DecodeText(ascii));
}
