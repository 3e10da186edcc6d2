#include "platform/foundation/String.h"

#include "platform/foundation/Utf.h"

#include <cwctype>
#include <functional>
#include <locale.h>
#include <wctype.h>

namespace platform {

namespace {

// Simple lower-case mapping of one code point, from the C.UTF-8 locale's tables
// when the system has them, else ASCII only.
char32_t foldCase(char32_t cp) {
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (cp < 0x80 || locale == static_cast<locale_t>(0)) {
        return (cp >= U'A' && cp <= U'Z') ? cp + 32 : cp;
    }
    return static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale));
}

// The code point at index i (a pair counts as one), advancing i past it.
char32_t nextCodePoint(const std::u16string& units, std::size_t& i) {
    char16_t unit = units[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF && i < units.size() && units[i] >= 0xDC00 &&
        units[i] <= 0xDFFF) {
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i++] - 0xDC00);
    }
    return unit;
}

} // namespace

String::String(std::u16string units) : mUnits(std::move(units)) {}

StringRef String::create(std::u16string units) {
    return std::make_shared<const String>(std::move(units));
}

StringRef String::fromUtf8(std::string_view utf8) {
    auto units = utf8ToUtf16(utf8);
    return units ? create(std::move(*units)) : nullptr;
}

StringRef String::fromBytes(std::string_view bytes, TextEncoding encoding) {
    auto units = decodeText(bytes, encoding);
    return units ? create(std::move(*units)) : nullptr;
}

bool String::equals(const Value& other) const {
    auto* string = dynamic_cast<const String*>(&other);
    return string && string->mUnits == mUnits;
}

std::size_t String::hash() const {
    return std::hash<std::u16string>{}(mUnits);
}

std::string String::utf8() const {
    return utf16ToUtf8Lossy(mUnits);
}

std::optional<std::string> String::toBytes(TextEncoding encoding) const {
    return encodeText(mUnits, encoding);
}

int String::compare(const String& other, bool ignoringCase) const {
    if (!ignoringCase) {
        int result = mUnits.compare(other.mUnits);
        return result < 0 ? -1 : (result > 0 ? 1 : 0);
    }
    std::size_t i = 0, j = 0;
    while (i < mUnits.size() && j < other.mUnits.size()) {
        char32_t a = foldCase(nextCodePoint(mUnits, i));
        char32_t b = foldCase(nextCodePoint(other.mUnits, j));
        if (a != b) {
            return a < b ? -1 : 1;
        }
    }
    if (i < mUnits.size()) {
        return 1;
    }
    return j < other.mUnits.size() ? -1 : 0;
}

std::size_t String::find(const String& needle, std::size_t from) const {
    return mUnits.find(needle.mUnits, from);
}

bool String::startsWith(const String& prefix) const {
    return std::u16string_view(mUnits).starts_with(prefix.mUnits);
}

bool String::endsWith(const String& suffix) const {
    return std::u16string_view(mUnits).ends_with(suffix.mUnits);
}

StringRef String::substring(std::size_t start, std::size_t count) const {
    if (start >= mUnits.size()) {
        return create();
    }
    return create(mUnits.substr(start, count));
}

StringRef String::appending(const String& other) const {
    return create(mUnits + other.mUnits);
}

} // namespace platform
