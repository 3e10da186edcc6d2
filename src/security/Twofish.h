#pragma once

#include <cstdint>

// Twofish block encryption (16 rounds) behind the classic block-cipher interface: a key
// instance made with makeKey and keyed with reKey, a cipher instance made with cipherInit,
// and blockEncrypt. Keys of 128, 192 and 256 bits; electronic-codebook mode.

constexpr int DIR_ENCRYPT = 0;
constexpr int DIR_DECRYPT = 1;
constexpr int MODE_ECB = 1;

constexpr int TWOFISH_TRUE = 1;
constexpr int BAD_KEY_DIR = -1;
constexpr int BAD_KEY_MAT = -2;
constexpr int BAD_KEY_INSTANCE = -3;
constexpr int BAD_CIPHER_MODE = -4;
constexpr int BAD_CIPHER_STATE = -5;
constexpr int BAD_INPUT_LEN = -6;
constexpr int BAD_PARAMS = -7;

constexpr int TWOFISH_BLOCK_BITS = 128;
constexpr int TWOFISH_MAX_KEY_BITS = 256;
constexpr int TWOFISH_ROUNDS = 16;

struct keyInstance {
    int direction;
    int keyLen; // in bits
    // The key as 32-bit words: key byte 4i + j is byte j of key32[i], least significant first.
    uint32_t key32[TWOFISH_MAX_KEY_BITS / 32];
    uint32_t sboxKeys[TWOFISH_MAX_KEY_BITS / 64];
    uint32_t subKeys[8 + 2 * TWOFISH_ROUNDS];
    uint32_t keySig; // valid once reKey has run
};

struct cipherInstance {
    int mode;
    uint8_t IV[TWOFISH_BLOCK_BITS / 8];
    uint32_t cipherSig; // valid once cipherInit has run
};

// Prepares `key` for the direction and length. With `keyMaterial` (keyLen / 4 hexadecimal
// digits, key byte 0 first) the key words are filled and the key is scheduled; without it the
// key words are cleared for the caller to fill before calling reKey. Answers 1, BAD_KEY_DIR or
// BAD_KEY_MAT.
int makeKey(keyInstance* key, int direction, int keyLen, const char* keyMaterial);

// Prepares `cipher` for the mode; only MODE_ECB is offered, and it takes no IV. Answers 1 or
// BAD_CIPHER_MODE.
int cipherInit(cipherInstance* cipher, int mode, const char* IV);

// Derives the subkeys and S-box keys from the key words. Answers 1 or BAD_KEY_INSTANCE.
int reKey(keyInstance* key);

// Encrypts `inputLen` bits (a multiple of 128) from `input` to `outBuffer`, which may be the
// same buffer. Answers the number of bits processed or a negative code.
int blockEncrypt(const cipherInstance* cipher, const keyInstance* key, const uint8_t* input,
                 int inputLen, uint8_t* outBuffer);
