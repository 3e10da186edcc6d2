#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// AES encryption with a 256-bit key in CBC mode. The object starts unkeyed; MakeKey keys it
// and sets the chain block to the IV, and each Encrypt call carries the chain on.
class AES256CBC {
public:
    static constexpr int kBlockSize = 16;
    static constexpr int kKeyLength = 32;
    static constexpr int kRounds = 14;

    AES256CBC() = default;
    virtual ~AES256CBC();

    AES256CBC(const AES256CBC&) = delete;
    AES256CBC& operator=(const AES256CBC&) = delete;

    // Keys the object with a 32-byte key and a 16-byte IV (`chain`). Any other key length or
    // block size leaves the object unkeyed.
    void MakeKey(const uint8_t* key, const uint8_t* chain, int keyLength = kKeyLength,
                 int blockSize = kBlockSize);

    bool IsKeyed() const { return mKeyed; }

    // Encrypts n bytes from `in` to `out` in CBC mode. Does nothing unless the object is keyed
    // and n is a non-zero multiple of 16. `in` and `out` may be the same buffer.
    void Encrypt(const uint8_t* in, uint8_t* out, size_t n);

    // Encrypts one 16-byte block with the round keys, without chaining: the table-driven form
    // and the step-by-step form of the same cipher.
    void EncryptBlock(const uint8_t* in, uint8_t* out) const;
    void DefEncryptBlock(const uint8_t* in, uint8_t* out) const;

private:
    bool mKeyed = false;
    std::array<uint32_t, 4 * (kRounds + 1)> mKe{};
    int mBlockSize = kBlockSize;
    std::array<uint8_t, kBlockSize> mChain{};
};

// Encrypts the NUL-terminated `text` under a 32-byte key and 16-byte IV. The plaintext is the
// text, its NUL and then P bytes (1 to 16) of value P - 1 that bring it to a multiple of 16.
// On entry *length is the capacity of `out`; `out` is cleared to that many bytes and *length
// receives the number of ciphertext bytes written. When the padded text does not fit, only
// the whole blocks that fit are written (the leading blocks of the full ciphertext). Does
// nothing when an argument is missing.
void DoAES256Encrypt(const uint8_t* key, const uint8_t* iv, const char* text, uint8_t* out,
                     size_t* length);
