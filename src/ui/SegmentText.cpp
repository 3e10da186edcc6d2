/*
 * Converts between wide or UTF-8 text and the locale's multibyte form one character at a time, and
 * reads decimal numbers with a ceiling. The UTF-8 functions go through wide text and the two wide
 * converters, so they share their cuts and failures.
 */
#include "ui/SegmentText.h"

#include "pde/WideText.h"

#include <algorithm>
#include <climits>
#include <cwchar>

std::optional<std::string> ToSegmentText(std::wstring_view text, std::size_t limit) {
    std::string out;
    std::mbstate_t state{};
    char bytes[MB_LEN_MAX];
    for (wchar_t c : text) {
        if (c == L'\0')
            break;
        const std::size_t length = std::wcrtomb(bytes, c, &state);
        // Tested before the limit: as a size_t, -1 is huge and would pass for a character that
        // does not fit, hiding the failure as a cut.
        if (length == static_cast<std::size_t>(-1))
            return std::nullopt;
        // out never exceeds limit, so the subtraction cannot wrap. With limit 5 and 4 bytes held,
        // a 2-byte character ends the text.
        if (length > limit - out.size())
            break;
        out.append(bytes, length);
    }
    return out;
}

std::optional<std::wstring> FromSegmentText(std::string_view bytes) {
    std::wstring out;
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < bytes.size()) {
        wchar_t c = 0;
        const std::size_t length = std::mbrtowc(&c, bytes.data() + at, bytes.size() - at, &state);
        if (length == 0 || length == static_cast<std::size_t>(-2))
            break; // the end of the text, or a character cut at the end
        if (length == static_cast<std::size_t>(-1))
            return std::nullopt;
        out.push_back(c);
        at += length;
    }
    return out;
}

std::optional<std::string> Utf8ToSegmentText(std::string_view utf8, std::size_t limit) {
    return ToSegmentText(Utf8ToWide(utf8), limit);
}

std::optional<std::string> SegmentTextToUtf8(std::string_view bytes) {
    auto wide = FromSegmentText(bytes);
    if (!wide)
        return std::nullopt;
    return WideToUtf8(*wide);
}

long long SegmentDecimal(std::string_view text) {
    constexpr long long kCeiling = 1'000'000'000'000LL;
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r')))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    // Capping at every digit keeps the product near 10^13 at most, far inside long long.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(kCeiling, value * 10 + (text[at] - '0'));
    return negative ? -value : value;
}
