/*
 * Owns the parse errors in arrival order, with a single cursor that First resets and Next
 * advances.
 */
#include "PPDX/PPDXErrors.h"

#include <utility>

PPDXErrors::~PPDXErrors() = default;

void PPDXErrors::Add(std::unique_ptr<PPDXErrorObj> error) {
    if (error) {
        mErrors.push_back(std::move(error));
    }
}

PPDXErrorObj* PPDXErrors::First() {
    mCursor = 0;
    return mErrors.empty() ? nullptr : mErrors.front().get();
}

PPDXErrorObj* PPDXErrors::Next() {
    // The cursor stops at the size, so further calls past the last error keep answering null.
    if (mCursor < mErrors.size()) {
        ++mCursor;
    }
    return mCursor < mErrors.size() ? mErrors[mCursor].get() : nullptr;
}

const PPDXErrorObj* PPDXErrors::At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mErrors.size()) {
        return nullptr;
    }
    return mErrors[static_cast<std::size_t>(index)].get();
}
