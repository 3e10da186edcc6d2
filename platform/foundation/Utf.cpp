/*
 * Converts between UTF-8 and UTF-16 strictly, with a separate lossy way to UTF-8. Both UTF-8
 * writers share toUtf8(), whose flag decides whether an unpaired surrogate stops the conversion or
 * is replaced. Decoding accepts only the shortest form of a character, so bytes that decode come
 * back the same when encoded again.
 */
#include "platform/foundation/Utf.h"

#include <cstdint>

namespace platform {

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The lead byte's high bits tell how many bytes follow, each carrying six bits: U+20AC becomes E2
// 82 AC. The code point is not checked here, so callers must not pass a surrogate.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Writes text as UTF-8; an unpaired surrogate becomes U+FFFD when lossy, else
// stops the conversion (answers false).
bool toUtf8(std::u16string_view text, std::string& out, bool lossy) {
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            char32_t cp = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            appendUtf8(out, cp);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            if (!lossy) {
                return false;
            }
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
    return true;
}

} // namespace

std::optional<std::u16string> utf8ToUtf16(std::string_view bytes) {
    std::u16string text;
    // Enough for any input, since no sequence gives more units than it has bytes; four bytes give
    // two units.
    text.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            text += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        std::size_t extra;
        char32_t cp;
        char32_t minimum;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, minimum = 0x10000;
        } else {
            return std::nullopt;
        }
        // Keeps the reads below within bytes: E2 82 at the end of the text needs one more byte and
        // fails.
        if (i + extra >= bytes.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        // Refuses overlong forms such as C0 80 for U+0000, values beyond U+10FFFF, and surrogates
        // written as UTF-8.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (cp >> 10));
            text += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            text += static_cast<char16_t>(cp);
        }
        i += extra + 1;
    }
    return text;
}

std::optional<std::string> utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // On failure out holds the text up to the bad surrogate, and it is dropped.
    if (!toUtf8(text, out, false)) {
        return std::nullopt;
    }
    return out;
}

std::string utf16ToUtf8Lossy(std::u16string_view text) {
    std::string out;
    // The result can be ignored, because a lossy conversion does not fail.
    toUtf8(text, out, true);
    return out;
}

bool isWellFormedUtf16(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Pairs surrogates by the same test as toUtf8(), so text accepted here also passes
        // utf16ToUtf8().
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            ++i;
        } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
            return false;
        }
    }
    return true;
}

} // namespace platform
