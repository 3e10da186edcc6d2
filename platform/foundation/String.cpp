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
char32_t nextCodePoint(std::u16string_view units, std::size_t& i) {
    char16_t unit = units[i++];
    if (unit >= 0xD800 && unit <= 0xDBFF && i < units.size() && units[i] >= 0xDC00 &&
        units[i] <= 0xDFFF) {
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i++] - 0xDC00);
    }
    return unit;
}

bool isAsciiDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}

// The run of digits starting at i without its leading zeros, advancing i past
// the whole run.
std::u16string_view digitRun(std::u16string_view units, std::size_t& i) {
    while (i < units.size() && units[i] == u'0' && i + 1 < units.size() &&
           isAsciiDigit(units[i + 1])) {
        ++i;
    }
    const std::size_t start = i;
    while (i < units.size() && isAsciiDigit(units[i])) {
        ++i;
    }
    return units.substr(start, i - start);
}

// Allocates the shared block of a string with room for a number of code
// units after it, and tells where that room begins.
template <class T> struct TrailingUnitsAllocator {
    using value_type = T;

    TrailingUnitsAllocator(std::size_t units, char16_t** room) : mRoomUnits(units), mRoom(room) {}
    template <class U>
    TrailingUnitsAllocator(const TrailingUnitsAllocator<U>& other)
        : mRoomUnits(other.mRoomUnits), mRoom(other.mRoom) {}

    T* allocate(std::size_t n) {
        // The block's size is a multiple of its alignment, which is at least
        // that of char16_t.
        const std::size_t head = n * sizeof(T);
        void* memory = ::operator new(head + mRoomUnits * sizeof(char16_t));
        *mRoom = reinterpret_cast<char16_t*>(static_cast<unsigned char*>(memory) + head);
        return static_cast<T*>(memory);
    }
    void deallocate(T* block, std::size_t) { ::operator delete(block); }

    template <class U> bool operator==(const TrailingUnitsAllocator<U>& other) const {
        return mRoomUnits == other.mRoomUnits && mRoom == other.mRoom;
    }

    std::size_t mRoomUnits;
    char16_t** mRoom;
};

} // namespace

String::String(std::u16string units) {
    Own(units);
}

String::String(const String& other) : Value(other) {
    Own(other.mUnits);
}

void String::Own(std::u16string_view units) {
    if (units.empty())
        return;
    mOwned = std::make_unique_for_overwrite<char16_t[]>(units.size());
    units.copy(mOwned.get(), units.size());
    mUnits = std::u16string_view(mOwned.get(), units.size());
}

template <class Fill> StringRef String::make(std::size_t count, Fill fill) {
    if (count == 0) {
        return std::make_shared<const String>(InPlace(), std::u16string_view());
    }
    char16_t* room = nullptr;
    // The allocation happens before the string is constructed, so room is set
    // by the time the constructor reads it.
    auto string = std::allocate_shared<String>(TrailingUnitsAllocator<String>(count, &room),
                                               InPlace(), std::u16string_view());
    fill(room);
    string->mUnits = std::u16string_view(room, count);
    return string;
}

StringRef String::create(std::u16string_view units) {
    return make(units.size(), [units](char16_t* out) { units.copy(out, units.size()); });
}

StringRef String::fromUtf8(std::string_view utf8) {
    auto units = utf8ToUtf16(utf8);
    return units ? create(*units) : nullptr;
}

StringRef String::fromBytes(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Iso8859_1) {
        // Every byte is the code point of the same value: no intermediate text.
        return make(bytes.size(), [bytes](char16_t* out) {
            for (unsigned char byte : bytes) {
                *out++ = byte;
            }
        });
    }
    auto units = decodeText(bytes, encoding);
    return units ? create(*units) : nullptr;
}

bool String::equals(const Value& other) const {
    auto* string = dynamic_cast<const String*>(&other);
    return string && string->mUnits == mUnits;
}

std::size_t String::hash() const {
    return std::hash<std::u16string_view>{}(mUnits);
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

int String::compareNumerically(const String& other) const {
    const std::u16string_view a = mUnits;
    const std::u16string_view b = other.mUnits;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
            // Without leading zeros, a longer run is a larger number; runs of the
            // same length compare digit by digit.
            const std::u16string_view x = digitRun(a, i);
            const std::u16string_view y = digitRun(b, j);
            if (x.size() != y.size()) {
                return x.size() < y.size() ? -1 : 1;
            }
            if (int order = x.compare(y); order != 0) {
                return order < 0 ? -1 : 1;
            }
            continue;
        }
        const char32_t x = foldCase(nextCodePoint(a, i));
        const char32_t y = foldCase(nextCodePoint(b, j));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    if (i < a.size()) {
        return 1;
    }
    if (j < b.size()) {
        return -1;
    }
    return compare(other);
}

std::size_t String::find(const String& needle, std::size_t from) const {
    return mUnits.find(needle.mUnits, from);
}

bool String::startsWith(const String& prefix) const {
    return mUnits.starts_with(prefix.mUnits);
}

bool String::endsWith(const String& suffix) const {
    return mUnits.ends_with(suffix.mUnits);
}

StringRef String::substring(std::size_t start, std::size_t count) const {
    if (start >= mUnits.size()) {
        return create();
    }
    return create(mUnits.substr(start, count));
}

StringRef String::appending(const String& other) const {
    const std::u16string_view first = mUnits;
    const std::u16string_view second = other.mUnits;
    return make(first.size() + second.size(), [first, second](char16_t* out) {
        first.copy(out, first.size());
        second.copy(out + first.size(), second.size());
    });
}

} // namespace platform
