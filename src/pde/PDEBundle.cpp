/*
 * Looks localized strings up in the bundle a caller passes or, failing that, in one process-wide
 * default. The UTF-8 overloads only convert the key and hand over to the pointer overloads, where
 * the bundle is chosen and null is handled. InitBundle has to run before the first lookup that
 * names no bundle, which otherwise answers null.
 */
#include "pde/PDEBundle.h"

platform::BundleRef PDEBundle::mBundle;
bool PDEBundle::mInit = false;

void PDEBundle::InitBundle(platform::BundleRef bundle) {
    mBundle = std::move(bundle);
    // Tests the member because the parameter has been moved from; a null bundle clears the flag
    // again.
    mInit = mBundle != nullptr;
}

const platform::Bundle* PDEBundle::Choose(const platform::Bundle* bundle) {
    return bundle != nullptr ? bundle : mBundle.get();
}

platform::StringRef PDEBundle::CopyLocalizedCFString(const platform::String* key,
                                                     const platform::Bundle* bundle) {
    const platform::Bundle* chosen = Choose(bundle);
    if (chosen == nullptr || key == nullptr)
        return nullptr;
    return chosen->localizedString(*key);
}

platform::StringRef PDEBundle::CopyLocalizedCFString(std::string_view key,
                                                     const platform::Bundle* bundle) {
    // This local reference keeps the converted key alive while its raw pointer is in use.
    const platform::StringRef text = platform::String::fromUtf8(key);
    return CopyLocalizedCFString(text.get(), bundle);
}

platform::StringRef PDEBundle::CopyLocalizedCFStringFromFile(const platform::String* key,
                                                             std::string_view table,
                                                             const platform::Bundle* bundle) {
    const platform::Bundle* chosen = Choose(bundle);
    if (chosen == nullptr || key == nullptr)
        return nullptr;
    return chosen->localizedStringOrKey(*key, table);
}

platform::StringRef PDEBundle::CopyLocalizedCFStringFromFile(std::string_view key,
                                                             std::string_view table,
                                                             const platform::Bundle* bundle) {
    const platform::StringRef text = platform::String::fromUtf8(key);
    return CopyLocalizedCFStringFromFile(text.get(), table, bundle);
}
