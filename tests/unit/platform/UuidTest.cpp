/*
 * Checks that random UUIDs come out in the upper-case version 4 form and that parsing accepts
 * either case but insists on the hyphenated layout.
 */
#include "platform/foundation/Uuid.h"

#include <gtest/gtest.h>
#include <regex>

using namespace platform;

TEST(Uuid, RandomUuidHasTheUpperCaseStandardForm) {
    // The fixed 4 is the version digit; 8, 9, A or B is the variant digit, whose top two bits are
    // 10.
    const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
    std::string first = Uuid::random().string();
    EXPECT_EQ(first.size(), 36u);
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_NE(first, Uuid::random().string());
}

TEST(Uuid, ParsesEitherCaseAndRefusesOtherText) {
    auto uuid = Uuid::parse("56bdad99-8B07-48c9-861A-38201eab84a8");
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->string(), "56BDAD99-8B07-48C9-861A-38201EAB84A8");
    EXPECT_EQ(uuid->bytes()[0], 0x56);
    for (const char* bad :
         {"", "56BDAD99-8B07-48C9-861A-38201EAB84A", "56BDAD998B0748C9861A38201EAB84A8",
          "56BDAD99-8B07-48C9-861A-38201EAB84AG", "56BDAD99+8B07-48C9-861A-38201EAB84A8"}) {
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    }
    EXPECT_EQ(Uuid().string(), "00000000-0000-0000-0000-000000000000");
}
