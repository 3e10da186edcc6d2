/*
 * Keeps the options of all keys as runs in one shared vector, with an index from key to run.
 * insert tries the run it used last before asking the index, then appends to that run, and
 * GetItems returns a view of it. Runs are known by position, so a reallocation of either vector
 * leaves them valid.
 */
#include "constraints/KeyForest.h"

#include <algorithm>

void KeyForest::insert(int32_t key, int32_t option) {
    int32_t at = mLastRun;
    if (at < 0 || mRuns[static_cast<std::size_t>(at)].key != key) {
        at = mRunOfKey.Find(key);
        if (at < 0) {
            at = static_cast<int32_t>(mRuns.size());
            mRuns.push_back({key, static_cast<uint32_t>(mOptions.size()), 0, 0});
            mRunOfKey.Set(key, at);
        }
        mLastRun = at;
    }

    Run& run = mRuns[static_cast<std::size_t>(at)];
    if (run.size == run.capacity) {
        if (run.start + run.capacity == mOptions.size()) {
            // The run ends the array: it grows in place.
            mOptions.push_back(option);
            run.capacity = ++run.size;
            return;
        }
        // Moved to the end with room for as many again.
        const auto start = static_cast<uint32_t>(mOptions.size());
        // A full run of 3 options gets 6 new places: 3 take the copies and 3 stay free. Its old
        // places are not used again.
        mOptions.resize(mOptions.size() + 2 * std::size_t(run.size));
        std::copy_n(mOptions.begin() + run.start, run.size, mOptions.begin() + start);
        run.start = start;
        run.capacity = 2 * run.size;
    }
    mOptions[run.start + run.size++] = option;
}

KeyForest::OptionArray KeyForest::GetItems(int32_t key) const {
    const int32_t at = mRunOfKey.Find(key);
    if (at < 0)
        return {};
    const Run& run = mRuns[static_cast<std::size_t>(at)];
    return OptionArray(mOptions).subspan(run.start, run.size);
}
