#pragma once

#include <string>

// Rewrites a comma-separated list of integers with each run of consecutive numbers
// shortened to its first and last number: "1,2,3,5,7,8" becomes "1-3,5,7-8". Empty pieces
// are skipped; each piece reads as the C library's atoi reads it (no digits read as 0,
// values beyond int are clamped); at most the first 103 numbers are kept. A list without
// numbers becomes empty. The result is never longer than the input.
void CompressCommaSeparatedListOfInts(std::string& text);

// The same on a NUL-terminated text, rewritten in place.
void CompressCommaSeparatedListOfInts(char* text);
