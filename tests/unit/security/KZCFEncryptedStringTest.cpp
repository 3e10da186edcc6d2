/*
 * Tests encrypted strings: a pass phrase and a configured salt are turned into a key by PBKDF2,
 * the UTF-8 text is encrypted with AES-128 in CBC mode under a configured IV, and the result is
 * Base64 text. TestKeys supplies the salt and IV, so one has to be alive around each call.
 * Failures return null and write a report to stderr, which the tests capture.
 */
#include "security/KZCFEncryptedString.h"

#include "security/KZCFBase64.h"

#include "TestKeys.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

using platform::String;
using platform::StringRef;

namespace {

const StringRef kPassPhrase = String::fromUtf8("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
// Differs from the first in its last digit alone.
const StringRef kOtherPassPhrase = String::fromUtf8("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F1");

// The encrypted form computed directly with OpenSSL from the same settings.
std::string reference(const std::string& plain, TestKeys& keys) {
    const auto& salt = keys[SecurityKey::EncryptedStringSalt];
    const auto& iv = keys[SecurityKey::EncryptedStringIV];
    std::string phrase = kPassPhrase->utf8();
    // 16 bytes, the key size of AES-128; the derivation uses SHA-1 with 1000 rounds.
    unsigned char key[16];
    PKCS5_PBKDF2_HMAC_SHA1(phrase.data(), int(phrase.size()), salt.data(), int(salt.size()), 1000,
                           16, key);
    // Padding stays on here and adds 1 to 16 bytes, so even empty text encrypts to one full block.
    std::vector<uint8_t> out(plain.size() + 16);
    int n = 0, tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, key, iv.data());
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const uint8_t*>(plain.data()),
                      int(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(size_t(n + tail));
    return Base64EncodeBytes(out);
}

} // namespace

TEST(KZCFEncryptedString, MatchesPbkdf2AndAes128CbcOfTheSettings) {
    TestKeys keys;
    // An empty text, plain ASCII, and characters of two and three UTF-8 bytes.
    for (const std::string text : {"", "Operator: please staple", "Gr\u00fc\u00dfe \u65e5\u672c"}) {
        auto encrypted = KZCFCreateEncryptedString(String::fromUtf8(text), kPassPhrase);
        ASSERT_NE(encrypted, nullptr);
        EXPECT_EQ(encrypted->utf8(), reference(text, keys)) << text;
    }
    // No text is the empty text.
    auto none = KZCFCreateEncryptedString(nullptr, kPassPhrase);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->utf8(), reference("", keys));
}

TEST(KZCFEncryptedString, RoundTripsUnderOnePassPhraseAndFailsUnderAnother) {
    TestKeys keys;
    for (const std::string text :
         {"", "1234", "A note of some length that spans several blocks", "\u00e9\u00e8\u00ea"}) {
        auto encrypted = KZCFCreateEncryptedString(String::fromUtf8(text), kPassPhrase);
        ASSERT_NE(encrypted, nullptr);
        auto decrypted = KZCFCreateDecryptedString(encrypted, kPassPhrase);
        ASSERT_NE(decrypted, nullptr);
        EXPECT_EQ(decrypted->utf8(), text);

        testing::internal::CaptureStderr();
        auto wrong = KZCFCreateDecryptedString(encrypted, kOtherPassPhrase);
        // Ends the capture as well as returning the text; Google Test allows one stderr capture at
        // a time, so each round must finish its own.
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(wrong, nullptr) << text;
        // rfind with position 0 tests for a prefix: the report must begin with this name.
        EXPECT_EQ(report.rfind("cdsaDecrypt: ", 0), 0u) << report;
    }
}

TEST(KZCFEncryptedString, ValuesWrittenUnderOtherSettingsDoNotDecrypt) {
    StringRef encrypted;
    {
        // The inner scope ends these settings before the second set is created, while the
        // encrypted text outlives them. The pass phrase stays the same, so the settings are what
        // makes decryption fail.
        TestKeys keys(1);
        encrypted = KZCFCreateEncryptedString(String::fromUtf8("secret note"), kPassPhrase);
    }
    TestKeys other(2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(KZCFCreateDecryptedString(encrypted, kPassPhrase), nullptr);
    testing::internal::GetCapturedStderr();
}

TEST(KZCFEncryptedString, DamagedOrMissingTextGivesNone) {
    TestKeys keys;
    testing::internal::CaptureStderr();
    EXPECT_EQ(KZCFCreateDecryptedString(nullptr, kPassPhrase), nullptr);
    // "YQ" is too short to decode to any bytes, so this covers empty ciphertext; the next text
    // contains characters outside the alphabet.
    EXPECT_EQ(KZCFCreateDecryptedString(String::fromUtf8("YQ"), kPassPhrase), nullptr);
    EXPECT_EQ(KZCFCreateDecryptedString(String::fromUtf8("not base64 at all"), kPassPhrase),
              nullptr);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("cdsaDecrypt: "), std::string::npos);
}

TEST(KZCFEncryptedString, FailsWithoutConfiguredSaltOrIV) {
    for (SecurityKey missing : {SecurityKey::EncryptedStringSalt, SecurityKey::EncryptedStringIV}) {
        // Created anew for each round, so just one setting is missing at a time.
        TestKeys keys;
        keys.remove(missing);
        testing::internal::CaptureStderr();
        EXPECT_EQ(KZCFCreateEncryptedString(String::fromUtf8("x"), kPassPhrase), nullptr);
        std::string report = testing::internal::GetCapturedStderr();
        // The report has to name the missing setting, so that a wrong configuration can be traced.
        EXPECT_NE(report.find(SecurityKeyName(missing)), std::string::npos) << report;
    }
}
