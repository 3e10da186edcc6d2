#include "constraints/ConstraintsEngine.h"

#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The selections as they would be after inserting every pair of the delta,
// answered without copying the current selections. The current selections
// hold one pair per key (they are filled with Insert), so the pair of a key
// is the delta's last option for that key if the delta names it, else the
// current one. Should the current list ever hold a key twice, a real copy
// is made so the answer stays the same. A last pair, when given, is inserted
// after the whole delta.
class WorkingSelections {
public:
    WorkingSelections(const KVCache& current, const KVCache& delta,
                      std::optional<KVPair> last = std::nullopt)
        : mCurrent(current), mDelta(delta), mLast(last) {
        if (mLast && mLast->key < 0)
            mLast.reset();
        if (current.HasRepeatedKeys()) {
            mCopy.emplace(current);
            for (const KVPair& pair : delta.Pairs())
                mCopy->Insert(pair.key, pair.option);
            if (mLast)
                mCopy->Insert(mLast->key, mLast->option);
        } else if (delta.size() > kDeltaScanLimit) {
            for (const KVPair& pair : delta.Pairs())
                if (pair.key >= 0)
                    mDeltaLast[pair.key] = pair.option;
        }
    }

    bool Holds(KVPair pair) const {
        if (mCopy)
            return mCopy->Lookup(pair) >= 0;
        if (mLast && pair.key == mLast->key)
            return pair.option == mLast->option;
        if (pair.key >= 0) {
            if (std::optional<int32_t> changed = DeltaOption(pair.key))
                return *changed == pair.option;
        }
        return mCurrent.Lookup(pair) >= 0;
    }

private:
    static constexpr int32_t kDeltaScanLimit = 8;

    std::optional<int32_t> DeltaOption(int32_t key) const {
        if (mDelta.size() > kDeltaScanLimit) {
            auto found = mDeltaLast.find(key);
            return found == mDeltaLast.end() ? std::nullopt : std::optional(found->second);
        }
        for (int32_t at = mDelta.size() - 1; at >= 0; --at) {
            if (mDelta.GetKV(at).key == key)
                return mDelta.GetKV(at).option;
        }
        return std::nullopt;
    }

    const KVCache& mCurrent;
    const KVCache& mDelta;
    std::optional<KVPair> mLast;
    std::optional<KVCache> mCopy;
    std::unordered_map<int32_t, int32_t> mDeltaLast;
};

// What one (key, option) forbids, as the stored lists themselves: one list, or
// for option -1 every list of the key in ascending option order.
class ForbiddenPairs {
public:
    ForbiddenPairs(const ConstraintForest& constraints, KVPair pair) {
        const KeyConstraintTree* tree = constraints.FindTree(pair.key);
        if (!tree)
            return;
        if (pair.option == -1) {
            tree->ForEachList([this](const ItemConstraintList& list) { Take(list); });
        } else if (const ItemConstraintList* list = tree->FindList(pair.option)) {
            Take(*list);
        }
    }

    // Calls visit (pair) from the last forbidden pair to the first; stops when
    // visit answers false.
    template <typename Visit> void ForEachFromLast(Visit visit) const {
        for (auto list = mLists.rbegin(); list != mLists.rend(); ++list) {
            const std::span<const KVPair> pairs = (*list)->Pairs();
            for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair)
                if (!visit(*pair))
                    return;
        }
    }

    bool Contains(KVPair wanted) const {
        if (mCount <= kScanLimit) {
            for (const ItemConstraintList* list : mLists)
                for (const KVPair& pair : list->Pairs())
                    if (pair == wanted)
                        return true;
            return false;
        }
        if (mSet.empty()) {
            mSet.reserve(mCount);
            for (const ItemConstraintList* list : mLists)
                for (const KVPair& pair : list->Pairs())
                    mSet.insert(Packed(pair));
        }
        return mSet.contains(Packed(wanted));
    }

private:
    static constexpr std::size_t kScanLimit = 32;

    static uint64_t Packed(KVPair pair) {
        return (uint64_t(uint32_t(pair.key)) << 32) | uint32_t(pair.option);
    }

    void Take(const ItemConstraintList& list) {
        if (list.size() == 0)
            return;
        mLists.push_back(&list);
        mCount += static_cast<std::size_t>(list.size());
    }

    std::vector<const ItemConstraintList*> mLists;
    std::size_t mCount = 0;
    mutable std::unordered_set<uint64_t> mSet; // built on the first large lookup
};

} // namespace

ConstraintsEngine::ConstraintsEngine(const KVCache& current, const ConstraintForest& constraints,
                                     const KeyForest& keys)
    : mCurrent(current), mConstraints(constraints), mKeys(keys) {}

_KVErrorSet ConstraintsEngine::Test(const KVCache& delta) const {
    _KVErrorSet result;
    const WorkingSelections working(mCurrent, delta);
    for (const KVPair& change : delta.Pairs()) {
        const ForbiddenPairs forbidden(mConstraints, change);
        forbidden.ForEachFromLast([&](KVPair pair) {
            if (!working.Holds(pair))
                return true;
            result.mConflicts.add(pair);
            const KeyForest::OptionArray options = mKeys.GetItems(pair.key);
            for (auto option = options.rbegin(); option != options.rend(); ++option) {
                const KVPair other{pair.key, *option};
                if (*option != pair.option && !forbidden.Contains(other))
                    result.mAlternatives.add(other);
            }
            return true;
        });
    }
    return result;
}

bool ConstraintsEngine::HasConflicts(const KVCache& delta) const {
    const WorkingSelections working(mCurrent, delta);
    bool conflict = false;
    for (const KVPair& change : delta.Pairs()) {
        ForbiddenPairs(mConstraints, change).ForEachFromLast([&](KVPair pair) {
            conflict = working.Holds(pair);
            return !conflict;
        });
        if (conflict)
            return true;
    }
    return false;
}

void ConstraintsEngine::ConflictsOf(KVPair change, const KVCache& assumed,
                                    std::vector<KVPair>& conflicts) const {
    conflicts.clear();
    if (change.key < 0)
        return;
    const WorkingSelections working(mCurrent, assumed, change);
    ForbiddenPairs(mConstraints, change).ForEachFromLast([&](KVPair pair) {
        if (working.Holds(pair))
            conflicts.push_back(pair);
        return true;
    });
}
