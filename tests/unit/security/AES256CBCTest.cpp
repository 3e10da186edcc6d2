/*
 * Checks the AES-256 CBC encryptor and the DoAES256Encrypt wrapper against published vectors and
 * against OpenSSL. The class tests call MakeKey first and then either the single-block forms or
 * Encrypt, which keeps its chaining block in the object between calls. The wrapper tests pass key,
 * IV and a C string in one call and look at padding, truncation and null arguments. Output buffers
 * are often filled with 0xEE beforehand, so an untouched byte can be told from a written or
 * cleared one.
 */
#include "security/AES256CBC.h"

#include "Bytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

using testbytes::fromHex;
using testbytes::toHex;

namespace {

const std::vector<uint8_t> kSp80038aKey =
    fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::vector<uint8_t> kSp80038aIV = fromHex("000102030405060708090a0b0c0d0e0f");

// Reference CBC encryption. OpenSSL's own padding is off, so plain must already be a whole number
// of 16-byte blocks; callers that test padding append it themselves.
std::vector<uint8_t> opensslCbc(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                                const std::vector<uint8_t>& plain) {
    std::vector<uint8_t> out(plain.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, tail = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    // Left on, padding would add a full block to block-aligned input: 16 bytes would come out as
    // 32 and no longer match Encrypt.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), int(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(size_t(n + tail));
    return out;
}

} // namespace

TEST(AES256CBC, BlockFormsMatchTheStandardExample) {
    auto key = fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    auto plain = fromHex("00112233445566778899aabbccddeeff");
    std::vector<uint8_t> iv(16, 0);
    AES256CBC aes;
    aes.MakeKey(key.data(), iv.data());
    ASSERT_TRUE(aes.IsKeyed());
    uint8_t table[16], generic[16];
    // Both forms take the same plain block in turn, so a first call that left state affecting the
    // second would show up here.
    aes.EncryptBlock(plain.data(), table);
    aes.DefEncryptBlock(plain.data(), generic);
    EXPECT_EQ(toHex(table, 16), "8EA2B7CA516745BFEAFC49904B496089");
    EXPECT_EQ(toHex(generic, 16), "8EA2B7CA516745BFEAFC49904B496089");
}

TEST(AES256CBC, CbcMatchesTheModeExampleAcrossCalls) {
    auto plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                         "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const std::string expected = "F58C4C04D6E5F1BA779EABFB5F7BFBD69CFC4E967EDB808D679F777BC6702C7D"
                                 "39F23369A9D9BACFA530E26304231461B2EB05E2C39BE9FCDA6C19078C6A9D1B";
    AES256CBC whole;
    whole.MakeKey(kSp80038aKey.data(), kSp80038aIV.data());
    std::vector<uint8_t> out(plain.size());
    whole.Encrypt(plain.data(), out.data(), out.size());
    EXPECT_EQ(toHex(out), expected);

    // The chain carries from one call to the next; in place works as well.
    AES256CBC pieces;
    pieces.MakeKey(kSp80038aKey.data(), kSp80038aIV.data());
    std::vector<uint8_t> inPlace = plain;
    // The second call has to chain from the ciphertext of block one, not from the IV again. In
    // place, that block has already replaced its plaintext in the buffer, and blocks two to four
    // follow as 48 bytes.
    pieces.Encrypt(inPlace.data(), inPlace.data(), 16);
    pieces.Encrypt(inPlace.data() + 16, inPlace.data() + 16, 48);
    EXPECT_EQ(toHex(inPlace), expected);
}

TEST(AES256CBC, RandomMessagesMatchOpenSSL) {
    testbytes::RandomBytes random(197);
    for (int i = 0; i < 200; ++i) {
        // Multiplying by 16 keeps the length on a block boundary, which both Encrypt and the
        // unpadded reference need.
        auto key = random(32), iv = random(16), plain = random(16 * (1 + random.below(8)));
        AES256CBC aes;
        aes.MakeKey(key.data(), iv.data());
        std::vector<uint8_t> ours(plain.size());
        aes.Encrypt(plain.data(), ours.data(), ours.size());
        ASSERT_EQ(toHex(ours), toHex(opensslCbc(key, iv, plain))) << "case " << i;

        // By now Encrypt has moved the chain on from the IV; the two block forms must still agree
        // with each other.
        uint8_t generic[16];
        aes.DefEncryptBlock(plain.data(), generic);
        uint8_t table[16];
        aes.EncryptBlock(plain.data(), table);
        ASSERT_EQ(toHex(generic, 16), toHex(table, 16)) << "case " << i;
    }
}

TEST(AES256CBC, EncryptIgnoresLengthsThatAreNotWholeBlocks) {
    AES256CBC aes;
    aes.MakeKey(kSp80038aKey.data(), kSp80038aIV.data());
    std::vector<uint8_t> plain(32, 0x41);
    // A bad length is refused as a whole, not rounded down: 17 and 31 each contain one full block,
    // yet not even that block may be written.
    for (size_t n : {size_t(0), size_t(15), size_t(17), size_t(31)}) {
        std::vector<uint8_t> out(32, 0xEE);
        aes.Encrypt(plain.data(), out.data(), n);
        EXPECT_EQ(out, std::vector<uint8_t>(32, 0xEE)) << n;
    }
    // Nothing was chained by the refused calls.
    std::vector<uint8_t> out(16);
    // Same object as in the loop, so a match with a fresh encryption from the IV proves the chain
    // did not move.
    aes.Encrypt(plain.data(), out.data(), 16);
    EXPECT_EQ(toHex(out),
              toHex(opensslCbc(kSp80038aKey, kSp80038aIV, {plain.begin(), plain.begin() + 16})));
}

TEST(AES256CBC, MakeKeyRefusesOtherKeyAndBlockSizes) {
    std::vector<uint8_t> key(32, 1), iv(16, 2), plain(16, 3);
    struct Case {
        int keyLength, blockSize;
    };
    // The first two cases have a wrong key length with the right block size, the third the
    // reverse, so each argument is checked on its own.
    for (Case c : {Case{16, 16}, Case{24, 16}, Case{32, 32}}) {
        AES256CBC aes;
        aes.MakeKey(key.data(), iv.data(), c.keyLength, c.blockSize);
        EXPECT_FALSE(aes.IsKeyed()) << c.keyLength << "/" << c.blockSize;
        std::vector<uint8_t> out(16, 0xEE);
        // Without a key, Encrypt must leave the output alone, even for a valid length.
        aes.Encrypt(plain.data(), out.data(), 16);
        EXPECT_EQ(out, std::vector<uint8_t>(16, 0xEE));
    }
}

// The padded input is the text, its NUL, then 1 to 16 bytes of value count - 1. Empty text: 1 byte
// plus 15 bytes of 14 makes 16. Fifteen characters fill a block with their NUL, so a whole block
// of 16 bytes of 15 follows, giving 32. Thirty characters need a single byte of 0.
TEST(DoAES256Encrypt, PadsWithTheNulAndBytesOfOneLessThanThePadCount) {
    struct Case {
        std::string text;
        size_t cipherLength;
        size_t padCount;
    };
    for (const Case& c : {Case{"", 16, 15}, Case{std::string(15, 'x'), 32, 16},
                          Case{std::string(16, 'y'), 32, 15}, Case{std::string(30, 'z'), 32, 1}}) {
        std::vector<uint8_t> out(64, 0xEE);
        // In and out: the buffer's capacity on entry, the number of ciphertext bytes on return.
        size_t length = out.size();
        DoAES256Encrypt(kSp80038aKey.data(), kSp80038aIV.data(), c.text.c_str(), out.data(),
                        &length);
        ASSERT_EQ(length, c.cipherLength) << c.text.size();

        std::vector<uint8_t> plain(c.text.begin(), c.text.end());
        plain.push_back(0);
        plain.insert(plain.end(), c.padCount, uint8_t(c.padCount - 1));
        ASSERT_EQ(plain.size(), c.cipherLength);
        EXPECT_EQ(toHex(out.data(), length), toHex(opensslCbc(kSp80038aKey, kSp80038aIV, plain)));
        // The rest of the output is cleared.
        EXPECT_EQ(std::vector<uint8_t>(out.begin() + long(length), out.end()),
                  std::vector<uint8_t>(64 - length, 0));
    }
}

// 40 characters and the NUL make 41 bytes, and 7 of padding make 48. A 40-byte buffer has room for
// two blocks, so 32 is reported and the last 8 bytes are zeroed. Under CBC no block depends on a
// later one, hence the equal first 32 bytes.
TEST(DoAES256Encrypt, WritesOnlyTheWholeBlocksThatFit) {
    const std::string text(40, 'q'); // 48 bytes once padded
    std::vector<uint8_t> full(48), cut(40, 0xEE);
    size_t fullLength = full.size(), cutLength = cut.size();
    DoAES256Encrypt(kSp80038aKey.data(), kSp80038aIV.data(), text.c_str(), full.data(),
                    &fullLength);
    DoAES256Encrypt(kSp80038aKey.data(), kSp80038aIV.data(), text.c_str(), cut.data(), &cutLength);
    EXPECT_EQ(fullLength, 48u);
    ASSERT_EQ(cutLength, 32u);
    EXPECT_EQ(toHex(cut.data(), 32), toHex(full.data(), 32));
    EXPECT_EQ(toHex(cut.data() + 32, 8), "0000000000000000");
}

// Each pointer is null in turn; neither the output nor the length may change.
TEST(DoAES256Encrypt, DoesNothingWhenAnArgumentIsMissing) {
    std::vector<uint8_t> out(16, 0xEE);
    size_t length = out.size();
    DoAES256Encrypt(nullptr, kSp80038aIV.data(), "a", out.data(), &length);
    DoAES256Encrypt(kSp80038aKey.data(), nullptr, "a", out.data(), &length);
    DoAES256Encrypt(kSp80038aKey.data(), kSp80038aIV.data(), nullptr, out.data(), &length);
    DoAES256Encrypt(kSp80038aKey.data(), kSp80038aIV.data(), "a", out.data(), nullptr);
    EXPECT_EQ(out, std::vector<uint8_t>(16, 0xEE));
    EXPECT_EQ(length, 16u);
}
