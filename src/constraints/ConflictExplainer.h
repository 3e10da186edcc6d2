#pragma once

#include "constraints/KVCache.h"

#include <cstdint>
#include <vector>

class ConstraintsEngine;
class KeyForest;
class UIConstraints;

// One current selection that forbids the wanted pair, and the options its key
// could be changed to so that it no longer does.
struct KVBlocker {
    KVPair selection;
    // Options of selection.key, in the order the key offers them, each tested:
    // with the key changed to it (every other selection as it is), the key no
    // longer forbids the wanted pair and no selection that did not forbid it
    // before does.
    std::vector<int32_t> alternatives;
};

// Why choosing a pair conflicts with the current selections: the selections
// that forbid it, in the order the constraints list them, each once. No
// blockers means the pair is allowed.
struct KVExplanation {
    KVPair wanted;
    std::vector<KVBlocker> blockers;

    bool IsBlocked() const { return !blockers.empty(); }
};

// ConflictExplainer: the constraint test's answer for one (key, option) as a
// person needs it: what forbids it and what to change. It reads the same
// stores through the same engine as UIConstraints::IsKVConstrained, so an
// explanation is blocked exactly when IsKVConstrained answers true for the
// same ids and selections. Lines added as requires are not in the stores and
// never show as blockers.
//
// Use:
//   - ConflictExplainer explainer(facade);
//     KVExplanation why = explainer.Explain({keyId, optionId});
//   - why.IsBlocked() == facade.IsKVConstrained(keyId, optionId), always;
//   - changing every blocker's key to one of its alternatives allows the pair;
//     leaving one blocker as it is keeps it blocked;
//   - Blockers answers the selections alone, without looking for alternatives.
//
// Ids are those of the facade's string table; option -1 stands for every
// option of the key, key -1 is never blocked. Nothing is changed and nothing
// is kept between calls; the explainer refers to the facade, which must outlive
// it.
class ConflictExplainer {
public:
    explicit ConflictExplainer(const UIConstraints& constraints);

    // What forbids choosing wanted, and what each forbidding selection could be
    // changed to.
    KVExplanation Explain(KVPair wanted) const;

    // The selections that forbid choosing wanted, in the order of Explain.
    std::vector<KVPair> Blockers(KVPair wanted) const;

private:
    // Those of the named options (Test's alternatives for blocker's key, in the
    // key's order) that a test of the changed selections confirms, each once.
    std::vector<int32_t> CheckedAlternatives(KVPair wanted, KVPair blocker,
                                             const std::vector<KVPair>& blockers,
                                             const std::vector<int32_t>& named) const;

    const ConstraintsEngine& mEngine;
    const KeyForest& mKeys;
};
