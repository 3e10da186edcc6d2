#pragma once

// The keyword test of the collections' searches: byte-wise and case-sensitive;
// exact means equal texts, otherwise the element's keyword must contain the
// searched text. An absent keyword reads as empty text.

#include <cstring>

inline bool KeywordMatches(const char* elementKeyword, const char* wanted, bool exact) {
    const char* have = elementKeyword != nullptr ? elementKeyword : "";
    return exact ? std::strcmp(have, wanted) == 0 : std::strstr(have, wanted) != nullptr;
}
