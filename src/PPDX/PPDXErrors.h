#pragma once

// The parse errors of a document, in the order they were added.

#include "PPDX/PPDXErrorObj.h"

#include <cstddef>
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

private:
    std::vector<std::unique_ptr<PPDXErrorObj>> mErrors;
    std::size_t mCursor = 0;
};
