#include "security/SecurityKeys.h"

#include "TestKeys.h"

#include <gtest/gtest.h>

TEST(SecurityKeys, NothingIsConfiguredWithoutASource) {
    SecurityKeySource previous = SetSecurityKeySource(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CopySecurityKey(SecurityKey::AuthMasterKey));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "No AuthMasterKey is configured in the settings.\n");
    SetSecurityKeySource(std::move(previous));
}

TEST(SecurityKeys, MaterialOfTheWrongSizeIsRefusedWithoutShowingIt) {
    TestKeys keys;
    keys.set(SecurityKey::JobNoteIV, std::vector<uint8_t>(15, 'A'));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(CopySecurityKey(SecurityKey::JobNoteIV));
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message, "The setting JobNoteIV must be 16 bytes long.\n");

    auto table = CopySecurityKey(SecurityKey::JobNoteKeyTable);
    ASSERT_TRUE(table);
    EXPECT_EQ(std::vector<uint8_t>(table->data(), table->data() + table->size()),
              keys[SecurityKey::JobNoteKeyTable]);
}
