/*
 * Checks the SHA1 class against published digests, against OpenSSL on messages of many lengths,
 * and for its behaviour after a result has been taken. Input() may be called repeatedly, Result()
 * finishes the digest, and Reset() is needed before the object can be used again.
 */
#include "security/SHA1.h"

#include "Bytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>

namespace {

std::string hexOf(const uint32_t (&words)[5]) {
    std::string hex;
    char buffer[9];
    for (uint32_t w : words) {
        std::snprintf(buffer, sizeof buffer, "%08X", w);
        hex += buffer;
    }
    return hex;
}

std::string digest(const std::string& message) {
    SHA1 sha;
    sha.Input(message.data(), message.size());
    uint32_t words[5];
    EXPECT_TRUE(sha.Result(words));
    return hexOf(words);
}

} // namespace

TEST(SHA1, MatchesTheStandardExamples) {
    EXPECT_EQ(digest(""), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    EXPECT_EQ(digest("abc"), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    // At 56 bytes the message leaves no room for the length field in its block, so padding runs
    // into a second one.
    EXPECT_EQ(digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");
}

TEST(SHA1, MillionAsFedInPieces) {
    SHA1 sha;
    // 1000 is not a multiple of the 64-byte block, so a partial block is carried between calls:
    // the first piece leaves 40 bytes.
    const std::string piece(1000, 'a');
    for (int i = 0; i < 1000; ++i)
        sha.Input(piece.data(), piece.size());
    uint32_t words[5];
    ASSERT_TRUE(sha.Result(words));
    EXPECT_EQ(hexOf(words), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F");
}

TEST(SHA1, RandomMessagesMatchOpenSSL) {
    testbytes::RandomBytes random(180);
    // Lengths around the block and padding boundaries, then random ones.
    std::vector<size_t> lengths = {55, 56, 63, 64, 65, 119, 120, 128};
    // The fixed lengths matter because 55 is the longest message whose marker byte and 8-byte
    // length still fit one block: 55 + 1 + 8 = 64.
    for (int i = 0; i < 100; ++i)
        lengths.push_back(random.below(2000));
    for (size_t length : lengths) {
        auto message = random(length);
        SHA1 sha;
        // Feed in two pieces to exercise buffering.
        size_t split = length ? random.below(length) : 0;
        sha.Input(message.data(), split);
        sha.Input(message.data() + split, length - split);
        uint32_t words[5];
        ASSERT_TRUE(sha.Result(words));
        uint8_t ours[20];
        // Each word is written with its highest byte first, the order in which OpenSSL returns the
        // digest.
        for (int w = 0; w < 5; ++w)
            for (int b = 0; b < 4; ++b)
                ours[4 * w + b] = uint8_t(words[w] >> (24 - 8 * b));
        uint8_t theirs[20];
        unsigned int theirLength = 0;
        EVP_Digest(message.data(), message.size(), theirs, &theirLength, EVP_sha1(), nullptr);
        ASSERT_EQ(testbytes::toHex(ours, 20), testbytes::toHex(theirs, 20)) << length;
    }
}

TEST(SHA1, InputAfterTheResultCorruptsUntilReset) {
    SHA1 sha;
    sha.Input("abc", 3);
    uint32_t words[5];
    ASSERT_TRUE(sha.Result(words));
    sha.Input("d", 1);
    // Recognizable values show that a failed Result() leaves the caller's array alone.
    uint32_t untouched[5] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(sha.Result(untouched));
    EXPECT_EQ(untouched[0], 1u);
    sha.Reset();
    sha.Input("abc", 3);
    ASSERT_TRUE(sha.Result(words));
    EXPECT_EQ(hexOf(words), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}
