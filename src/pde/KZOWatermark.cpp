#include "pde/KZOWatermark.h"

#include "pde/WideText.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/Utf.h"

#include <array>
#include <cctype>
#include <climits>
#include <optional>
#include <vector>

namespace {

// Fields of the definition string, counted from 1.
constexpr int kFieldXOffset = 1;
constexpr int kFieldYOffset = 2;
constexpr int kFieldRed = 3;
constexpr int kFieldGreen = 4;
constexpr int kFieldBlue = 5;
constexpr int kFieldFirstPageOnly = 7;
constexpr int kFieldAngle = 9;
constexpr int kFieldFontSize = 12;
constexpr int kFieldFontName = 13;

// atoi without its undefined overflow: leading blanks, an optional sign, the
// digits that follow; anything else ends the number. Out-of-range values are
// held at the 32-bit limits.
int32_t readNumber(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
        negative = field[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10 + (field[i] - '0');
        if (value > static_cast<long long>(INT32_MAX) + 1) {
            value = static_cast<long long>(INT32_MAX) + 1;
        }
    }
    if (negative) {
        value = -value;
    }
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    return static_cast<int32_t>(value);
}

// The byte encoding a server language asks for; nullopt for "leave UTF-8 as is".
std::optional<platform::TextEncoding> encodingForServerLanguage(std::string_view language) {
    constexpr std::array<std::string_view, 5> latin1Languages = {"en", "fr", "it", "de", "es"};
    for (std::string_view candidate : latin1Languages) {
        if (language == candidate) {
            return platform::TextEncoding::Iso8859_1;
        }
    }
    if (language == "ja") {
        return platform::TextEncoding::ShiftJis;
    }
    return std::nullopt;
}

// text (UTF-8) in encoding, one character at a time, so that a character the
// encoding lacks costs only itself ("?") and not the whole text. Bytes that are
// not valid UTF-8 are handed on unchanged: there is no text to convert.
std::string encodeForPrinter(const std::string& text, platform::TextEncoding encoding) {
    std::optional<std::u16string> units = platform::utf8ToUtf16(text);
    if (!units) {
        return text;
    }
    std::string bytes;
    for (std::size_t i = 0; i < units->size();) {
        std::size_t length = 1;
        char16_t unit = (*units)[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units->size()) {
            length = 2;
        }
        std::optional<std::string> encoded =
            platform::encodeText(std::u16string_view(*units).substr(i, length), encoding);
        bytes += encoded ? *encoded : std::string("?");
        i += length;
    }
    return bytes;
}

} // namespace

KZOWatermark::KZOWatermark(std::string_view definition)
    : mDefinition(Utf8Prefix(definition, kDefinitionLimit)) {
    std::string_view rest = mDefinition;
    std::vector<std::string_view> fields;
    // Fields 1 to 13 end at a comma; the text is whatever follows.
    while (fields.size() < kFieldFontName) {
        std::size_t start = rest.find_first_not_of(',');
        if (start == std::string_view::npos) {
            rest = {};
            break;
        }
        rest.remove_prefix(start);
        std::size_t end = rest.find(',');
        fields.push_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    }
    std::size_t textStart = rest.find_first_not_of(',');
    std::string_view text =
        textStart == std::string_view::npos ? std::string_view{} : rest.substr(textStart);

    auto field = [&fields](int number) -> std::string_view {
        return static_cast<std::size_t>(number) <= fields.size() ? fields[number - 1]
                                                                 : std::string_view{};
    };
    mXOffset = readNumber(field(kFieldXOffset));
    mYOffset = readNumber(field(kFieldYOffset));
    mRed = readNumber(field(kFieldRed));
    mGreen = readNumber(field(kFieldGreen));
    mBlue = readNumber(field(kFieldBlue));
    mFirstPageOnly = field(kFieldFirstPageOnly) == "1";
    mAngle = readNumber(field(kFieldAngle));
    mFontSize = readNumber(field(kFieldFontSize));
    mFontName = Utf8Prefix(field(kFieldFontName), kFontNameLimit);
    mText = Utf8Prefix(text, kTextLimit);
}

void KZOWatermark::SetFirstPageOnly(std::wstring_view text) {
    mFirstPageOnly = text == L"True";
}

std::string KZOWatermark::GetWMTextInHex(std::string_view serverLanguage) const {
    std::optional<platform::TextEncoding> encoding = encodingForServerLanguage(serverLanguage);
    std::string bytes = encoding ? encodeForPrinter(mText, *encoding) : mText;
    if (bytes.size() > kHexTextLimit / 2) {
        bytes.resize(kHexTextLimit / 2);
    }
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0F];
    }
    return hex;
}
