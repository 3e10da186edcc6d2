#pragma once

// Reads an authentication token the way the print server does, as far as the job-note
// tests need: the user name and password it carries.

#include "security/KZCFBase64.h"

#include <gcrypt.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace jobnotetest {

struct Credentials {
    bool opened = false;
    std::string userName;
    std::string password;
};

inline uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

inline std::vector<uint8_t> twofishEcbDecrypt(const uint8_t* key, const uint8_t* in,
                                              size_t length) {
    gcry_cipher_hd_t handle;
    std::vector<uint8_t> out(length);
    EXPECT_EQ(gcry_cipher_open(&handle, GCRY_CIPHER_TWOFISH, GCRY_CIPHER_MODE_ECB, 0), 0u);
    EXPECT_EQ(gcry_cipher_setkey(handle, key, 32), 0u);
    EXPECT_EQ(gcry_cipher_decrypt(handle, out.data(), out.size(), in, length), 0u);
    gcry_cipher_close(handle);
    return out;
}

// The credentials in token under the master key; opened is false when its layout does
// not hold together.
inline Credentials openToken(const std::string& token, const std::vector<uint8_t>& masterKey) {
    Credentials credentials;
    std::vector<uint8_t> data = Base64DecodeText(token);
    if (data.size() < 48 || data.size() % 16 != 0)
        return credentials;
    std::vector<uint8_t> outer = twofishEcbDecrypt(masterKey.data(), data.data(), data.size());
    const uint32_t s1 = bigEndian32(&outer[4]);
    if (bigEndian32(&outer[0]) != 1 || s1 + 48 != outer.size())
        return credentials;
    // The session key's words are written big-endian and used as key bytes in host order.
    uint8_t sessionKey[32];
    for (int i = 0; i < 8; ++i) {
        const uint32_t word = bigEndian32(&outer[8 + 4 * i]);
        std::memcpy(sessionKey + 4 * i, &word, 4);
    }
    std::vector<uint8_t> inner = twofishEcbDecrypt(sessionKey, &outer[40], s1);
    const uint32_t n = bigEndian32(&inner[0]);
    if (n < 36 || 4 + n > inner.size())
        return credentials;
    const uint8_t* record = &inner[4];
    const uint32_t u = bigEndian32(record + 4);
    const uint32_t p = bigEndian32(record + 8);
    if (36 + u + p > n)
        return credentials;
    credentials.userName.assign(reinterpret_cast<const char*>(record + 36), u);
    credentials.password.assign(reinterpret_cast<const char*>(record + 36 + u), p);
    credentials.opened = true;
    return credentials;
}

} // namespace jobnotetest
