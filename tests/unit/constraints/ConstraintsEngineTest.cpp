#include "constraints/ConstraintsEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using Pairs = std::vector<KVPair>;

Pairs pairsOf(const KVCache& cache) {
    return {cache.Pairs().begin(), cache.Pairs().end()};
}

// Ids for the example: key c offers d, e, f; key k offers o.
enum : int32_t { k = 0, o = 1, c = 2, d = 3, e = 4, f = 5, g = 6, x = 7 };

class ConstraintsEngineTest : public testing::Test {
protected:
    ConstraintsEngineTest() {
        keys.insert(c, d);
        keys.insert(c, e);
        keys.insert(c, f);
        keys.insert(k, o);
        keys.insert(k, x);
    }

    _KVErrorSet test(std::initializer_list<KVPair> change) const {
        KVCache delta;
        for (KVPair pair : change)
            delta.add(pair);
        return engine.Test(delta);
    }

    KVCache current;
    ConstraintForest constraints;
    KeyForest keys;
    ConstraintsEngine engine{current, constraints, keys};
};

TEST_F(ConstraintsEngineTest, AlternativesLeaveOutTheConflictAndWhatTheChangeAlsoForbids) {
    constraints.insert(k, o, c, d, kConstraintForbids);
    constraints.insert(k, o, c, f, kConstraintForbids);
    current.Insert(c, d);

    const _KVErrorSet result = test({{k, o}});
    EXPECT_EQ(pairsOf(result.mConflicts), (Pairs{{c, d}}));
    EXPECT_EQ(pairsOf(result.mAlternatives), (Pairs{{c, e}}));
    KVCache delta;
    delta.Insert(k, o);
    EXPECT_TRUE(engine.HasConflicts(delta));
    current.Insert(c, e);
    EXPECT_FALSE(engine.HasConflicts(delta));
}

TEST_F(ConstraintsEngineTest, ConflictsComeFromTheListsEndAndAlternativesFromTheKeysLastOption) {
    // (k, o) forbids (c, d) and then (g, d); both are selected.
    constraints.insert(k, o, c, d, kConstraintForbids);
    constraints.insert(k, o, g, d, kConstraintForbids);
    keys.insert(g, d);
    keys.insert(g, e);
    keys.insert(g, x);
    current.Insert(c, d);
    current.Insert(g, d);

    const _KVErrorSet result = test({{k, o}});
    EXPECT_EQ(pairsOf(result.mConflicts), (Pairs{{g, d}, {c, d}}));
    EXPECT_EQ(pairsOf(result.mAlternatives), (Pairs{{g, x}, {g, e}, {c, f}, {c, e}}));
}

TEST_F(ConstraintsEngineTest, EveryOptionOfTheKeyIsTestedForOptionMinusOne) {
    constraints.insert(k, o, c, d, kConstraintForbids);
    constraints.insert(k, x, c, e, kConstraintForbids);
    current.Insert(c, e);

    EXPECT_EQ(pairsOf(test({{k, -1}}).mConflicts), (Pairs{{c, e}}));
    // Every option of k is the list L, so neither d nor e is an alternative.
    EXPECT_EQ(pairsOf(test({{k, -1}}).mAlternatives), (Pairs{{c, f}}));
    EXPECT_TRUE(pairsOf(test({{k, o}}).mConflicts).empty());
}

TEST_F(ConstraintsEngineTest, TheChangeReplacesTheCurrentOptionsOfItsKeys) {
    constraints.insert(k, o, c, d, kConstraintForbids);
    current.Insert(c, d);
    // Changing c away from d together with k to o breaks nothing.
    EXPECT_TRUE(pairsOf(test({{k, o}, {c, e}}).mConflicts).empty());
    // Changing c to d while choosing o conflicts even when d is not selected now.
    current.Insert(c, f);
    EXPECT_EQ(pairsOf(test({{c, d}, {k, o}}).mConflicts), (Pairs{{c, d}}));
    // The last option given for a key counts.
    EXPECT_TRUE(pairsOf(test({{c, d}, {k, o}, {c, e}}).mConflicts).empty());
}

TEST_F(ConstraintsEngineTest, AConflictingKeyWithoutOptionsGivesNoAlternatives) {
    constraints.insert(k, o, g, x, kConstraintForbids);
    current.Insert(g, x);
    const _KVErrorSet result = test({{k, o}});
    EXPECT_EQ(pairsOf(result.mConflicts), (Pairs{{g, x}}));
    EXPECT_TRUE(pairsOf(result.mAlternatives).empty());
}

TEST_F(ConstraintsEngineTest, TestChangesNeitherTheSelectionsNorTheStores) {
    constraints.insert(k, o, c, d, kConstraintForbids);
    current.Insert(c, d);
    test({{k, o}, {c, e}});
    EXPECT_EQ(pairsOf(current), (Pairs{{c, d}}));
    EXPECT_EQ(constraints.GetConstraintList(k, o)->size(), 1);
}

TEST_F(ConstraintsEngineTest, ConflictsOfAChangeAreTestedOverTheAssumedSelections) {
    constraints.insert(k, o, c, d, kConstraintForbids);
    constraints.insert(k, o, g, x, kConstraintForbids);
    constraints.insert(c, e, g, x, kConstraintForbids);
    current.Insert(c, d);
    current.Insert(g, x);
    auto conflictsOf = [&](KVPair change, const KVCache& assumed) {
        Pairs conflicts{{k, x}}; // what a previous call left is cleared
        engine.ConflictsOf(change, assumed, conflicts);
        return conflicts;
    };
    const KVCache none;
    EXPECT_EQ(conflictsOf({k, o}, none), (Pairs{{g, x}, {c, d}}));

    // With c assumed at e only g still conflicts; what (c, e) itself forbids is
    // not looked at.
    KVCache assumed;
    assumed.add({c, e});
    EXPECT_EQ(conflictsOf({k, o}, assumed), (Pairs{{g, x}}));
    // The change wins over an assumed option of its own key.
    assumed.add({k, x});
    EXPECT_EQ(conflictsOf({k, o}, assumed), (Pairs{{g, x}}));
    EXPECT_TRUE(conflictsOf({-1, o}, none).empty());
    EXPECT_EQ(pairsOf(current), (Pairs{{c, d}, {g, x}}));

    // Selections that hold a key twice are copied; the answer is the same.
    current.add({c, f});
    EXPECT_EQ(conflictsOf({k, o}, assumed), (Pairs{{g, x}}));
    EXPECT_EQ(conflictsOf({k, o}, none), (Pairs{{g, x}, {c, d}}));
}

// The test exactly as the selections' semantics state it, on plain vectors:
// copy the selections, insert the change, walk each list from its end.
struct Reference {
    Pairs conflicts;
    Pairs alternatives;
};

void insertInto(Pairs& cache, KVPair pair) {
    if (pair.key < 0)
        return;
    auto held = std::find_if(cache.begin(), cache.end(),
                             [&](const KVPair& p) { return p.key == pair.key; });
    if (held != cache.end())
        held->option = pair.option;
    else
        cache.push_back(pair);
}

Reference referenceTest(const Pairs& current, const ConstraintForest& constraints,
                        const KeyForest& keys, const Pairs& delta) {
    Reference result;
    Pairs working = current;
    for (KVPair pair : delta)
        insertInto(working, pair);
    for (KVPair change : delta) {
        auto list = constraints.GetConstraintList(change.key, change.option);
        if (!list)
            continue;
        Pairs w(list->Pairs().begin(), list->Pairs().end());
        const Pairs l = w;
        while (!w.empty()) {
            const KVPair pair = w.back();
            w.pop_back();
            if (std::find(working.begin(), working.end(), pair) == working.end())
                continue;
            result.conflicts.push_back(pair);
            const KeyForest::OptionArray options = keys.GetItems(pair.key);
            for (auto option = options.rbegin(); option != options.rend(); ++option) {
                const KVPair other{pair.key, *option};
                if (*option != pair.option && std::find(l.begin(), l.end(), other) == l.end())
                    result.alternatives.push_back(other);
            }
        }
    }
    return result;
}

// Random stores, selections and changes: small key and option ranges so that
// conflicts, repeats and unknown ids are common; some rounds give the
// selections a repeated key, some are dense enough that one key's lists hold
// many pairs, some use changes long enough to be indexed.
TEST(ConstraintsEngineReferenceTest, AnswersAsTheCopyingTestOnRandomStores) {
    std::mt19937 random(20261222);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int conflictingRounds = 0;
    for (int round = 0; round < 400; ++round) {
        const int keyCount = pick(2, 30);
        const int optionCount = pick(1, 6);
        ConstraintForest constraints;
        KeyForest keys;
        for (int key = 0; key < keyCount; ++key)
            for (int n = pick(0, optionCount); n > 0; --n)
                keys.insert(key, pick(0, optionCount));
        const int lines = round % 4 == 1 ? keyCount * 60 : keyCount * 8;
        for (int n = pick(0, lines); n > 0; --n)
            constraints.insert(pick(0, keyCount), pick(0, optionCount), pick(0, keyCount),
                               pick(0, optionCount), kConstraintForbids);

        KVCache current;
        Pairs plainCurrent;
        for (int n = pick(0, keyCount * 2); n > 0; --n) {
            const KVPair pair{pick(-1, keyCount), pick(0, optionCount)};
            current.Insert(pair.key, pair.option);
            insertInto(plainCurrent, pair);
        }
        if (round % 5 == 0 && !plainCurrent.empty()) {
            const KVPair repeated{plainCurrent.front().key, pick(0, optionCount)};
            current.add(repeated);
            plainCurrent.push_back(repeated);
        }
        const ConstraintsEngine engine(current, constraints, keys);

        for (int trial = 0; trial < 10; ++trial) {
            KVCache delta;
            Pairs plainDelta;
            for (int n = pick(1, trial % 3 == 0 ? 14 : 2); n > 0; --n) {
                const KVPair pair{pick(-1, keyCount), pick(-1, optionCount)};
                delta.add(pair);
                plainDelta.push_back(pair);
            }
            const Reference expected = referenceTest(plainCurrent, constraints, keys, plainDelta);
            const _KVErrorSet actual = engine.Test(delta);
            ASSERT_EQ(pairsOf(actual.mConflicts), expected.conflicts) << "round " << round;
            ASSERT_EQ(pairsOf(actual.mAlternatives), expected.alternatives) << "round " << round;
            ASSERT_EQ(engine.HasConflicts(delta), !expected.conflicts.empty()) << "round " << round;

            // The last pair's conflicts with the others assumed: its list alone,
            // over the same working selections.
            KVCache assumed;
            for (std::size_t at = 0; at + 1 < plainDelta.size(); ++at)
                assumed.add(plainDelta[at]);
            const KVPair change = plainDelta.back();
            Pairs lastExpected;
            if (change.key >= 0) {
                Pairs working = plainCurrent;
                for (KVPair pair : plainDelta)
                    insertInto(working, pair);
                if (auto list = constraints.GetConstraintList(change.key, change.option))
                    for (auto pair = list->Pairs().rbegin(); pair != list->Pairs().rend(); ++pair)
                        if (std::find(working.begin(), working.end(), *pair) != working.end())
                            lastExpected.push_back(*pair);
            }
            Pairs lastActual;
            engine.ConflictsOf(change, assumed, lastActual);
            ASSERT_EQ(lastActual, lastExpected) << "round " << round;
            conflictingRounds += expected.conflicts.empty() ? 0 : 1;
        }
    }
    // The data must actually exercise conflicts, not only empty answers.
    EXPECT_GT(conflictingRounds, 400);
}

} // namespace
