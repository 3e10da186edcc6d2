#pragma once

// The words of a control's flags line, in PPD order. The words are kept one
// after another, each with its terminator, in a single string: a flags line of
// a word or two then fits inside the object and costs no allocation, and the
// list moves as cheaply as a string.

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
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

    // The words in order: for (const char* word : flags).
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = const char*;
        using difference_type = std::ptrdiff_t;
        using pointer = const char**;
        using reference = const char*;

        Iterator() = default;
        Iterator(const char* word, std::size_t left) : mWord(word), mLeft(left) {}
        const char* operator*() const { return mWord; }
        Iterator& operator++() {
            mWord += std::char_traits<char>::length(mWord) + 1;
            --mLeft;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        // Iterators of one list meet when as many words are left.
        bool operator==(const Iterator& other) const { return mLeft == other.mLeft; }
        bool operator!=(const Iterator& other) const { return mLeft != other.mLeft; }

    private:
        const char* mWord = nullptr;
        std::size_t mLeft = 0;
    };
    Iterator begin() const { return Iterator(mWords.data(), mCount); }
    Iterator end() const { return Iterator(nullptr, 0); }

    // True when one of the words is word.
    bool contains(const char* word) const {
        if (word == nullptr)
            return false;
        for (const char* flag : *this)
            if (std::strcmp(flag, word) == 0)
                return true;
        return false;
    }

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
