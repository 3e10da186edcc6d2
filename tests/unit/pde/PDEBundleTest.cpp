/*
 * Checks localized string lookup through PDEBundle, both with a default bundle installed by
 * InitBundle and with one passed to the call. The default is shared static state, so TearDown
 * clears it and each test starts without one.
 */
#include "pde/PDEBundle.h"

#include <gtest/gtest.h>

namespace {

class PDEBundleTest : public ::testing::Test {
protected:
    void TearDown() override { PDEBundle::InitBundle(nullptr); }
    static platform::BundleRef Fixture() {
        return platform::Bundle::open(std::string(KZO_FIXTURES_DIR) + "/bundle-with-strings");
    }
};

TEST_F(PDEBundleTest, LookupsUseTheDefaultBundleWhenNoneIsGiven) {
    EXPECT_FALSE(PDEBundle::CopyLocalizedCFString("PDE Panel Title"));
    EXPECT_FALSE(PDEBundle::CopyLocalizedCFStringFromFile("OK", "Dialogs"));

    PDEBundle::InitBundle(Fixture());
    ASSERT_TRUE(PDEBundle::IsInitialized());
    EXPECT_EQ(PDEBundle::CopyLocalizedCFString("PDE Panel Title")->utf8(), "Printer Features");
    EXPECT_FALSE(PDEBundle::CopyLocalizedCFString("No Such Key"));
}

TEST_F(PDEBundleTest, NamedTableAnswersTheKeyItselfWhenItHasNoString) {
    const platform::BundleRef bundle = Fixture();
    ASSERT_TRUE(bundle);
    EXPECT_EQ(PDEBundle::CopyLocalizedCFStringFromFile("OK", "Dialogs", bundle.get())->utf8(),
              "Confirmer");
    // The Dialogs table has no Cancel entry, so the key comes back, whereas the lookup without a
    // table gives null.
    EXPECT_EQ(PDEBundle::CopyLocalizedCFStringFromFile("Cancel", "Dialogs", bundle.get())->utf8(),
              "Cancel");
}

} // namespace
