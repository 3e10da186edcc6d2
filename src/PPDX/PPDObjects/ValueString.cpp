/*
 * Converts between Unicode strings and 8-bit text, and compares a prefix without regard to ASCII
 * case. Value strings are made from Latin-1, while names are decoded in the system encoding first.
 */
#include "PPDX/PPDObjects/ValueString.h"

#include "core/CString.h"
#include "platform/foundation/TextEncoding.h"

platform::StringRef NewValueString(std::string_view text) {
    return platform::String::fromBytes(text, platform::TextEncoding::Iso8859_1);
}

std::string ValueText(const platform::String* value) {
    if (value == nullptr)
        return {};
    CString text(*value);
    const char* bytes = text;
    // A std::string must not be built from a null pointer.
    return bytes != nullptr ? std::string(bytes, static_cast<std::size_t>(text.Size()))
                            : std::string();
}

bool ValueBeginsWithIgnoringCase(const platform::String* value, std::string_view prefix) {
    // The length test keeps at(i) within the value; an empty prefix matches any non-null value.
    if (value == nullptr || value->length() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char16_t unit = value->at(i);
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        char wanted = prefix[i];
        if (wanted >= 'A' && wanted <= 'Z')
            wanted = static_cast<char>(wanted - 'A' + 'a');
        // The cast keeps a prefix byte above 127 from comparing as negative where char is signed:
        // 0xE9 counts as 233, not -23.
        if (unit != static_cast<unsigned char>(wanted))
            return false;
    }
    return true;
}

platform::StringRef NewSystemString(const char* text) {
    std::string_view bytes = text != nullptr ? text : "";
    if (platform::StringRef decoded =
            platform::String::fromBytes(bytes, platform::systemEncoding()))
        return decoded;
    return platform::String::fromBytes(bytes, platform::TextEncoding::Iso8859_1);
}
