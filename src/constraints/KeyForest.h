#pragma once

#include "constraints/IdIndex.h"

#include <cstdint>
#include <span>
#include <vector>

// KeyForest: the options each key offers, in the order they were inserted.
// An option inserted twice is held twice.
//
// Every key's options lie in one shared array, each key's as one run. A key's
// options nearly always come one after another, so its run grows in place at
// the end of the array; a run that cannot grow there moves to the end with
// room to spare. The forest thus holds no heap object per key.
class KeyForest {
public:
    using OptionArray = std::span<const int32_t>;

    KeyForest() = default;
    virtual ~KeyForest() = default;

    // Appends option to the key's options, creating them on first use.
    void insert(int32_t key, int32_t option);

    // The key's options (not a copy; valid until the next insert), empty when
    // the key has none.
    OptionArray GetItems(int32_t key) const;

private:
    struct Run {
        int32_t key;
        uint32_t start;    // first option in mOptions
        uint32_t size;     // options held
        uint32_t capacity; // places reserved from start
    };

    std::vector<int32_t> mOptions;
    std::vector<Run> mRuns; // in the order the keys came
    IdIndex mRunOfKey{IdIndex::kInternedKeys};
    int32_t mLastRun = -1; // the run of the last insert, tried first
};
