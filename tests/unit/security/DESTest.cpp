/*
 * Checks the DES routines against classic vectors and OpenSSL. deskey installs a key schedule that
 * later des calls use without being passed it, so the order is always deskey first, then one des
 * call per 8-byte block. The fixture holds the OpenSSL cipher shared by the random comparisons.
 */
#include "security/DES.h"

#include "Bytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

using testbytes::fromHex;
using testbytes::toHex;

namespace {

// Encrypts one block; it replaces whatever schedule was installed before. Input and output are the
// same buffer, so des must cope with that.
std::string ours(const std::vector<uint8_t>& key, std::vector<uint8_t> block) {
    deskey(key.data(), EN0);
    des(block.data(), block.data());
    return toHex(block);
}

// Single DES lives in OpenSSL's legacy provider.
class DESAgainstOpenSSL : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sLegacy = OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading a provider explicitly stops OpenSSL from loading the default one by itself, so
        // it is requested as well.
        sDefault = OSSL_PROVIDER_load(nullptr, "default");
        sCipher = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    }
    static void TearDownTestSuite() {
        // The cipher comes from a provider, so it is released before the providers are unloaded.
        EVP_CIPHER_free(sCipher);
        OSSL_PROVIDER_unload(sDefault);
        OSSL_PROVIDER_unload(sLegacy);
    }
    // ECB takes no IV. With padding off and whole 8-byte blocks, the update call yields all the
    // output and no final call is needed.
    static std::string theirs(const std::vector<uint8_t>& key, const std::vector<uint8_t>& plain) {
        std::vector<uint8_t> out(plain.size() + 8);
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        int n = 0;
        EVP_EncryptInit_ex(ctx, sCipher, nullptr, key.data(), nullptr);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), int(plain.size()));
        EVP_CIPHER_CTX_free(ctx);
        out.resize(size_t(n));
        return toHex(out);
    }
    static inline OSSL_PROVIDER* sLegacy = nullptr;
    static inline OSSL_PROVIDER* sDefault = nullptr;
    static inline EVP_CIPHER* sCipher = nullptr;
};

} // namespace

TEST(DES, MatchesClassicVectors) {
    struct Case {
        const char *key, *plain, *cipher;
    };
    for (const Case& c : {Case{"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
                          Case{"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"}}) {
        EXPECT_EQ(ours(fromHex(c.key), fromHex(c.plain)), c.cipher) << c.key;
    }
}

TEST(DES, ParityBitsOfTheKeyAreIgnored) {
    auto key = fromHex("133457799BBCDFF1");
    auto flipped = key;
    // The lowest bit of every key byte is parity; flipping all eight leaves the 56 effective bits
    // as they were.
    for (auto& b : flipped)
        b ^= 1;
    auto plain = fromHex("0123456789ABCDEF");
    EXPECT_EQ(ours(flipped, plain), ours(key, plain));
}

TEST(DES, DecryptionScheduleUndoesEncryption) {
    auto key = fromHex("0123456789ABCDEF");
    auto block = fromHex("3FA40E8A984D4815");
    // des has no direction of its own: the schedule built with DE1 makes the same call decrypt.
    // The block is the ciphertext of the second classic vector.
    deskey(key.data(), DE1);
    des(block.data(), block.data());
    EXPECT_EQ(toHex(block), "4E6F772069732074");
}

TEST_F(DESAgainstOpenSSL, RandomKeysAndBlocksMatch) {
    ASSERT_NE(sCipher, nullptr) << "OpenSSL's legacy provider is not available";
    testbytes::RandomBytes random(46);
    for (int i = 0; i < 500; ++i) {
        auto key = random(8), plain = random(8);
        ASSERT_EQ(ours(key, plain), theirs(key, plain)) << "case " << i;
    }
}

TEST_F(DESAgainstOpenSSL, ScheduleStaysInstalledAcrossBlocks) {
    ASSERT_NE(sCipher, nullptr);
    testbytes::RandomBytes random(3);
    auto key = random(8), plain = random(64);
    deskey(key.data(), EN0);
    std::vector<uint8_t> out(plain.size());
    // One deskey serves eight blocks. ECB treats each block independently, so a single reference
    // call over all 64 bytes is comparable.
    for (size_t offset = 0; offset < plain.size(); offset += 8)
        des(plain.data() + offset, out.data() + offset);
    EXPECT_EQ(toHex(out), theirs(key, plain));
}
