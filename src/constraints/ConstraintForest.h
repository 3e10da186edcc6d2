#pragma once

#include "constraints/KeyConstraintTree.h"

#include <cstdint>
#include <map>
#include <memory>

// The kind of a stored constraint. Every constraint has the same meaning, so
// the kind is accepted on insertion and not kept.
enum ConstraintType : int32_t {
    kConstraintForbids = 0,
};

// ConstraintForest: every constraint, by key in ascending order, then by option.
class ConstraintForest {
public:
    using TreeMap = std::map<int32_t, std::unique_ptr<KeyConstraintTree>>;

    ConstraintForest() = default;
    virtual ~ConstraintForest() = default;
    ConstraintForest(const ConstraintForest&) = delete;
    ConstraintForest& operator=(const ConstraintForest&) = delete;

    // Records that (key1, option1) forbids (key2, option2). Duplicates are kept.
    void insert(int32_t key1, int32_t option1, int32_t key2, int32_t option2, ConstraintType type);

    // A new list of what (key, option) forbids (option -1: every option of the
    // key), or null when the key has no constraints at all.
    std::unique_ptr<ItemConstraintList> GetConstraintList(int32_t key, int32_t option) const;

    // The stored tree of key, or null; no copy.
    const KeyConstraintTree* FindTree(int32_t key) const;

private:
    TreeMap mTrees;
};
