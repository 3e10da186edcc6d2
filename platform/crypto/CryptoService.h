#pragma once

// Password-based key derivation and one-shot symmetric encryption, backed by
// OpenSSL's libcrypto: PBKDF2 with HMAC-SHA1, and AES-128 in CBC mode with PKCS #7
// padding. A CryptoService is an attachment to those algorithms; it holds no key.
//
// Every call answers a status: 0 on success, otherwise a non-zero code of the
// library (printCryptoError turns it into text).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

using CryptoStatus = unsigned long;

// The status reported when the library gives no code of its own.
constexpr CryptoStatus kCryptoUnknownError = 0xFFFFFFFFul;

using Aes128Key = std::array<std::uint8_t, 16>;
using Aes128Block = std::array<std::uint8_t, 16>;

class CryptoService {
public:
    // Attaches to the algorithms. Answers null, with the status set, when the library
    // does not offer them.
    static std::unique_ptr<CryptoService> attach(CryptoStatus& status);

    ~CryptoService();
    CryptoService(const CryptoService&) = delete;
    CryptoService& operator=(const CryptoService&) = delete;

    // Derives `key` (all of it) from the pass phrase and salt with PBKDF2-HMAC-SHA1.
    CryptoStatus deriveKey(std::string_view passPhrase, std::span<const std::uint8_t> salt,
                           unsigned iterations, std::span<std::uint8_t> key) const;

    // Encrypts `in` with AES-128-CBC and PKCS #7 padding into `out` (replaced).
    CryptoStatus encrypt(const Aes128Key& key, const Aes128Block& iv,
                         std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) const;

    // Decrypts `in` and removes the padding; fails when the length or padding is wrong.
    // `out` is cleared on failure.
    CryptoStatus decrypt(const Aes128Key& key, const Aes128Block& iv,
                         std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) const;

private:
    struct Algorithms;
    explicit CryptoService(std::unique_ptr<Algorithms> algorithms);
    CryptoStatus run(bool encrypting, const Aes128Key& key, const Aes128Block& iv,
                     std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) const;

    std::unique_ptr<Algorithms> mAlgorithms;
};

// Writes "label: reason (status)" on standard error. Nothing but the label and the
// library's reason for the status is written.
void printCryptoError(const char* label, CryptoStatus status);

// Overwrites memory that held secret bytes, in a way the compiler keeps.
void wipeSecret(void* bytes, std::size_t length);

} // namespace platform
