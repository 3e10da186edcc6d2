/*
 * Splits the text at commas into a vector of ints, then rebuilds it in one pass that joins
 * neighbours; input order is kept, nothing is sorted, and the char overload goes through a string
 * copy.
 */
#include "PPDX/PPDObjects/Controls/CompressCommaSeparatedListOfInts.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kMaximumNumbers = 103;

int readInt(const std::string& piece) {
    long value = std::strtol(piece.c_str(), nullptr, 10);
    // Where long is wider than int, strtol's result can exceed int, so it is clamped before the
    // cast.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

} // namespace

void CompressCommaSeparatedListOfInts(std::string& text) {
    std::vector<int> numbers;
    size_t start = 0;
    while (start <= text.size() && numbers.size() < kMaximumNumbers) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        if (comma > start)
            numbers.push_back(readInt(text.substr(start, comma - start)));
        // When no comma is left this puts start past text.size(), which ends the loop.
        start = comma + 1;
    }

    std::string result;
    for (size_t i = 0; i < numbers.size();) {
        size_t last = i;
        // Widened so that INT_MAX + 1 cannot overflow. Duplicates and descending steps end a run:
        // "3,3,4,2" gives "3,3-4,2".
        while (last + 1 < numbers.size() &&
               (long long)numbers[last + 1] == (long long)numbers[last] + 1)
            ++last;
        result += std::to_string(numbers[i]);
        if (last > i)
            result += "-" + std::to_string(numbers[last]);
        result += ",";
        i = last + 1;
    }
    // Drops the trailing comma; pop_back on an empty string would be undefined.
    if (!result.empty())
        result.pop_back();
    text = std::move(result);
}

void CompressCommaSeparatedListOfInts(char* text) {
    if (text == nullptr)
        return;
    std::string compressed(text);
    CompressCommaSeparatedListOfInts(compressed);
    // Never longer than the input, so it fits where the input was.
    size_t n = std::min(compressed.size(), std::strlen(text));
    std::memcpy(text, compressed.data(), n);
    text[n] = '\0';
}
