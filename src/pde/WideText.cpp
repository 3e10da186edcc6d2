/*
 * Converts between wide characters and UTF-8 one character at a time, and cuts UTF-8 at a byte
 * limit. Encoding swaps values that are no Unicode scalar for U+FFFD before the bytes are packed.
 * Decoding takes a sequence's length from its lead byte and leaves the verdict to the platform's
 * strict decoder. Malformed input does not stop a conversion: it becomes U+FFFD and the walk goes
 * on.
 */
#include "pde/WideText.h"

#include "platform/foundation/Utf.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Does no checking of its own: the caller has already replaced surrogates and values beyond
// U+10FFFF. U+20AC, for example, takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::string WideToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wide : text) {
        auto c = static_cast<char32_t>(wide);
        // A negative wchar_t turns into a huge char32_t in the cast, so the upper bound catches it
        // too.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = kReplacement;
        appendUtf8(out, c);
    }
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Zero marks a byte that cannot start a sequence: a stray continuation byte (80 to BF) or
        // F8 and above.
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // Let the strict decoder judge the sequence (overlong forms, surrogates).
        if (length != 0 && i + length <= bytes.size()) {
            const auto units = platform::utf8ToUtf16(bytes.substr(i, length));
            if (units && !units->empty()) {
                char32_t c = (*units)[0];
                // Two units are a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
                // U+1F600.
                if (units->size() == 2)
                    c = 0x10000 + ((c - 0xD800) << 10) + ((*units)[1] - 0xDC00);
                out.push_back(static_cast<wchar_t>(c));
                i += length;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(kReplacement));
        // Stepping past the lead byte guarantees progress, and swallowing the continuation bytes
        // after it keeps one broken sequence to one U+FFFD. In E2 82 41 the 41 survives as "A".
        ++i;
        while (i < bytes.size() && isContinuation(static_cast<unsigned char>(bytes[i])))
            ++i;
    }
    return out;
}

// The result views the caller's bytes and owns nothing. With "a" followed by E2 82 AC and a limit
// of 3, the walk goes back from AC to E2 and returns just "a".
std::string_view Utf8Prefix(std::string_view text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    // Step back over at most three continuation bytes to the lead byte of the cut
    // character, which is left out as it does not fit whole. Bytes that are no
    // UTF-8 sequence are cut where the limit falls.
    std::size_t lead = limit;
    while (lead > 0 && limit - lead < 3 && isContinuation(static_cast<unsigned char>(text[lead])))
        --lead;
    const std::size_t end = isContinuation(static_cast<unsigned char>(text[lead])) ? limit : lead;
    return text.substr(0, end);
}
