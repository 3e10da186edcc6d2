#pragma once

// OpenSSL's side of the job-note ciphers: decrypts a protected form with the same key
// slice and IV, so a test shows the cipher, key and IV are right, not only the length.

#include "Bytes.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <string>
#include <vector>

namespace jobnotetest {

// Single DES lives in OpenSSL's legacy provider; loaded once for the test program.
inline const EVP_CIPHER* desEcb() {
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
    (void)legacy;
    (void)standard;
    return cipher;
}

// The plaintext of the hexadecimal ciphertext, padding included (none is removed).
inline std::vector<uint8_t> decryptHex(const std::string& hex, bool aes, const uint8_t* key,
                                       const uint8_t* iv) {
    std::vector<uint8_t> cipher = testbytes::fromHex(hex);
    std::vector<uint8_t> plain(cipher.size() + 32);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    int tail = 0;
    EXPECT_EQ(EVP_DecryptInit_ex(ctx, aes ? EVP_aes_256_cbc() : desEcb(), nullptr, key,
                                 aes ? iv : nullptr),
              1);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EXPECT_EQ(EVP_DecryptUpdate(ctx, plain.data(), &n, cipher.data(), int(cipher.size())), 1);
    EXPECT_EQ(EVP_DecryptFinal_ex(ctx, plain.data() + n, &tail), 1);
    EVP_CIPHER_CTX_free(ctx);
    plain.resize(size_t(n + tail));
    return plain;
}

// What each cipher encrypts for text: DES the text with PKCS #5 padding; AES the text, its
// terminator and 1 to 16 bytes of value count - 1.
inline std::vector<uint8_t> paddedPlain(const std::string& text, bool aes) {
    std::vector<uint8_t> plain(text.begin(), text.end());
    if (aes) {
        plain.push_back(0);
        const size_t pad = 16 - plain.size() % 16;
        plain.insert(plain.end(), pad, uint8_t(pad - 1));
    } else {
        const size_t pad = 8 - plain.size() % 8;
        plain.insert(plain.end(), pad, uint8_t(pad));
    }
    return plain;
}

} // namespace jobnotetest
