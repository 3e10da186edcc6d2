/*
 * Builds authentication tokens and takes them apart again with libgcrypt and OpenSSL, so the token
 * layout is checked independently of the code that packs it. The helper open undoes the layers in
 * turn: Base64, Twofish under the master key, then Twofish under the session key found in the
 * first layer, which yields the record and its digest. Most tests install TestKeys first, because
 * packing looks up the master key through the key source, and hand the same key to open. The last
 * test takes the key from a settings file instead.
 */
#include "security/UserAuthLib.h"

#include "security/KZCFBase64.h"

#include "Bytes.h"
#include "TestKeys.h"

#include <gcrypt.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <unistd.h>

#include <cstring>
#include <ctime>

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Reads 32 key bytes whatever the pointer refers to, and needs whole 16-byte blocks, since ECB has
// no padding.
std::vector<uint8_t> twofishDecrypt(const uint8_t* key, const std::vector<uint8_t>& in) {
    gcry_cipher_hd_t handle;
    EXPECT_EQ(gcry_cipher_open(&handle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0), 0u);
    EXPECT_EQ(gcry_cipher_setkey(handle, key, 32), 0u);
    std::vector<uint8_t> out(in.size());
    EXPECT_EQ(gcry_cipher_decrypt(handle, out.data(), out.size(), in.data(), in.size()), 0u);
    gcry_cipher_close(handle);
    return out;
}

// Everything the print server reads from a token.
struct OpenedToken {
    // First layer: a word equal to 1, the length s1, 32 session key bytes, s1 bytes still
    // encrypted and 8 zero bytes, hence s1 + 48 in total.
    std::vector<uint8_t> outer;
    uint32_t s1 = 0;
    // The session key as numbers, kept so that tests can compare single words such as the process
    // id.
    uint32_t sessionWords[8] = {};
    // Second layer: the length n, n record bytes, a 20-byte SHA-1 digest and zero fill up to a
    // whole block.
    std::vector<uint8_t> inner;
    uint32_t n = 0;
    std::vector<uint8_t> record;
    std::vector<uint8_t> digest;
};

OpenedToken open(const std::string& token, const std::vector<uint8_t>& masterKey) {
    OpenedToken t;
    auto data = Base64DecodeText(token);
    t.outer = twofishDecrypt(masterKey.data(), data);
    EXPECT_EQ(be32(t.outer.data()), 1u);
    t.s1 = be32(t.outer.data() + 4);
    EXPECT_EQ(t.outer.size(), t.s1 + 48u);
    // The session key's words are written big-endian; as key bytes they are in host order.
    uint8_t sessionKey[32];
    // Each word is kept as a number for the tests and copied in memory order for the cipher; on a
    // little-endian host this reverses its four bytes compared with the token.
    for (int i = 0; i < 8; ++i) {
        t.sessionWords[i] = be32(t.outer.data() + 8 + 4 * i);
        std::memcpy(sessionKey + 4 * i, &t.sessionWords[i], 4);
    }
    EXPECT_EQ(std::vector<uint8_t>(t.outer.end() - 8, t.outer.end()), std::vector<uint8_t>(8, 0));
    // The encrypted part starts at 40, after two 4-byte words and the 32 key bytes.
    t.inner = twofishDecrypt(
        sessionKey, std::vector<uint8_t>(t.outer.begin() + 40, t.outer.begin() + 40 + t.s1));
    t.n = be32(t.inner.data());
    t.record.assign(t.inner.begin() + 4, t.inner.begin() + 4 + t.n);
    t.digest.assign(t.inner.begin() + 4 + t.n, t.inner.begin() + 4 + t.n + 20);
    // Zero fill after the digest.
    for (size_t i = 4 + t.n + 20; i < t.inner.size(); ++i)
        EXPECT_EQ(t.inner[i], 0) << i;
    return t;
}

std::string sha1Of(const std::vector<uint8_t>& bytes) {
    uint8_t digest[20];
    unsigned length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha1(), nullptr);
    return testbytes::toHex(digest, 20);
}

std::string textAt(const std::vector<uint8_t>& record, size_t offset, size_t length) {
    return std::string(record.begin() + long(offset), record.begin() + long(offset + length));
}

} // namespace

TEST(UserAuthLib, TokenSizesFollowTheRecordLength) {
    TestKeys keys;
    struct Case {
        std::string user, password;
        int domainType;
        uint32_t n, s1;
        size_t tokenLength;
    };
    // The first row worked through: n = 36 + 3 + 2 = 41; with 4 length and 20 digest bytes that is
    // 65, so s1 = 16 * (65 / 16) + 16 = 80. The outer layer has 80 + 48 = 128 bytes, and Base64
    // makes 4 * ((128 + 2) / 3) = 172 characters of them.
    const Case cases[] = {
        {"abc", "xy", 2, 41, 80, 172},
        {"", "", 2, 36, 64, 152},
        {"ab", "cd", 2, 40, 80, 172}, // N + 24 = 64: a whole zero block follows
        {std::string(300, 'u'), "pw", 2, 36 + 255 + 2, 320, 492},
        {"abc", "xy", 3, 36, 64, 152}, // another domain type packs empty texts
    };
    for (const Case& c : cases) {
        std::string token;
        ASSERT_EQ(AUTH_packAndEncrypt(c.user.c_str(), c.password.c_str(), "", c.domainType, nullptr,
                                      &token),
                  0)
            << c.user;
        EXPECT_EQ(token.size(), c.tokenLength) << c.user;
        // The Base64 text must stay on one line, without the line breaks some encoders insert.
        EXPECT_EQ(token.find_first_of("\n\r"), std::string::npos);
        OpenedToken t = open(token, keys[SecurityKey::AuthMasterKey]);
        EXPECT_EQ(t.n, c.n) << c.user;
        EXPECT_EQ(t.s1, c.s1) << c.user;
        EXPECT_EQ(t.outer.size(), c.s1 + 48u);
        EXPECT_EQ(4 * ((t.outer.size() + 2) / 3), c.tokenLength);
    }
}

TEST(UserAuthLib, DecryptedTokenHoldsEveryField) {
    TestKeys keys;
    const uint8_t identifier[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::string token;
    // Taken before packing, so that the time word can be bounded from both sides without knowing
    // the exact second.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(UAL_PackAndEncrypt("alice", "s3cret!", "CORP", 2, identifier, &token), 0);
    OpenedToken t = open(token, keys[SecurityKey::AuthMasterKey]);

    // Plain record.
    ASSERT_EQ(t.n, 36u + 5 + 7 + 4);
    ASSERT_EQ(t.record.size(), t.n);
    // The record opens with five big-endian words: 1, the lengths of name, password and domain,
    // and the domain type. With the 16 identifier bytes that makes 36, where the texts begin.
    EXPECT_EQ(be32(&t.record[0]), 1u);
    EXPECT_EQ(be32(&t.record[4]), 5u);
    EXPECT_EQ(be32(&t.record[8]), 7u);
    EXPECT_EQ(be32(&t.record[12]), 4u);
    EXPECT_EQ(be32(&t.record[16]), 2u);
    EXPECT_EQ(std::vector<uint8_t>(t.record.begin() + 20, t.record.begin() + 36),
              std::vector<uint8_t>(identifier, identifier + 16));
    // The texts follow each other without terminators, so each offset is the sum of the lengths
    // before it: 36, 36 + 5 = 41, 41 + 7 = 48.
    EXPECT_EQ(textAt(t.record, 36, 5), "alice");
    EXPECT_EQ(textAt(t.record, 41, 7), "s3cret!");
    EXPECT_EQ(textAt(t.record, 48, 4), "CORP");
    // Digest, in the standard byte order.
    EXPECT_EQ(testbytes::toHex(t.digest), sha1Of(t.record));
    // Inner and outer blocks.
    EXPECT_EQ(t.s1, 16 * ((t.n + 24) / 16) + 16);
    // For n = 52 this is 16 * (76 / 16) + 16 = 80.
    EXPECT_EQ(t.inner.size(), t.s1);
    // Session key words: r1, pid, r2, time, r3, address, r4, r1.
    EXPECT_EQ(t.sessionWords[1], uint32_t(getpid()));
    EXPECT_GE(t.sessionWords[3], uint32_t(before));
    EXPECT_LE(t.sessionWords[3], uint32_t(std::time(nullptr)));
    EXPECT_EQ(t.sessionWords[7], t.sessionWords[0]);
}

TEST(UserAuthLib, SessionKeyIsFreshForEachToken) {
    TestKeys keys;
    const uint8_t identifier[16] = {};
    std::string first, second;
    ASSERT_EQ(UAL_PackAndEncrypt("bob", "pw", "", 2, identifier, &first), 0);
    ASSERT_EQ(UAL_PackAndEncrypt("bob", "pw", "", 2, identifier, &second), 0);
    EXPECT_NE(first, second);
    OpenedToken a = open(first, keys[SecurityKey::AuthMasterKey]);
    OpenedToken b = open(second, keys[SecurityKey::AuthMasterKey]);
    // Compares the first word, because the process id is the same for both tokens and the time may
    // be too.
    EXPECT_NE(a.sessionWords[0], b.sessionWords[0]);
    // With equal input the records match, so the difference between the tokens comes from the
    // session key.
    EXPECT_EQ(a.record, b.record);
}

TEST(UserAuthLib, PackAndEncryptReadsTheIdentifierAndCutsLongTexts) {
    TestKeys keys;
    std::string token;
    // One text is far over the 255-byte limit and one exactly a byte over it, which catches a
    // limit that is off by one.
    const std::string longName(300, 'n'), longPassword(256, 'p');
    ASSERT_EQ(
        AUTH_packAndEncrypt(longName.c_str(), longPassword.c_str(), "ignored", 2, nullptr, &token),
        0);
    OpenedToken t = open(token, keys[SecurityKey::AuthMasterKey]);
    EXPECT_EQ(be32(&t.record[4]), 255u);
    EXPECT_EQ(be32(&t.record[8]), 255u);
    EXPECT_EQ(be32(&t.record[12]), 0u); // the domain string is not packed
    EXPECT_EQ(be32(&t.record[16]), 2u);
    EXPECT_EQ(textAt(t.record, 36, 255), longName.substr(0, 255));
    EXPECT_EQ(textAt(t.record, 36 + 255, 255), longPassword.substr(0, 255));
    // The identifier's last six bytes are zero.
    EXPECT_EQ(std::vector<uint8_t>(t.record.begin() + 30, t.record.begin() + 36),
              std::vector<uint8_t>(6, 0));
}

TEST(UserAuthLib, EmptyTextsWhenTheNameIsEmptyOrATextIsMissing) {
    TestKeys keys;
    struct Case {
        const char *user, *password;
    };
    // Either condition drops both texts: an empty name discards the password given with it, and a
    // missing password discards the name. The record is then the bare 36 bytes.
    for (const Case& c : {Case{"", "pw"}, Case{nullptr, "pw"}, Case{"name", nullptr}}) {
        std::string token;
        ASSERT_EQ(AUTH_packAndEncrypt(c.user, c.password, "", 2, nullptr, &token), 0);
        OpenedToken t = open(token, keys[SecurityKey::AuthMasterKey]);
        EXPECT_EQ(t.n, 36u);
    }
}

TEST(UserAuthLib, FailsWithoutATextOrAMasterKey) {
    TestKeys keys;
    const uint8_t identifier[16] = {};
    // A value left from before shows that a failed call clears the output instead of leaving an
    // old token in it.
    std::string token = "stale";
    // Unlike AUTH_packAndEncrypt, which turns missing texts into empty ones, this function fails
    // on a null text or identifier.
    EXPECT_EQ(UAL_PackAndEncrypt(nullptr, "pw", "", 2, identifier, &token), -1);
    EXPECT_TRUE(token.empty());
    EXPECT_EQ(UAL_PackAndEncrypt("u", nullptr, "", 2, identifier, &token), -1);
    EXPECT_EQ(UAL_PackAndEncrypt("u", "pw", nullptr, 2, identifier, &token), -1);
    EXPECT_EQ(UAL_PackAndEncrypt("u", "pw", "", 2, nullptr, &token), -1);

    // From here the key source answers nullopt for the master key, which must end in an error and
    // not in a token under some other key.
    keys.remove(SecurityKey::AuthMasterKey);
    token = "stale";
    testing::internal::CaptureStderr();
    EXPECT_EQ(AUTH_packAndEncrypt("u", "pw", "", 2, nullptr, &token), -1);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(token.empty());
    EXPECT_NE(report.find("AuthMasterKey"), std::string::npos);
    // The report names the missing key but must not repeat the password.
    EXPECT_EQ(report.find("pw"), std::string::npos);
}

TEST(UserAuthLib, TokenIsEncryptedUnderTheMasterKeyOfTheSettingsFile) {
    testbytes::RandomBytes random(32);
    const auto master = random(32);
    // No TestKeys here: the key has to come through the settings. The flag true writes it as a
    // Base64 data element, which can carry arbitrary bytes.
    TestSettingsFile file({{"AuthMasterKey", {true, master}}});
    std::string token;
    ASSERT_EQ(AUTH_packAndEncrypt("carol", "pw", "", 2, nullptr, &token), 0);
    OpenedToken t = open(token, master);
    EXPECT_EQ(t.n, 36u + 5 + 2);
    EXPECT_EQ(textAt(t.record, 36, 5), "carol");
    EXPECT_EQ(testbytes::toHex(t.digest), sha1Of(t.record));
}
