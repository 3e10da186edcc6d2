/*
 * Checks the Twofish code in three ways: against fixed vectors, against libgcrypt on seeded random
 * input, and by the codes it returns for bad arguments. Two helpers take the same key and plain
 * bytes and return the cipher text as hex, one through the code under test and one through
 * libgcrypt, so that results compare as strings. The code under test needs its calls in order:
 * makeKey, then reKey if the key words were filled by hand, then cipherInit and blockEncrypt.
 */
#include "security/Twofish.h"

#include "Bytes.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

using testbytes::fromHex;
using testbytes::toHex;

namespace {

// Encrypts with a key given as bytes, filling the key words the way the token does.
std::string ours(const std::vector<uint8_t>& key, const std::vector<uint8_t>& plain) {
    keyInstance ki;
    cipherInstance ci;
    // A null key text sets only direction and length; the words are filled below with OR, which
    // relies on their being zero after this call.
    EXPECT_EQ(makeKey(&ki, DIR_ENCRYPT, int(key.size() * 8), nullptr), TWOFISH_TRUE);
    // Packs four bytes to a word, lowest byte first: 01 23 45 67 becomes 0x67452301.
    for (size_t i = 0; i < key.size(); ++i)
        ki.key32[i / 4] |= uint32_t(key[i]) << (8 * (i % 4));
    // Words written directly take effect only once the key schedule is computed from them.
    EXPECT_EQ(reKey(&ki), TWOFISH_TRUE);
    EXPECT_EQ(cipherInit(&ci, MODE_ECB, nullptr), TWOFISH_TRUE);
    std::vector<uint8_t> out(plain.size());
    EXPECT_EQ(blockEncrypt(&ci, &ki, plain.data(), int(plain.size() * 8), out.data()),
              int(plain.size() * 8));
    return toHex(out);
}

std::string gcrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& plain) {
    // Callers pass 16 or 32 bytes; libgcrypt has a separate algorithm number for each size.
    int algorithm = key.size() == 16 ? GCRY_CIPHER_TWOFISH128 : GCRY_CIPHER_TWOFISH;
    gcry_cipher_hd_t handle;
    EXPECT_EQ(gcry_cipher_open(&handle, algorithm, GCRY_CIPHER_MODE_ECB, 0), 0u);
    EXPECT_EQ(gcry_cipher_setkey(handle, key.data(), key.size()), 0u);
    std::vector<uint8_t> out(plain.size());
    EXPECT_EQ(gcry_cipher_encrypt(handle, out.data(), out.size(), plain.data(), plain.size()), 0u);
    gcry_cipher_close(handle);
    return toHex(out);
}

} // namespace

TEST(Twofish, MatchesPublishedVectors) {
    struct Case {
        const char *key, *plain, *cipher;
    };
    // The cases keep pointers into these two strings, so the strings must outlive the table.
    const std::string zero128(32, '0'), zero256(64, '0');
    const Case cases[] = {
        {zero128.c_str(), "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"0123456789ABCDEFFEDCBA98765432100011223344556677", "00000000000000000000000000000000",
         "CFD1D2E5A9BE9CDF501F13B892BD2248"},
        {"0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF",
         "00000000000000000000000000000000", "37527BE0052334B89F0CFCCAE87CFA20"},
        // The first steps of the 256-bit ECB table, where each key and text come from the
        // step before.
        {zero256.c_str(), "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
        {zero256.c_str(), "57FF739D4DC92C1BD7FC01700CC8216F", "D43BB7556EA32E46F2A282B7D45B4E0D"},
        {"57FF739D4DC92C1BD7FC01700CC8216F00000000000000000000000000000000",
         "D43BB7556EA32E46F2A282B7D45B4E0D", "90AFE91BB288544F2C32DC239B2635E6"},
        {"D43BB7556EA32E46F2A282B7D45B4E0D57FF739D4DC92C1BD7FC01700CC8216F",
         "90AFE91BB288544F2C32DC239B2635E6", "6CB4561C40BF0A9705931CB6D408E7FA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ours(fromHex(c.key), fromHex(c.plain)), c.cipher) << c.key;

        // The same through key text.
        keyInstance ki;
        cipherInstance ci;
        // Four bits to a hex digit: 48 digits make a 192-bit key.
        int bits = int(std::string(c.key).size() * 4);
        ASSERT_EQ(makeKey(&ki, DIR_ENCRYPT, bits, c.key), TWOFISH_TRUE);
        ASSERT_EQ(cipherInit(&ci, MODE_ECB, nullptr), TWOFISH_TRUE);
        auto block = fromHex(c.plain);
        // Input and output are the same buffer, so this also covers encryption in place.
        ASSERT_EQ(blockEncrypt(&ci, &ki, block.data(), 128, block.data()), 128);
        EXPECT_EQ(toHex(block), c.cipher) << c.key;
    }
}

TEST(Twofish, RandomKeysAndBlocksMatchLibgcrypt) {
    // libgcrypt expects this call before its other functions, as it initializes the library.
    ASSERT_NE(gcry_check_version(nullptr), nullptr);
    testbytes::RandomBytes random(1998);
    for (int i = 0; i < 300; ++i) {
        size_t keyBytes = i % 4 == 3 ? 16 : 32;
        auto key = random(keyBytes), plain = random(16 * (1 + random.below(6)));
        ASSERT_EQ(ours(key, plain), gcrypt(key, plain)) << "case " << i;
    }
}

TEST(Twofish, RefusesBadArguments) {
    keyInstance ki;
    cipherInstance ci;
    EXPECT_EQ(makeKey(&ki, 2, 256, nullptr), BAD_KEY_DIR);
    EXPECT_EQ(makeKey(&ki, DIR_ENCRYPT, 100, nullptr), BAD_KEY_MAT);
    // The text has the full 32 digits for 128 bits, so the two X characters are the sole reason
    // for refusal.
    EXPECT_EQ(makeKey(&ki, DIR_ENCRYPT, 128, "0123456789abcdefXX23456789abcdef"), BAD_KEY_MAT);
    EXPECT_EQ(cipherInit(&ci, 2, nullptr), BAD_CIPHER_MODE);

    uint8_t block[32] = {};
    ASSERT_EQ(cipherInit(&ci, MODE_ECB, nullptr), TWOFISH_TRUE);
    ASSERT_EQ(makeKey(&ki, DIR_ENCRYPT, 256, nullptr), TWOFISH_TRUE);
    // Not yet keyed.
    EXPECT_EQ(blockEncrypt(&ci, &ki, block, 128, block), BAD_KEY_INSTANCE);
    ASSERT_EQ(reKey(&ki), TWOFISH_TRUE);
    // Lengths are in bits: 100 is not a whole 128-bit block, while 256 is two blocks and fills the
    // 32-byte buffer.
    EXPECT_EQ(blockEncrypt(&ci, &ki, block, 100, block), BAD_INPUT_LEN);
    EXPECT_EQ(blockEncrypt(&ci, &ki, block, 256, block), 256);
}
