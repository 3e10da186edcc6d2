#include "constraints/ConflictExplainer.h"

#include "constraints/ConstraintsEngine.h"
#include "constraints/KeyForest.h"
#include "constraints/UIConstraints.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace {

bool holdsKey(const std::vector<KVPair>& pairs, int32_t key) {
    return std::any_of(pairs.begin(), pairs.end(), [&](KVPair pair) { return pair.key == key; });
}

// The conflicts in the order the constraint lists hold them, each once. The
// engine walks each list from its end, so its order is reversed here.
std::vector<KVPair> inListOrder(std::span<const KVPair> conflicts) {
    std::vector<KVPair> ordered;
    for (auto pair = conflicts.rbegin(); pair != conflicts.rend(); ++pair)
        if (std::find(ordered.begin(), ordered.end(), *pair) == ordered.end())
            ordered.push_back(*pair);
    return ordered;
}

// The pairs Test named as alternatives, sorted for lookups: the engine lists
// a key's alternatives again for every conflict of the key.
class NamedAlternatives {
public:
    explicit NamedAlternatives(const KVCache& alternatives) {
        mPacked.reserve(static_cast<std::size_t>(alternatives.size()));
        for (KVPair pair : alternatives.Pairs())
            mPacked.push_back(Packed(pair));
        std::sort(mPacked.begin(), mPacked.end());
    }

    bool Contains(KVPair pair) const {
        return std::binary_search(mPacked.begin(), mPacked.end(), Packed(pair));
    }

private:
    static uint64_t Packed(KVPair pair) {
        return (uint64_t(uint32_t(pair.key)) << 32) | uint32_t(pair.option);
    }

    std::vector<uint64_t> mPacked;
};

} // namespace

ConflictExplainer::ConflictExplainer(const UIConstraints& constraints)
    : mEngine(constraints.Engine()), mKeys(constraints.Keys()) {}

KVExplanation ConflictExplainer::Explain(KVPair wanted) const {
    KVExplanation explanation{wanted, {}};
    // The delta IsKVConstrained tests: nothing for a key below 0.
    KVCache delta;
    delta.Insert(wanted.key, wanted.option);
    if (delta.size() == 0)
        return explanation;
    const _KVErrorSet test = mEngine.Test(delta);
    const std::vector<KVPair> blockers = inListOrder(test.mConflicts.Pairs());
    const NamedAlternatives named(test.mAlternatives);
    for (KVPair blocker : blockers) {
        std::vector<int32_t> alternatives;
        for (int32_t option : mKeys.GetItems(blocker.key))
            if (named.Contains({blocker.key, option}))
                alternatives.push_back(option);
        explanation.blockers.push_back(
            {blocker, CheckedAlternatives(wanted, blocker, blockers, alternatives)});
    }
    return explanation;
}

std::vector<KVPair> ConflictExplainer::Blockers(KVPair wanted) const {
    std::vector<KVPair> conflicts;
    mEngine.ConflictsOf(wanted, KVCache(), conflicts);
    return inListOrder(conflicts);
}

std::vector<int32_t>
ConflictExplainer::CheckedAlternatives(KVPair wanted, KVPair blocker,
                                       const std::vector<KVPair>& blockers,
                                       const std::vector<int32_t>& named) const {
    std::vector<int32_t> alternatives;
    KVCache assumed;
    std::vector<KVPair> after;
    for (int32_t option : named) {
        // An option the key offers twice is named twice; it is offered once.
        if (std::find(alternatives.begin(), alternatives.end(), option) != alternatives.end())
            continue;
        // The key changed to the option, every other selection as it is: the
        // key must no longer forbid wanted, and nothing new may.
        assumed.Insert(blocker.key, option);
        mEngine.ConflictsOf(wanted, assumed, after);
        const bool clears = std::all_of(after.begin(), after.end(), [&](KVPair still) {
            return still.key != blocker.key && holdsKey(blockers, still.key);
        });
        if (clears)
            alternatives.push_back(option);
    }
    return alternatives;
}
