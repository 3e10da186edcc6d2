/*
 * Fixes the exact identifier strings and the creator number that the extension's identity
 * functions return.
 */
#include "pde/PDEIdentity.h"

#include <gtest/gtest.h>

namespace {

// Spaces in the make and model become underscores, and the result goes between the extension's
// identifier and ".PInf": "ACME X1 PS" gives "ACME_X1_PS". A null name gives a null identifier.
TEST(PDEIdentity, ClientIdentifierInsertsTheMakeAndModelWithUnderscores) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ACME X1 PS", "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.ACME_X1_PS.PInf"},
        {"KZO9000", "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.KZO9000.PInf"},
    };
    for (const auto& [makeAndModel, expected] : cases) {
        const platform::StringRef client =
            CreateClientIdentifier(platform::String::fromUtf8(makeAndModel).get());
        ASSERT_TRUE(client);
        EXPECT_EQ(client->utf8(), expected);
    }
    EXPECT_FALSE(CreateClientIdentifier(nullptr));
}

TEST(PDEIdentity, ConstantsNameTheExtension) {
    EXPECT_EQ(GetBundleID(), "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.PInf");
    EXPECT_EQ(CreatePostscriptDataFileKey()->utf8(),
              "KZO.PSData.com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.PInf");
    EXPECT_EQ(GetCreatorID(), 0x4B5A4F32u); // "KZO2"
}

} // namespace
