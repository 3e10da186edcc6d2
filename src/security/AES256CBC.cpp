/*
 * Encrypts with AES-256 in CBC mode, using tables computed at compile time, and wraps this for a
 * single C string. MakeKey has to accept its arguments before Encrypt does anything: it expands
 * the key into the round keys and sets the first chaining block. Encrypt replaces that block with
 * each ciphertext block, so successive calls continue one chain. EncryptBlock is the table-driven
 * cipher and DefEncryptBlock the step-by-step form, both working from the same round keys.
 */
#include "security/AES256CBC.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
constexpr uint8_t gfMul(uint8_t a, uint8_t b) {
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1)
            product ^= a;
        // Doubles a; when the top bit falls out, the polynomial's low byte 0x1b is folded back in.
        // So 0x80 times 2 is 0x1b.
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1b : 0));
        b >>= 1;
    }
    return product;
}

constexpr uint8_t rotl8(uint8_t v, int n) {
    return static_cast<uint8_t>((v << n) | (v >> (8 - n)));
}

// Row 0 of the tables asks for a rotation by 0, which needs its own case because shifting a 32-bit
// value by 32 is undefined.
constexpr uint32_t rotr32(uint32_t v, int n) {
    return n == 0 ? v : (v >> n) | (v << (32 - n));
}

struct Tables {
    uint8_t sbox[256]{};
    // te[r][x]: the S-box output of x times the MixColumns column, rotated for row r.
    uint32_t te[4][256]{};
};

// The S-box is the multiplicative inverse followed by the affine map; the round tables fold
// SubBytes and MixColumns into one look-up per byte.
constexpr Tables makeTables() {
    Tables t;
    for (int x = 0; x < 256; ++x) {
        // x^254 is the inverse of x (and 0 for 0), by square and multiply.
        uint8_t inverse = 1;
        uint8_t power = static_cast<uint8_t>(x);
        // 254 is 11111110 in binary, so the result is the product of x^2, x^4 and so on up to
        // x^128. For x = 0 it ends as 0, and the S-box entry becomes 0x63.
        for (int e = 254; e != 0; e >>= 1) {
            if (e & 1)
                inverse = gfMul(inverse, power);
            power = gfMul(power, power);
        }
        t.sbox[x] = static_cast<uint8_t>(inverse ^ rotl8(inverse, 1) ^ rotl8(inverse, 2) ^
                                         rotl8(inverse, 3) ^ rotl8(inverse, 4) ^ 0x63);
    }
    for (int x = 0; x < 256; ++x) {
        uint8_t s = t.sbox[x];
        // The column holds 2s, s, s, 3s from the top byte down. For x = 0, s is 0x63 and the
        // column 0xC66363A5; row 1 holds it rotated to 0xA5C66363.
        uint32_t column =
            (uint32_t(gfMul(s, 2)) << 24) | (uint32_t(s) << 16) | (uint32_t(s) << 8) | gfMul(s, 3);
        for (int r = 0; r < 4; ++r)
            t.te[r][x] = rotr32(column, 8 * r);
    }
    return t;
}

constexpr Tables kTables = makeTables();

uint32_t loadBE(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void storeBE(uint32_t v, uint8_t* p) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

uint32_t subWord(uint32_t w) {
    return (uint32_t(kTables.sbox[w >> 24]) << 24) |
           (uint32_t(kTables.sbox[(w >> 16) & 0xff]) << 16) |
           (uint32_t(kTables.sbox[(w >> 8) & 0xff]) << 8) | kTables.sbox[w & 0xff];
}

} // namespace

AES256CBC::~AES256CBC() {
    // Round keys and chain are key-derived: do not leave them behind in freed memory.
    std::fill(mKe.begin(), mKe.end(), 0u);
    std::fill(mChain.begin(), mChain.end(), uint8_t(0));
}

void AES256CBC::MakeKey(const uint8_t* key, const uint8_t* chain, int keyLength, int blockSize) {
    // Cleared first, so that after a rejected call Encrypt does nothing instead of going on with
    // an earlier key.
    mKeyed = false;
    if (key == nullptr || chain == nullptr || keyLength != kKeyLength || blockSize != kBlockSize)
        return;

    constexpr int nk = kKeyLength / 4;
    for (int i = 0; i < nk; ++i)
        mKe[i] = loadBE(key + 4 * i);
    uint32_t rcon = 0x01000000;
    for (size_t i = nk; i < mKe.size(); ++i) {
        uint32_t temp = mKe[i - 1];
        if (i % nk == 0) {
            // At the start of each group of nk words, the previous word is rotated left by one
            // byte, substituted and combined with the round constant. The constant sits in the top
            // byte and doubles in the field each time: 01, 02, 04.
            temp = subWord((temp << 8) | (temp >> 24)) ^ rcon;
            rcon = uint32_t(gfMul(uint8_t(rcon >> 24), 2)) << 24;
        } else if (i % nk == 4) {
            // 256-bit keys have this extra substitution halfway through each group, without
            // rotation or constant.
            temp = subWord(temp);
        }
        mKe[i] = mKe[i - nk] ^ temp;
    }
    std::memcpy(mChain.data(), chain, kBlockSize);
    mBlockSize = blockSize;
    mKeyed = true;
}

// Works on whole blocks: a length that is zero or no multiple of the block size is refused
// outright, and out stays untouched. Nothing reports the refusal to the caller.
void AES256CBC::Encrypt(const uint8_t* in, uint8_t* out, size_t n) {
    if (!mKeyed || in == nullptr || out == nullptr || n == 0 || n % kBlockSize != 0)
        return;
    for (size_t offset = 0; offset < n; offset += kBlockSize) {
        uint8_t block[kBlockSize];
        // The XOR goes into a local block before anything is written, so in and out may be the
        // same buffer.
        for (int i = 0; i < kBlockSize; ++i)
            block[i] = in[offset + i] ^ mChain[i];
        EncryptBlock(block, out + offset);
        std::memcpy(mChain.data(), out + offset, kBlockSize);
    }
}

void AES256CBC::EncryptBlock(const uint8_t* in, uint8_t* out) const {
    const auto& te = kTables.te;
    uint32_t s[4], t[4];
    for (int c = 0; c < 4; ++c)
        s[c] = loadBE(in + 4 * c) ^ mKe[c];
    for (int round = 1; round < kRounds; ++round) {
        // Column c takes its row r byte from column c + r, which performs ShiftRows during the
        // look-up. The results go to t because later columns still need the old values in s.
        for (int c = 0; c < 4; ++c)
            t[c] = te[0][s[c] >> 24] ^ te[1][(s[(c + 1) % 4] >> 16) & 0xff] ^
                   te[2][(s[(c + 2) % 4] >> 8) & 0xff] ^ te[3][s[(c + 3) % 4] & 0xff] ^
                   mKe[4 * round + c];
        std::memcpy(s, t, sizeof s);
    }
    const uint8_t* sbox = kTables.sbox;
    // The last round has no MixColumns, so it uses the plain S-box instead of the combined tables.
    for (int c = 0; c < 4; ++c) {
        uint32_t w = (uint32_t(sbox[s[c] >> 24]) << 24) |
                     (uint32_t(sbox[(s[(c + 1) % 4] >> 16) & 0xff]) << 16) |
                     (uint32_t(sbox[(s[(c + 2) % 4] >> 8) & 0xff]) << 8) |
                     sbox[s[(c + 3) % 4] & 0xff];
        storeBE(w ^ mKe[4 * kRounds + c], out + 4 * c);
    }
}

// Runs each AES step separately on a byte matrix and gives the same result as EncryptBlock,
// without its combined round tables.
void AES256CBC::DefEncryptBlock(const uint8_t* in, uint8_t* out) const {
    // state[c][r]: byte r of column c, as the block lays it out.
    uint8_t state[4][4];
    auto addRoundKey = [&](int round) {
        // Round-key words are big-endian, so row 0 is the top byte, shifted by 24, and row 3 the
        // lowest.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                state[c][r] ^= uint8_t(mKe[4 * round + c] >> (24 - 8 * r));
    };
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            state[c][r] = in[4 * c + r];
    addRoundKey(0);
    for (int round = 1; round <= kRounds; ++round) {
        for (auto& column : state)
            for (auto& b : column)
                b = kTables.sbox[b];
        // Row r moves r columns to the left.
        uint8_t shifted[4][4];
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r)
                shifted[c][r] = state[(c + r) % 4][r];
        std::memcpy(state, shifted, sizeof state);
        if (round != kRounds) {
            for (auto& column : state) {
                uint8_t a[4];
                // Each new byte depends on all four old ones, so the column is mixed from a copy.
                std::memcpy(a, column, 4);
                for (int r = 0; r < 4; ++r)
                    column[r] =
                        gfMul(a[r], 2) ^ gfMul(a[(r + 1) % 4], 3) ^ a[(r + 2) % 4] ^ a[(r + 3) % 4];
            }
        }
        addRoundKey(round);
    }
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[4 * c + r] = state[c][r];
}

// On entry length holds the capacity of out, on return the number of ciphertext bytes. A null
// argument leaves both out and length as they were.
void DoAES256Encrypt(const uint8_t* key, const uint8_t* iv, const char* text, uint8_t* out,
                     size_t* length) {
    if (key == nullptr || iv == nullptr || text == nullptr || out == nullptr || length == nullptr)
        return;
    const size_t capacity = *length;
    std::memset(out, 0, capacity);

    const size_t textLength = std::strlen(text);
    // The terminator is encrypted with the text, and 1 to 16 padding bytes follow, each holding
    // pad - 1. "hello" takes 6 bytes and gets 10 of value 9, one block in all; 15 characters fill
    // a block with their terminator and get a further 16 bytes of value 15.
    const size_t pad = AES256CBC::kBlockSize - (textLength + 1) % AES256CBC::kBlockSize;
    std::vector<uint8_t> plain(text, text + textLength + 1);
    plain.insert(plain.end(), pad, uint8_t(pad - 1));

    // Limits the output to the whole blocks that fit: with 32 bytes prepared and a capacity of 20,
    // n is 16. Below one block n is 0, and Encrypt writes nothing.
    const size_t n = std::min(plain.size(), capacity - capacity % AES256CBC::kBlockSize);
    AES256CBC aes;
    aes.MakeKey(key, iv);
    aes.Encrypt(plain.data(), out, n);
    std::fill(plain.begin(), plain.end(), uint8_t(0));
    *length = n;
}
