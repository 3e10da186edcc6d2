/*
 * Encrypts 16-byte blocks with Twofish. The q permutations and the MDS products are tabulated at
 * compile time, and the function h built on them serves twice: reKey uses it with the key words to
 * derive the subkeys, and blockEncrypt uses it with the S-box key words as the core of each round.
 * A caller runs makeKey, fills key32 and runs reKey if it passed no key text, runs cipherInit, and
 * then encrypts. Signatures in the two instances let blockEncrypt refuse one that is not ready.
 */
#include "security/Twofish.h"

#include <cstring>

namespace {

constexpr uint32_t kKeySignature = 0x4B455953;    // marks a scheduled key instance
constexpr uint32_t kCipherSignature = 0x43495048; // marks an initialised cipher instance

// In both rotations n must lie between 1 and 31, since a shift by 32 is undefined for a 32-bit
// word.
constexpr uint32_t rotl(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}
constexpr uint32_t rotr(uint32_t v, int n) {
    return (v >> n) | (v << (32 - n));
}

// The 4-bit tables of the two fixed byte permutations q0 and q1.
constexpr uint8_t kQTables[2][4][16] = {
    {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
     {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
     {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
     {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
    {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
     {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
     {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
     {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}}};

// Rotates a 4-bit value right by one: 0x1 becomes 0x8.
constexpr uint8_t ror4(uint8_t v) {
    return uint8_t(((v >> 1) | (v << 3)) & 0xf);
}

// Splits x into nibbles and runs two rounds of mixing and table lookup. For q0 and x = 0 the first
// lookups give 8 and 0xE, mixing makes them 6 and 0xF, and the second lookups give 9 and 0xA, so
// the result is 0xA9.
constexpr uint8_t qPermute(int which, uint8_t x) {
    const auto& t = kQTables[which];
    uint8_t a = x >> 4, b = x & 0xf;
    uint8_t a1 = a ^ b, b1 = uint8_t((a ^ ror4(b) ^ (8 * a)) & 0xf);
    uint8_t a2 = t[0][a1], b2 = t[1][b1];
    uint8_t a3 = a2 ^ b2, b3 = uint8_t((a2 ^ ror4(b2) ^ (8 * a2)) & 0xf);
    uint8_t a4 = t[2][a3], b4 = t[3][b3];
    return uint8_t((b4 << 4) | a4);
}

// Multiplication in GF(2^8) modulo the given polynomial (with its x^8 term).
constexpr uint8_t gfMul(uint8_t a, uint8_t b, unsigned polynomial) {
    unsigned product = 0, x = a;
    while (b != 0) {
        if (b & 1)
            product ^= x;
        // x holds a times the next power of two. The polynomial includes the x^8 term, so the XOR
        // also clears bit 8: 0x80 doubled is 0x100, which becomes 0x69 with polynomial 0x169.
        x <<= 1;
        if (x & 0x100)
            x ^= polynomial;
        b >>= 1;
    }
    return uint8_t(product);
}

constexpr unsigned kMdsPolynomial = 0x169; // x^8 + x^6 + x^5 + x^3 + 1
constexpr unsigned kRsPolynomial = 0x14D;  // x^8 + x^6 + x^3 + x^2 + 1

constexpr uint8_t kMds[4][4] = {{0x01, 0xEF, 0x5B, 0x5B},
                                {0x5B, 0xEF, 0xEF, 0x01},
                                {0xEF, 0x5B, 0x01, 0xEF},
                                {0xEF, 0x01, 0xEF, 0x5B}};

constexpr uint8_t kRs[4][8] = {{0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
                               {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
                               {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
                               {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03}};

struct Tables {
    uint8_t q[2][256]{};
    // mds[j][y]: column j of the MDS matrix times the byte y, as a word (row 0 lowest).
    uint32_t mds[4][256]{};
};

// Tabulating each matrix column for every byte value turns the matrix product in h into four
// lookups joined by XOR.
constexpr Tables makeTables() {
    Tables t;
    for (int x = 0; x < 256; ++x) {
        t.q[0][x] = qPermute(0, uint8_t(x));
        t.q[1][x] = qPermute(1, uint8_t(x));
        for (int j = 0; j < 4; ++j) {
            uint32_t w = 0;
            for (int i = 0; i < 4; ++i)
                w |= uint32_t(gfMul(kMds[i][j], uint8_t(x), kMdsPolynomial)) << (8 * i);
            t.mds[j][x] = w;
        }
    }
    return t;
}

constexpr Tables kTables = makeTables();

constexpr uint8_t byteOf(uint32_t w, int i) {
    return uint8_t(w >> (8 * i));
}

// The function h: the word x through the q permutations interleaved with the bytes of the
// words of `list` (k of them, k = 2, 3 or 4), then through the MDS matrix.
uint32_t h(uint32_t x, const uint32_t* list, int k) {
    const auto& q0 = kTables.q[0];
    const auto& q1 = kTables.q[1];
    uint8_t y[4] = {byteOf(x, 0), byteOf(x, 1), byteOf(x, 2), byteOf(x, 3)};
    // Longer keys only add stages in front: k = 4 runs this block and the next one, k = 3 only the
    // next, k = 2 neither. The choice of q0 or q1 differs by byte position and stage and is part
    // of the cipher, so the lines can't be made uniform.
    if (k == 4) {
        y[0] = q1[y[0]] ^ byteOf(list[3], 0);
        y[1] = q0[y[1]] ^ byteOf(list[3], 1);
        y[2] = q0[y[2]] ^ byteOf(list[3], 2);
        y[3] = q1[y[3]] ^ byteOf(list[3], 3);
    }
    if (k >= 3) {
        y[0] = q1[y[0]] ^ byteOf(list[2], 0);
        y[1] = q1[y[1]] ^ byteOf(list[2], 1);
        y[2] = q0[y[2]] ^ byteOf(list[2], 2);
        y[3] = q0[y[3]] ^ byteOf(list[2], 3);
    }
    // The stages common to all key sizes: list[1] is mixed in before list[0], with a q lookup
    // before, between and after.
    y[0] = q1[q0[q0[y[0]] ^ byteOf(list[1], 0)] ^ byteOf(list[0], 0)];
    y[1] = q0[q0[q1[y[1]] ^ byteOf(list[1], 1)] ^ byteOf(list[0], 1)];
    y[2] = q1[q1[q0[y[2]] ^ byteOf(list[1], 2)] ^ byteOf(list[0], 2)];
    y[3] = q0[q1[q1[y[3]] ^ byteOf(list[1], 3)] ^ byteOf(list[0], 3)];
    return kTables.mds[0][y[0]] ^ kTables.mds[1][y[1]] ^ kTables.mds[2][y[2]] ^
           kTables.mds[3][y[3]];
}

// The Reed-Solomon code of eight key bytes (two key words) that makes one S-box key word.
uint32_t rsEncode(uint32_t even, uint32_t odd) {
    uint8_t m[8];
    for (int j = 0; j < 4; ++j) {
        m[j] = byteOf(even, j);
        m[4 + j] = byteOf(odd, j);
    }
    // Row i of kRs times the eight key bytes gives byte i of the result; addition in this field is
    // XOR.
    uint32_t s = 0;
    for (int i = 0; i < 4; ++i) {
        uint8_t v = 0;
        for (int j = 0; j < 8; ++j)
            v ^= gfMul(kRs[i][j], m[j], kRsPolynomial);
        s |= uint32_t(v) << (8 * i);
    }
    return s;
}

// Answers -1 for anything else, including the terminating zero, so makeKey stops at the end of a
// key text that is too short.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Assembles the word byte by byte, so the result depends neither on the host's byte order nor on
// the alignment of p.
uint32_t load32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void store32(uint32_t v, uint8_t* p) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace

int makeKey(keyInstance* key, int direction, int keyLen, const char* keyMaterial) {
    if (key == nullptr)
        return BAD_KEY_INSTANCE;
    // Cleared before the checks, so blockEncrypt refuses this instance if makeKey fails, even when
    // it held a good key before.
    key->keySig = 0;
    if (direction != DIR_ENCRYPT && direction != DIR_DECRYPT)
        return BAD_KEY_DIR;
    if (keyLen != 128 && keyLen != 192 && keyLen != 256)
        return BAD_KEY_MAT;
    key->direction = direction;
    key->keyLen = keyLen;
    std::memset(key->key32, 0, sizeof key->key32);
    // This success does not mean the key is usable yet: keySig is still 0 until the caller has run
    // reKey.
    if (keyMaterial == nullptr)
        return TWOFISH_TRUE;

    // The text "01234567" makes key32[0] = 0x67452301. Exactly keyLen / 4 digits are read, and
    // anything after them is ignored.
    for (int i = 0; i < keyLen / 4; ++i) {
        int digit = hexDigit(keyMaterial[i]);
        if (digit < 0)
            return BAD_KEY_MAT;
        // Two digits per byte, the high nibble first; bytes fill the words from the lowest.
        int byte = i / 2;
        int shift = 8 * (byte % 4) + ((i % 2) ? 0 : 4);
        key->key32[byte / 4] |= uint32_t(digit) << shift;
    }
    return reKey(key);
}

int cipherInit(cipherInstance* cipher, int mode, const char* /*IV*/) {
    if (cipher == nullptr)
        return BAD_CIPHER_STATE;
    cipher->cipherSig = 0;
    if (mode != MODE_ECB)
        return BAD_CIPHER_MODE;
    cipher->mode = mode;
    std::memset(cipher->IV, 0, sizeof cipher->IV);
    cipher->cipherSig = kCipherSignature;
    return TWOFISH_TRUE;
}

int reKey(keyInstance* key) {
    if (key == nullptr || (key->keyLen != 128 && key->keyLen != 192 && key->keyLen != 256))
        return BAD_KEY_INSTANCE;
    // Number of 64-bit key parts: 2, 3 or 4. It sizes the word lists and selects the stages of h.
    const int k = key->keyLen / 64;
    uint32_t even[4], odd[4];
    for (int i = 0; i < k; ++i) {
        even[i] = key->key32[2 * i];
        odd[i] = key->key32[2 * i + 1];
        // The S-box key words go in reverse order.
        key->sboxKeys[k - 1 - i] = rsEncode(even[i], odd[i]);
    }
    // Multiplying by rho repeats a number in all four bytes. The largest is 39, so no carry
    // crosses from one byte to the next.
    constexpr uint32_t rho = 0x01010101;
    for (int i = 0; i < 4 + TWOFISH_ROUNDS; ++i) {
        uint32_t a = h(uint32_t(2 * i) * rho, even, k);
        uint32_t b = rotl(h(uint32_t(2 * i + 1) * rho, odd, k), 8);
        // Sums wrap modulo 2^32, as the cipher requires. Of the 40 subkeys, 0 to 3 whiten the
        // input, 4 to 7 whiten the output, and 8 to 39 serve the rounds, two each.
        key->subKeys[2 * i] = a + b;
        key->subKeys[2 * i + 1] = rotl(a + 2 * b, 9);
    }
    // Set last, once all subkeys are in place.
    key->keySig = kKeySignature;
    return TWOFISH_TRUE;
}

int blockEncrypt(const cipherInstance* cipher, const keyInstance* key, const uint8_t* input,
                 int inputLen, uint8_t* outBuffer) {
    if (cipher == nullptr || cipher->cipherSig != kCipherSignature)
        return BAD_CIPHER_STATE;
    if (key == nullptr || key->keySig != kKeySignature || key->direction != DIR_ENCRYPT)
        return BAD_KEY_INSTANCE;
    if (input == nullptr || outBuffer == nullptr)
        return BAD_PARAMS;
    // The length is in bits. The sign needs its own test because -128 % 128 is 0 too; a length of
    // 0 passes and encrypts nothing.
    if (inputLen < 0 || inputLen % TWOFISH_BLOCK_BITS != 0)
        return BAD_INPUT_LEN;

    const int k = key->keyLen / 64;
    const uint32_t* sk = key->subKeys;
    for (int offset = 0; offset < inputLen / 8; offset += 16) {
        // The whole block is loaded before any of it is stored, which is what allows input and
        // output to be the same buffer.
        uint32_t r[4];
        for (int i = 0; i < 4; ++i)
            r[i] = load32(input + offset + 4 * i) ^ sk[i];
        for (int round = 0; round < TWOFISH_ROUNDS; ++round) {
            uint32_t t0 = h(r[0], key->sboxKeys, k);
            uint32_t t1 = h(rotl(r[1], 8), key->sboxKeys, k);
            // Round 0 takes subkeys 8 and 9, round 15 takes 38 and 39.
            uint32_t f0 = t0 + t1 + sk[8 + 2 * round];
            uint32_t f1 = t0 + 2 * t1 + sk[9 + 2 * round];
            // The two words rotate differently: one after the XOR, the other before it. Swapping
            // these steps would give a different cipher.
            uint32_t n0 = rotr(r[2] ^ f0, 1);
            uint32_t n1 = rotl(r[3], 1) ^ f1;
            r[2] = r[0];
            r[3] = r[1];
            r[0] = n0;
            r[1] = n1;
        }
        // Undo the last swap and whiten.
        for (int i = 0; i < 4; ++i)
            store32(r[(i + 2) % 4] ^ sk[4 + i], outBuffer + offset + 4 * i);
    }
    // Counts bits, not bytes: two blocks answer 256.
    return inputLen;
}
