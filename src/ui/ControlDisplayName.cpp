/*
 * Picks the name to show: the translation if it has text, otherwise the keyword without one
 * leading asterisk.
 */
#include "ui/ControlDisplayName.h"

#include "PPDX/PPDObjects/PPDXElement.h"
#include "platform/foundation/TextEncoding.h"

#include <string_view>

platform::StringRef CopyControlDisplayName(const PPDXElement& element) {
    // A string_view must not be built from a null pointer, so a missing keyword becomes an empty
    // one.
    std::string_view keyword = element.Keyword() != nullptr ? element.Keyword() : "";
    if (!keyword.empty() && keyword.front() == '*')
        keyword.remove_prefix(1);
    return CopyDisplayName(element.Translation(), keyword);
}

platform::StringRef CopyDisplayName(const platform::StringRef& translation,
                                    std::string_view keyword) {
    if (translation && !translation->empty())
        return translation;
    platform::StringRef text =
        platform::String::fromBytes(keyword, platform::TextEncoding::Iso8859_1);
    // Keeps the promise of a non-null result when the conversion gives nothing.
    return text ? text : platform::String::create();
}
