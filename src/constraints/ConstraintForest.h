#pragma once

#include "constraints/IdIndex.h"
#include "constraints/KeyConstraintTree.h"

#include <cstdint>
#include <memory>
#include <vector>

// The kind of a stored constraint. Every constraint has the same meaning, so
// the kind is accepted on insertion and not kept.
enum ConstraintType : int32_t {
    kConstraintForbids = 0,
};

// ConstraintForest: every constraint, by key, then by option. The trees are
// held in the order their keys came, found through an index, in chunks of a
// fixed size: growing the forest moves no tree and leaves at most one chunk's
// room unused, where one doubling array would copy every tree and leave up to
// half of a large file's array empty.
class ConstraintForest {
public:
    ConstraintForest() = default;
    virtual ~ConstraintForest() = default;
    ConstraintForest(const ConstraintForest&) = delete;
    ConstraintForest& operator=(const ConstraintForest&) = delete;

    // Records that (key1, option1) forbids (key2, option2). Duplicates are kept.
    void insert(int32_t key1, int32_t option1, int32_t key2, int32_t option2, ConstraintType type);

    // A new list of what (key, option) forbids (option -1: every option of the
    // key), or null when the key has no constraints at all.
    std::unique_ptr<ItemConstraintList> GetConstraintList(int32_t key, int32_t option) const;

    // The stored tree of key, or null; no copy. Valid until the next insert.
    const KeyConstraintTree* FindTree(int32_t key) const;

private:
    static constexpr std::size_t kTreesPerChunk = 64;

    KeyConstraintTree& TreeAt(std::size_t at) {
        return mChunks[at / kTreesPerChunk][at % kTreesPerChunk];
    }
    const KeyConstraintTree& TreeAt(std::size_t at) const {
        return mChunks[at / kTreesPerChunk][at % kTreesPerChunk];
    }

    // Every chunk but the last holds kTreesPerChunk trees; each has room for
    // that many from the start.
    std::vector<std::vector<KeyConstraintTree>> mChunks;
    std::size_t mTreeCount = 0;
    IdIndex mTreeOfKey{IdIndex::kInternedKeys};
};
