#pragma once

// The words of a control's flags line, in PPD order. The words are kept one
// after another, each with its terminator, in a single string: a flags line of
// a word or two then fits inside the object and costs no allocation, and the
// list moves as cheaply as a string.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>

class PPDXControlFlags {
public:
    PPDXControlFlags() = default;
    PPDXControlFlags(std::initializer_list<const char*> words) {
        for (const char* word : words)
            emplace_back(word);
    }

    PPDXControlFlags(const PPDXControlFlags&) = default;
    PPDXControlFlags& operator=(const PPDXControlFlags&) = default;
    // A moved-from list is empty, as a moved-from vector is.
    PPDXControlFlags(PPDXControlFlags&& other) noexcept
        : mWords(std::move(other.mWords)), mCount(other.mCount) {
        other.mWords.clear();
        other.mCount = 0;
    }
    PPDXControlFlags& operator=(PPDXControlFlags&& other) noexcept {
        if (this != &other) {
            mWords = std::move(other.mWords);
            mCount = other.mCount;
            other.mWords.clear();
            other.mCount = 0;
        }
        return *this;
    }
    ~PPDXControlFlags() = default;

    // Appends a copy of word (a null word is kept as "").
    void emplace_back(const char* word) {
        if (word != nullptr)
            mWords.append(word);
        mWords.push_back('\0');
        ++mCount;
    }

    std::size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }

    // The word at index, null when index is not less than size().
    const char* operator[](std::size_t index) const {
        if (index >= mCount)
            return nullptr;
        const char* word = mWords.data();
        for (; index > 0; --index)
            word += std::char_traits<char>::length(word) + 1;
        return word;
    }

private:
    std::string mWords;
    std::size_t mCount = 0;
};
