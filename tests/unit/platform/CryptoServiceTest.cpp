/*
 * Checks CryptoService against known answers for password-based key derivation and AES-128 in CBC
 * mode, then its failures on bad input and the line printCryptoError writes. SetUp attaches a new
 * service for each test. Its calls answer a status, with 0 for success, and put their result in an
 * output argument, so the status is asserted before the result is compared. Keys and expected
 * values are written as hex and converted by the helpers below.
 */
#include "platform/crypto/CryptoService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::CryptoService;
using platform::CryptoStatus;

namespace {

// Takes two digits at a time and ignores an odd last one: "0a1" gives the single byte 0x0a.
std::vector<uint8_t> hexBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Works for vectors and arrays alike, high half of each byte first: 0x2b gives "2b".
template <class Bytes> std::string hexOf(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0xf];
    }
    return hex;
}

// The hex must hold at most N bytes, since the copy does not check the room; fewer leave zeros at
// the end.
template <size_t N> std::array<uint8_t, N> arrayOf(const std::string& hex) {
    std::array<uint8_t, N> a{};
    auto bytes = hexBytes(hex);
    std::copy(bytes.begin(), bytes.end(), a.begin());
    return a;
}

class CryptoServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Not 0 to begin with, so the check below shows that attach has set it.
        CryptoStatus status = 1;
        mService = CryptoService::attach(status);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use mService
        // without checking it.
        ASSERT_NE(mService, nullptr);
        EXPECT_EQ(status, 0u);
    }
    std::unique_ptr<CryptoService> mService;
};

} // namespace

TEST_F(CryptoServiceTest, DerivesPbkdf2HmacSha1KnownAnswers) {
    const std::vector<uint8_t> salt = {'s', 'a', 'l', 't'};
    struct Case {
        unsigned iterations;
        const char* key;
    };
    for (const Case& c : {Case{1, "0c60c80f961f0e71f3a9b524af6012062fe037a6"},
                          Case{2, "ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957"},
                          Case{4096, "4b007901b765489abead49d926f721d065a429c1"}}) {
        // 20 bytes are exactly one SHA-1 result, the size of one PBKDF2 block.
        std::array<uint8_t, 20> key{};
        ASSERT_EQ(mService->deriveKey("password", salt, c.iterations, key), 0u);
        EXPECT_EQ(hexOf(key), c.key) << c.iterations;
        // A shorter key is the start of the longer one.
        platform::Aes128Key shortKey{};
        ASSERT_EQ(mService->deriveKey("password", salt, c.iterations, shortKey), 0u);
        // 16 key bytes are 32 hex digits.
        EXPECT_EQ(hexOf(shortKey), std::string(c.key).substr(0, 32));
    }
}

TEST_F(CryptoServiceTest, EncryptsAes128CbcWithPaddingAndDecryptsBack) {
    auto key = arrayOf<16>("2b7e151628aed2a6abf7158809cf4f3c");
    auto iv = arrayOf<16>("000102030405060708090a0b0c0d0e0f");
    auto plain = hexBytes("6bc1bee22e409f96e93d7e117393172a");
    std::vector<uint8_t> cipher;
    ASSERT_EQ(mService->encrypt(key, iv, plain, cipher), 0u);
    ASSERT_EQ(cipher.size(), 32u); // a whole block of padding follows a whole block
    // Only the first block has a known answer here; the second is the encrypted padding.
    EXPECT_EQ(hexOf(std::vector<uint8_t>(cipher.begin(), cipher.begin() + 16)),
              "7649abac8119b246cee98e9b12e9197d");

    std::vector<uint8_t> back;
    ASSERT_EQ(mService->decrypt(key, iv, cipher, back), 0u);
    EXPECT_EQ(back, plain);

    // Empty input still gets one full block of padding. back holds the earlier plaintext at this
    // point, so finding it empty afterwards shows that decrypt replaces its output.
    std::vector<uint8_t> empty;
    ASSERT_EQ(mService->encrypt(key, iv, {}, empty), 0u);
    EXPECT_EQ(empty.size(), 16u);
    ASSERT_EQ(mService->decrypt(key, iv, empty, back), 0u);
    EXPECT_TRUE(back.empty());
}

TEST_F(CryptoServiceTest, DecryptFailsOnBadLengthOrPadding) {
    auto key = arrayOf<16>("2b7e151628aed2a6abf7158809cf4f3c");
    auto iv = arrayOf<16>("000102030405060708090a0b0c0d0e0f");
    // Filled beforehand to show that a failed decrypt empties its output.
    std::vector<uint8_t> out = {1, 2, 3};
    EXPECT_NE(mService->decrypt(key, iv, {}, out), 0u);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(mService->decrypt(key, iv, std::vector<uint8_t>(15, 0), out), 0u);

    // A block whose plaintext ends in a zero byte has no valid padding.
    std::vector<uint8_t> cipher;
    ASSERT_EQ(mService->encrypt(key, iv, std::vector<uint8_t>(16, 0), cipher), 0u);
    // Encrypting 16 bytes gives 32; cutting off the second block removes the padding and leaves
    // the block of zeros last.
    cipher.resize(16);
    EXPECT_NE(mService->decrypt(key, iv, cipher, out), 0u);
    EXPECT_TRUE(out.empty());
}

TEST(CryptoErrorPrinter, WritesTheLabelAndStatusOnly) {
    // Everything written to stderr is held back until GetCapturedStderr, which also ends the
    // capture.
    testing::internal::CaptureStderr();
    platform::printCryptoError("DeriveKey", platform::kCryptoUnknownError);
    std::string line = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line, "DeriveKey: unknown error (0xffffffff)\n");
}
