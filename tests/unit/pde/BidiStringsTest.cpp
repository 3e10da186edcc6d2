// The strings table "BidiStrings" of the built plug-in bundle has a text for
// every key the address strip, the address dialog and the job-properties
// hand-off look up.

#include "Fixtures.h"

#include "pde/PDEBundle.h"

#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BidiStrings, EveryKeyTheDialogsUseHasItsOwnText) {
    std::string error;
    const platform::BundleRef bundle = platform::Bundle::open(PluginBundlePath(), &error);
    ASSERT_TRUE(bundle) << error;
    const char* keys[] = {
        "USE_BIDI",      "PRINTER_ADDR",       "CONFIG_BTN",    "PRINTER_NAME",
        "TWO_WAY_TITLE", "IP_OR_DNS_NAME",     "ENTER_TWO_WAY", "NO_IP_ADDRESS",
        "IP_NOT_CONFIG", "INVALID_IP_ADDRESS", "PRESS_OKAY",
    };
    for (const char* key : keys) {
        SCOPED_TRACE(key);
        const platform::StringRef text = bundle->localizedString(key, "BidiStrings");
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->empty());
        EXPECT_NE(text->utf8(), key);
        // Through the plug-in's own lookup as well.
        EXPECT_TRUE(PDEBundle::CopyLocalizedCFStringFromFile(key, "BidiStrings", bundle.get())
                        ->equals(*text));
    }
}

} // namespace
