// The cipher of job notes on its own: no model, no job data, only the choice of
// cipher and key slice.

#include "security/JobNoteEncryption.h"

#include "JobNoteCipher.h"
#include "TestKeys.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace jobnotetest;

namespace {

TEST(JobNoteEncryption, EveryCipherAndKeySliceDecryptsWithOpenSSL) {
    TestKeys keys;
    const auto& table = keys[SecurityKey::JobNoteKeyTable];
    const auto& iv = keys[SecurityKey::JobNoteIV];
    for (const bool aes : {false, true}) {
        // The offset is where the key starts in the table. DES takes 8 bytes from there and AES
        // 32, so AES at 24 reads up to byte 55.
        for (const std::size_t offset : {0u, 8u, 16u, 24u}) {
            SCOPED_TRACE((aes ? "AES at " : "DES at ") + std::to_string(offset));
            std::string out;
            ASSERT_TRUE(EncryptJobNoteText("Hello", JobNoteCipherChoice{aes, offset}, out));
            EXPECT_TRUE(std::regex_match(out, std::regex("[0-9A-F]+"))) << out;
            // The padding is compared too: "Hello" gains three bytes of 3 for DES, or its NUL and
            // ten bytes of 9 for AES.
            EXPECT_EQ(decryptHex(out, aes, table.data() + offset, iv.data()),
                      paddedPlain("Hello", aes));
        }
    }
}

TEST(JobNoteEncryption, WithoutKeyMaterialThereIsNoProtectedForm) {
    TestKeys keys;
    keys.remove(SecurityKey::JobNoteKeyTable);
    // Old content, to show that a failed call empties the output.
    std::string out = "stale";
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(EncryptJobNoteText("Secret42", JobNoteCipherChoice{}, out));
    // The failure may be reported, but the report must not reveal the note's text.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Secret42"), std::string::npos);
    EXPECT_TRUE(out.empty());
}

} // namespace
