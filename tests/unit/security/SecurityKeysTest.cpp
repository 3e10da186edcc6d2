/*
 * Checks where CopySecurityKey() finds its key material: in the settings file, or in an installed
 * TestKeys source that takes its place while it lives. Missing or wrongly sized values must give
 * no key and a message that names the setting without showing its bytes.
 */
#include "security/SecurityKeys.h"

#include "security/UserAuthLib.h"

#include "TestKeys.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> bytesOf(const SecretBytes& secret) {
    return std::vector<uint8_t>(secret.data(), secret.data() + secret.size());
}

std::vector<uint8_t> textBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

TEST(SecurityKeys, MaterialComesFromTheSettingsFile) {
    testbytes::RandomBytes random(56);
    const auto table = random(56), iv = random(16), master = random(32), stringIV = random(16);
    // The flag is true for the entries given as raw bytes and false for those given as text; both
    // must come back byte for byte.
    TestSettingsFile file({
        {"JobNoteKeyTable", {true, table}},
        {"JobNoteIV", {true, iv}},
        {"AuthMasterKey", {true, master}},
        {"PresetPassPhrase", {false, textBytes("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")}},
        {"EncryptedStringSalt", {false, textBytes("abcdefgh")}},
        {"EncryptedStringIV", {true, stringIV}},
    });
    struct Case {
        SecurityKey key;
        std::vector<uint8_t> expected;
    };
    for (const Case& c :
         {Case{SecurityKey::JobNoteKeyTable, table}, Case{SecurityKey::JobNoteIV, iv},
          Case{SecurityKey::AuthMasterKey, master},
          Case{SecurityKey::PresetPassPhrase, textBytes("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")},
          Case{SecurityKey::EncryptedStringSalt, textBytes("abcdefgh")},
          Case{SecurityKey::EncryptedStringIV, stringIV}}) {
        auto bytes = CopySecurityKey(c.key);
        ASSERT_TRUE(bytes) << SecurityKeyName(c.key);
        EXPECT_EQ(bytesOf(*bytes), c.expected) << SecurityKeyName(c.key);
    }
}

TEST(SecurityKeys, MissingOrMisshapenSettingsFailNamingTheKeyOnly) {
    // One byte short of the 32 used above. The repeated letter would be easy to spot if the report
    // printed the value.
    const auto shortKey = std::vector<uint8_t>(31, 'K');
    TestSettingsFile file({{"AuthMasterKey", {true, shortKey}}});
    // The first key has the wrong length and the second is not in the file at all; both must fail
    // the same way.
    for (SecurityKey key : {SecurityKey::AuthMasterKey, SecurityKey::JobNoteIV}) {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CopySecurityKey(key));
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find(SecurityKeyName(key)), std::string::npos) << report;
        EXPECT_EQ(report.find("KKKK"), std::string::npos) << report;
    }
    // No token without a usable master key.
    std::string token = "stale";
    testing::internal::CaptureStderr();
    // Failure is reported as -1, and the old token text is cleared rather than left for the caller
    // to use.
    EXPECT_EQ(AUTH_packAndEncrypt("user", "pw", "", 2, nullptr, &token), -1);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(token.empty());
}

TEST(SecurityKeys, AnInstalledSourceReplacesTheSettings) {
    TestSettingsFile file({{"JobNoteIV", {true, std::vector<uint8_t>(16, 1)}}});
    {
        TestKeys keys;
        // The file holds a valid 16-byte vector, so a failure here proves that the source is not
        // backed up by the settings.
        keys.set(SecurityKey::JobNoteIV, std::vector<uint8_t>(15, 'A'));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(CopySecurityKey(SecurityKey::JobNoteIV));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "The setting JobNoteIV must be 16 bytes long.\n");
        auto table = CopySecurityKey(SecurityKey::JobNoteKeyTable);
        ASSERT_TRUE(table);
        // A wrong entry affects only its own key; the source still delivers the others.
        EXPECT_EQ(bytesOf(*table), keys[SecurityKey::JobNoteKeyTable]);
    }
    // Back to the settings once the source is removed.
    auto iv = CopySecurityKey(SecurityKey::JobNoteIV);
    ASSERT_TRUE(iv);
    EXPECT_EQ(bytesOf(*iv), std::vector<uint8_t>(16, 1));
}
