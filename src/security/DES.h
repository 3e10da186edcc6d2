#pragma once

#include <cstdint>

// Single-block DES with one process-wide key schedule: deskey builds the schedule of a key
// and installs it, des transforms blocks with the installed schedule. Callers run on the
// dialog's thread only.

// Directions of deskey.
constexpr short EN0 = 0; // encryption
constexpr short DE1 = 1; // decryption

// Builds the 32-word schedule of the 8-byte key (parity bits ignored) for the given direction
// and installs it.
void deskey(const uint8_t* key, short mode);

// Installs a 32-word schedule as built by deskey.
void usekey(const uint32_t* schedule);

// Transforms one 8-byte block with the installed schedule; `in` and `out` may be the same.
void des(const uint8_t* in, uint8_t* out);
