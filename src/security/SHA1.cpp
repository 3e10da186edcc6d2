/*
 * Digests a message piece by piece: bytes gather in a 64-byte block, and each full block is folded
 * into the five state words. Input also counts the length in bits, because the first successful
 * Result has to append it as padding before the state is the digest. Taking the result closes the
 * message until Reset.
 */
#include "security/SHA1.h"

#include <cstring>

namespace {

constexpr uint32_t rotl(uint32_t v, int n) {
    return (v << n) | (v >> (32 - n));
}

} // namespace

SHA1::SHA1() {
    Reset();
}

SHA1::~SHA1() = default;

void SHA1::Reset() {
    mH[0] = 0x67452301;
    mH[1] = 0xEFCDAB89;
    mH[2] = 0x98BADCFE;
    mH[3] = 0x10325476;
    mH[4] = 0xC3D2E1F0;
    mLengthLow = 0;
    mLengthHigh = 0;
    std::memset(mMessageBlock, 0, sizeof mMessageBlock);
    mMessageBlockIndex = 0;
    mComputed = false;
    mCorrupted = false;
}

void SHA1::Input(const uint8_t* bytes, size_t length) {
    // An empty piece returns before the checks, so it changes nothing even after Result or with a
    // null pointer.
    if (length == 0)
        return;
    if (mComputed || mCorrupted || bytes == nullptr) {
        mCorrupted = true;
        return;
    }
    for (size_t i = 0; i < length && !mCorrupted; ++i) {
        mMessageBlock[mMessageBlockIndex++] = bytes[i];
        mLengthLow += 8;
        // The low half moves in steps of 8, so it lands exactly on 0 after 2^32 bits (512 MiB) and
        // the carry is not missed.
        if (mLengthLow == 0) {
            ++mLengthHigh;
            if (mLengthHigh == 0)
                mCorrupted = true; // the length no longer fits in 64 bits
        }
        // Folding a full block at once keeps the index below 64 between calls, which leaves
        // PadMessage room for its 0x80.
        if (mMessageBlockIndex == 64)
            ProcessMessageBlock();
    }
}

bool SHA1::Result(uint32_t* words) {
    if (mCorrupted || words == nullptr)
        return false;
    // Padding changes the state, so it runs once; later calls copy the same words.
    if (!mComputed) {
        PadMessage();
        mComputed = true;
    }
    std::memcpy(words, mH, sizeof mH);
    return true;
}

void SHA1::ProcessMessageBlock() {
    uint32_t w[80];
    for (int t = 0; t < 16; ++t)
        w[t] = (uint32_t(mMessageBlock[4 * t]) << 24) | (uint32_t(mMessageBlock[4 * t + 1]) << 16) |
               (uint32_t(mMessageBlock[4 * t + 2]) << 8) | mMessageBlock[4 * t + 3];
    for (int t = 16; t < 80; ++t)
        w[t] = rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = mH[0], b = mH[1], c = mH[2], d = mH[3], e = mH[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t temp = rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = temp;
    }
    mH[0] += a;
    mH[1] += b;
    mH[2] += c;
    mH[3] += d;
    mH[4] += e;
    mMessageBlockIndex = 0;
}

// Appends the 1 bit, zeros and the 64-bit length, processing one or two final blocks.
void SHA1::PadMessage() {
    mMessageBlock[mMessageBlockIndex++] = 0x80;
    // A 55-byte tail gives index 56 and the length still fits; a 56-byte tail gives 57, so the
    // length needs a second block.
    if (mMessageBlockIndex > 56) {
        while (mMessageBlockIndex < 64)
            mMessageBlock[mMessageBlockIndex++] = 0;
        ProcessMessageBlock();
    }
    while (mMessageBlockIndex < 56)
        mMessageBlock[mMessageBlockIndex++] = 0;
    // High byte first: the message "abc" has 24 bits, so byte 63 becomes 0x18 and bytes 56 to 62
    // are 0.
    for (int i = 0; i < 4; ++i) {
        mMessageBlock[56 + i] = uint8_t(mLengthHigh >> (24 - 8 * i));
        mMessageBlock[60 + i] = uint8_t(mLengthLow >> (24 - 8 * i));
    }
    ProcessMessageBlock();
}
