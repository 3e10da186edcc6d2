#pragma once

// Localized strings of the plug-in bundle. The session makes its bundle the
// default once (InitBundle); every lookup then works without naming a bundle.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/String.h"

#include <string_view>

class PDEBundle {
public:
    // Makes bundle the default of every later lookup that names none.
    static void InitBundle(platform::BundleRef bundle);

    // The default bundle; null before InitBundle.
    static const platform::BundleRef& GetBundle() { return mBundle; }
    static bool IsInitialized() { return mInit; }

    // The string for key in the default strings table of bundle (or of the default
    // bundle when none is given); null when the table has none, or without a bundle.
    static platform::StringRef CopyLocalizedCFString(const platform::String* key,
                                                     const platform::Bundle* bundle = nullptr);
    static platform::StringRef CopyLocalizedCFString(std::string_view key,
                                                     const platform::Bundle* bundle = nullptr);

    // The string for key in the strings table named table, or key itself when the
    // table has no string for it; null without a bundle or a key.
    static platform::StringRef
    CopyLocalizedCFStringFromFile(const platform::String* key, std::string_view table,
                                  const platform::Bundle* bundle = nullptr);
    static platform::StringRef
    CopyLocalizedCFStringFromFile(std::string_view key, std::string_view table,
                                  const platform::Bundle* bundle = nullptr);

private:
    static const platform::Bundle* Choose(const platform::Bundle* bundle);

    static platform::BundleRef mBundle;
    static bool mInit;
};
