#pragma once

#include "constraints/ConstraintForest.h"
#include "constraints/KVCache.h"
#include "constraints/KeyForest.h"

#include <vector>

// ConstraintsEngine: answers what a proposed change of selections breaks. It
// reads its facade's current selections, constraints and key options live at
// every test and changes none of them; it owns none of them either.
//
// A constraint (k1, o1) -> (k2, o2) is read in that direction only: while k2 has
// o2 selected, choosing o1 for k1 is a conflict.
class ConstraintsEngine {
public:
    ConstraintsEngine(const KVCache& current, const ConstraintForest& constraints,
                      const KeyForest& keys);
    virtual ~ConstraintsEngine() = default;
    ConstraintsEngine(const ConstraintsEngine&) = delete;
    ConstraintsEngine& operator=(const ConstraintsEngine&) = delete;

    // Applies delta over the current selections (its options replace those of the
    // same keys) and, for each pair (k, o) of delta in order, walks what (k, o)
    // forbids (o = -1: every option of k) from the last entry to the first. Each
    // forbidden pair that is selected after the change is a conflict; for it,
    // every other option of the conflicting key that (k, o) does not forbid is an
    // alternative, taken from the key's last option to its first.
    _KVErrorSet Test(const KVCache& delta) const;

    // True exactly when Test (delta) would report a conflict; stops at the first
    // one and gathers no alternatives.
    bool HasConflicts(const KVCache& delta) const;

    // Fills conflicts with the selected pairs that choosing change forbids once
    // the pairs of assumed and then change are applied over the current
    // selections, in the order Test lists the conflicts of a delta of change
    // alone (from the last forbidden pair to the first). What assumed's own
    // pairs forbid is not looked at: this answers "would change still conflict
    // if these selections were different?". conflicts is cleared first and
    // keeps its room, so a caller asking many times allocates once.
    void ConflictsOf(KVPair change, const KVCache& assumed, std::vector<KVPair>& conflicts) const;

private:
    const KVCache& mCurrent;
    const ConstraintForest& mConstraints;
    const KeyForest& mKeys;
};
