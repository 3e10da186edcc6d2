#pragma once

// An immutable Unicode string held as UTF-16. Its length counts UTF-16 code
// units, so a character beyond the Basic Multilingual Plane has length 2.
//
// A string made by create() and the other factories keeps its code units in
// the same allocation as the string and its shared count: one allocation per
// string, whatever its length.

#include "platform/foundation/TextEncoding.h"
#include "platform/foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class String;
using StringRef = std::shared_ptr<const String>;

class String final : public Value {
public:
    // Makes a string of the UTF-16 code units as given (unpaired surrogates are
    // kept; they fail only when the string is encoded).
    explicit String(std::u16string units = {});
    // A copy holds its own code units.
    String(const String& other);
    String& operator=(const String&) = delete;

    // A new string of the code units.
    static StringRef create(std::u16string_view units = {});

    // A new string from UTF-8; null when the bytes are not valid UTF-8.
    static StringRef fromUtf8(std::string_view utf8);

    // A new string from 8-bit text in the encoding; null when a byte sequence
    // cannot be decoded.
    static StringRef fromBytes(std::string_view bytes, TextEncoding encoding);

    ValueType type() const override { return ValueType::String; }
    bool equals(const Value& other) const override;
    std::size_t hash() const override;

    // Number of UTF-16 code units.
    std::size_t length() const { return mUnits.size(); }
    bool empty() const { return mUnits.empty(); }

    // The code unit at index (index < length()).
    char16_t at(std::size_t index) const { return mUnits[index]; }

    std::u16string_view utf16() const { return mUnits; }

    // The text as UTF-8; an unpaired surrogate is written as U+FFFD.
    std::string utf8() const;

    // The text in the encoding; nullopt when a character cannot be represented.
    std::optional<std::string> toBytes(TextEncoding encoding) const;

    // Three-way comparison of the code units (< 0, 0, > 0). Ignoring case compares
    // the simple lower-case mapping of each character.
    int compare(const String& other, bool ignoringCase = false) const;
    bool equalsIgnoringCase(const String& other) const { return compare(other, true) == 0; }

    // Three-way comparison for sorting texts that hold numbers: a run of ASCII
    // digits compares as the number it writes ("10.0.0.9" before "10.0.0.10",
    // "007" equal to "7"), other characters compare ignoring case. Texts that
    // are equal by that measure are ordered by compare(), so the order is total.
    int compareNumerically(const String& other) const;

    // Index of the first occurrence of needle at or after from, or npos.
    std::size_t find(const String& needle, std::size_t from = 0) const;
    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;

    // A new string of count units from start (cut to the end of the string).
    StringRef substring(std::size_t start, std::size_t count = npos) const;

    // A new string of this text followed by other.
    StringRef appending(const String& other) const;

    static constexpr std::size_t npos = std::u16string_view::npos;

    // Only the factories can name this: it marks the constructor of a string
    // whose code units follow it in its shared allocation.
    class InPlace {
        friend class String;
        InPlace() = default;
    };
    String(InPlace, std::u16string_view units) : mUnits(units) {}

private:
    // A shared string of count code units, which fill(char16_t*) writes.
    template <class Fill> static StringRef make(std::size_t count, Fill fill);
    // Keeps a copy of units in mOwned.
    void Own(std::u16string_view units);

    // The code units of a string made by the constructor or copied; none for
    // a string whose units follow it.
    std::unique_ptr<char16_t[]> mOwned;
    std::u16string_view mUnits;
};

} // namespace platform
