/*
 * Turns the identity constants into strings and codes that callers can hold, and derives the
 * per-printer identifier from the bundle identifier and a make and model.
 */
#include "pde/PDEIdentity.h"

#include <string>

std::string_view GetBundleID() {
    return kPDEBundleID;
}

platform::StringRef CreatePostscriptDataFileKey() {
    return platform::String::fromUtf8(kPDEPostscriptDataFileKey);
}

uint32_t GetCreatorID() {
    return kPDECreatorID;
}

platform::StringRef CreateNIBFileName() {
    return platform::String::fromUtf8(kPDENIBFileName);
}

platform::StringRef CreateClientIdentifier(const platform::String* makeAndModel) {
    if (makeAndModel == nullptr)
        return nullptr;
    const platform::StringRef bundleID = platform::String::fromUtf8(kPDEBundleID);
    const platform::StringRef suffix = platform::String::fromUtf8(".PInf");
    const std::u16string insert = u"." + std::u16string(makeAndModel->utf16()) + u".PInf";

    // Replace every ".PInf", compared ignoring case, in the bundle identifier.
    std::u16string result;
    // With the make and model "KZO X 1", the ending "AB84A8.PInf" becomes "AB84A8.KZO X 1.PInf" in
    // the loop and "AB84A8.KZO_X_1.PInf" after the last pass.
    const std::u16string_view source = bundleID->utf16();
    std::size_t at = 0;
    while (at < source.size()) {
        const platform::StringRef rest = bundleID->substring(at, suffix->length());
        if (rest->length() == suffix->length() && rest->equalsIgnoringCase(*suffix)) {
            result += insert;
            // The scan steps over the matched source text and never reads what it inserted, so a
            // make and model that itself contains ".PInf" is not expanded again.
            at += suffix->length();
        } else {
            result += source[at];
            ++at;
        }
    }
    for (char16_t& unit : result) {
        if (unit == u' ')
            unit = u'_';
    }
    return platform::String::create(std::move(result));
}
