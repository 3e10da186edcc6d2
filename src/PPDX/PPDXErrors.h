#pragma once

// The parse errors of a document, in the order they were added.

#include "PPDX/PPDXErrorObj.h"

#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

class PPDXErrors {
public:
    PPDXErrors() = default;
    virtual ~PPDXErrors();

    PPDXErrors(const PPDXErrors&) = delete;
    PPDXErrors& operator=(const PPDXErrors&) = delete;

    // Appends an error; the list keeps it until it is destroyed. A null error is
    // not added.
    void Add(std::unique_ptr<PPDXErrorObj> error);

    bool Empty() const { return mErrors.empty(); }
    int Count() const { return static_cast<int>(mErrors.size()); }

    // Moves the cursor to the first error and answers it; null when empty.
    PPDXErrorObj* First();
    // Advances the cursor and answers the error there; null past the last one.
    // There is one cursor per list, so one walk at a time.
    PPDXErrorObj* Next();

    // The error at index (from 0), or null beyond the last; does not move the
    // cursor.
    const PPDXErrorObj* At(int index) const;

    // Every error in order, without the cursor:
    //   for (const PPDXErrorObj* error : errors.All())
    class Walk {
    public:
        class Iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = const PPDXErrorObj*;
            using difference_type = std::ptrdiff_t;
            using pointer = const PPDXErrorObj**;
            using reference = const PPDXErrorObj*;

            Iterator() = default;
            explicit Iterator(std::vector<std::unique_ptr<PPDXErrorObj>>::const_iterator at)
                : mAt(at) {}
            const PPDXErrorObj* operator*() const { return mAt->get(); }
            Iterator& operator++() {
                ++mAt;
                return *this;
            }
            Iterator operator++(int) {
                Iterator before = *this;
                ++mAt;
                return before;
            }
            bool operator==(const Iterator& other) const { return mAt == other.mAt; }
            bool operator!=(const Iterator& other) const { return mAt != other.mAt; }

        private:
            std::vector<std::unique_ptr<PPDXErrorObj>>::const_iterator mAt;
        };

        explicit Walk(const std::vector<std::unique_ptr<PPDXErrorObj>>& errors)
            : mErrors(&errors) {}
        Iterator begin() const { return Iterator(mErrors->begin()); }
        Iterator end() const { return Iterator(mErrors->end()); }

    private:
        const std::vector<std::unique_ptr<PPDXErrorObj>>* mErrors;
    };
    Walk All() const { return Walk(mErrors); }

private:
    std::vector<std::unique_ptr<PPDXErrorObj>> mErrors;
    std::size_t mCursor = 0;
};
