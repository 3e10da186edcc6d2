#include "security/DES.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Bit positions count from 1 at the most significant bit of the input, as the standard
// writes its tables.
constexpr uint8_t kInitialPermutation[64] = {
    58, 50, 42, 34, 26, 18, 10, 2,  60, 52, 44, 36, 28, 20, 12, 4,  62, 54, 46, 38, 30, 22,
    14, 6,  64, 56, 48, 40, 32, 24, 16, 8,  57, 49, 41, 33, 25, 17, 9,  1,  59, 51, 43, 35,
    27, 19, 11, 3,  61, 53, 45, 37, 29, 21, 13, 5,  63, 55, 47, 39, 31, 23, 15, 7};

constexpr uint8_t kExpansion[48] = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr uint8_t kPermutation[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23,
                                      26, 5, 18, 31, 10, 2,  8,  24, 14, 32, 27,
                                      3,  9, 19, 13, 30, 6,  22, 11, 4,  25};

constexpr uint8_t kPermutedChoice1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
                                          10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
                                          63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
                                          14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t kPermutedChoice2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// kSBoxes[box][row][column]: row from the outer two bits of the 6-bit input, column from the
// inner four.
constexpr uint8_t kSBoxes[8][4][16] = {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
                                        {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
                                        {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
                                        {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
                                       {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
                                        {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
                                        {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
                                        {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
                                       {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
                                        {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
                                        {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
                                        {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
                                       {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
                                        {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
                                        {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
                                        {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
                                       {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
                                        {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
                                        {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
                                        {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
                                       {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
                                        {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
                                        {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
                                        {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
                                       {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
                                        {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
                                        {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
                                        {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
                                       {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
                                        {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
                                        {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
                                        {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}};

template <size_t N> uint64_t permute(uint64_t in, int inBits, const uint8_t (&table)[N]) {
    uint64_t out = 0;
    for (uint8_t position : table)
        out = (out << 1) | ((in >> (inBits - position)) & 1);
    return out;
}

// The final permutation undoes the initial one.
constexpr std::array<uint8_t, 64> makeFinalPermutation() {
    std::array<uint8_t, 64> fp{};
    for (int i = 0; i < 64; ++i)
        fp[kInitialPermutation[i] - 1] = static_cast<uint8_t>(i + 1);
    return fp;
}
constexpr std::array<uint8_t, 64> kFinalPermutation = makeFinalPermutation();

uint64_t permuteFinal(uint64_t in) {
    uint64_t out = 0;
    for (uint8_t position : kFinalPermutation)
        out = (out << 1) | ((in >> (64 - position)) & 1);
    return out;
}

// The round function of the right half under a 48-bit subkey.
uint32_t feistel(uint32_t right, uint64_t subkey) {
    uint64_t x = permute(right, 32, kExpansion) ^ subkey;
    uint64_t substituted = 0;
    for (int box = 0; box < 8; ++box) {
        unsigned six = unsigned(x >> (42 - 6 * box)) & 0x3f;
        unsigned row = ((six >> 4) & 2) | (six & 1);
        unsigned column = (six >> 1) & 0xf;
        substituted = (substituted << 4) | kSBoxes[box][row][column];
    }
    return uint32_t(permute(substituted, 32, kPermutation));
}

// Sixteen 48-bit subkeys, each kept as two 24-bit words (high half first).
std::array<uint32_t, 32> gSchedule{};

} // namespace

void deskey(const uint8_t* key, short mode) {
    uint64_t k = 0;
    for (int i = 0; i < 8; ++i)
        k = (k << 8) | key[i];
    uint64_t cd = permute(k, 64, kPermutedChoice1);
    uint32_t c = uint32_t(cd >> 28) & 0x0fffffff;
    uint32_t d = uint32_t(cd) & 0x0fffffff;

    uint32_t schedule[32];
    for (int round = 0; round < 16; ++round) {
        for (int s = 0; s < kShifts[round]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0fffffff;
            d = ((d << 1) | (d >> 27)) & 0x0fffffff;
        }
        uint64_t subkey = permute((uint64_t(c) << 28) | d, 56, kPermutedChoice2);
        int slot = mode == DE1 ? 15 - round : round;
        schedule[2 * slot] = uint32_t(subkey >> 24) & 0xffffff;
        schedule[2 * slot + 1] = uint32_t(subkey) & 0xffffff;
    }
    usekey(schedule);
    std::fill(std::begin(schedule), std::end(schedule), 0u);
}

void usekey(const uint32_t* schedule) {
    std::copy(schedule, schedule + 32, gSchedule.begin());
}

void des(const uint8_t* in, uint8_t* out) {
    uint64_t block = 0;
    for (int i = 0; i < 8; ++i)
        block = (block << 8) | in[i];
    block = permute(block, 64, kInitialPermutation);
    uint32_t left = uint32_t(block >> 32);
    uint32_t right = uint32_t(block);
    for (int round = 0; round < 16; ++round) {
        uint64_t subkey = (uint64_t(gSchedule[2 * round]) << 24) | gSchedule[2 * round + 1];
        uint32_t next = left ^ feistel(right, subkey);
        left = right;
        right = next;
    }
    // The halves are not swapped after the last round.
    block = permuteFinal((uint64_t(right) << 32) | left);
    for (int i = 7; i >= 0; --i) {
        out[i] = uint8_t(block);
        block >>= 8;
    }
}
