#pragma once

#include "constraints/ConstraintForest.h"
#include "constraints/ConstraintsEngine.h"
#include "constraints/KVCache.h"
#include "constraints/KeyForest.h"
#include "core/CStringSoup.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// A constraint line that leaves an option empty, kept until Resolve expands it
// over the options its key offers.
struct SpecialConstraint {
    int32_t key1;
    int32_t option1;
    int32_t key2;
    int32_t option2;
    bool requiresFlag;
};

// Start here for constraints/: the stores this facade is made of are KVCache.h
// (the current selections), KeyForest.h and ConstraintForest.h (the constraints by
// key); the test is ConstraintsEngine.h.
//
// UIConstraints: the one object through which the model deals with option
// constraints. Keys (with their asterisk) and options are interned into ids in
// one string table; a constraint (key1, option1) -> (key2, option2) means that
// while key2 has option2 selected, choosing option1 for key1 conflicts.
//
// Use:
//   - the parser calls Add per constraint line, KVSInsert per option a choice or
//     boolean control offers, then Resolve once after the whole PPD is read;
//   - controls call UpdateKVCache on every change of a selection;
//   - the panel calls IsKVConstrained per menu item or check box: true means
//     choosing that value would conflict with the current selections;
//   - ConflictExplainer (ConflictExplainer.h) says, from the same stores, which
//     selections forbid such a value and what to change them to.
//
// Strings are C texts; a null text reads as the empty text. The facade is not
// copyable: its engine refers to its own stores.
class UIConstraints {
public:
    UIConstraints();
    virtual ~UIConstraints();
    UIConstraints(const UIConstraints&) = delete;
    UIConstraints& operator=(const UIConstraints&) = delete;

    // Interns key1, option1, key2, option2 in that order (an omitted option is
    // the empty text). A line with an empty option is kept for Resolve; any other
    // line is stored as a constraint unless isRequires is set. Lines added with
    // isRequires never take part in a test.
    void Add(const char* key1, const char* option1, const char* key2, const char* option2,
             bool isRequires);
    // The same for texts given by their bytes (a NUL byte ends a text).
    void Add(std::string_view key1, std::string_view option1, std::string_view key2,
             std::string_view option2, bool isRequires);

    // Interns both texts and records option among the options key offers.
    void KVSInsert(const char* key, const char* option);

    // Interns both texts and makes option the current selection of key.
    void UpdateKVCache(const char* key, const char* option);

    // Expands the lines kept by Add with an empty option over the options of
    // their keys ("None" and "False" are never used), then forgets those lines.
    // Call once, after every KVSInsert of the PPD.
    void Resolve();

    // True when delta, applied over the current selections, breaks no constraint.
    bool ValidateDelta(const KVCache& delta) const;

    // True when choosing option for key would conflict with the current
    // selections. Option -1 stands for every option of the key; key -1 is never
    // constrained.
    bool IsKVConstrained(int32_t key, int32_t option) const;

    // The same for texts, looked up without interning: an unknown key is never
    // constrained; an unknown option of a known key is constrained when any
    // option of the key is.
    bool IsKVConstrained(const char* key, const char* option) const;

    // The engine, created on first use and kept for the facade's life.
    const ConstraintsEngine& Engine() const;

    const ConstraintForest& Constraints() const { return mConstraints; }
    const CStringSoup& Strings() const { return mStrings; }
    const KVCache& CurrentSelections() const { return mCurrent; }
    const KeyForest& Keys() const { return mKeys; }
    const std::vector<SpecialConstraint>& SpecialConstraints() const { return mSpecials; }

private:
    // Interns key as Insert does, trying the key interned last first.
    int32_t InsertKey(const char* key);

    ConstraintForest mConstraints;
    CStringSoup mStrings;
    mutable std::unique_ptr<ConstraintsEngine> mEngine;
    KVCache mCurrent;
    KeyForest mKeys;
    std::vector<SpecialConstraint> mSpecials;
    // The key last interned by InsertKey and its interned text.
    int32_t mLastKey = -1;
    const char* mLastKeyText = nullptr;
};
