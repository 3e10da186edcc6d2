// How long the panel waits per menu item: one IsKVConstrained on a facade the
// size of a large vendor PPD (2,000 options, 5,000 constraint lines), built
// directly from generated data.

#include "constraints/ConflictExplainer.h"
#include "constraints/UIConstraints.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kOptions = 2000;
// Lines are added two at a time, so buildModel runs 2,500 rounds, and each round adds one
// constraint from both of its ends.
constexpr int kConstraintLines = 5000;
constexpr int kHotKeys = 20; // page size, media, duplex and the like: in many lines

// Kept as text because the text benchmarks pass it on directly. The id benchmarks turn it into
// KVPairs before their timed loops.
struct Item {
    std::string key;
    std::string option;
};

// Built once and then shared by the benchmarks. keys and choices run in parallel: index k in one
// belongs to index k in the other.
struct Model {
    UIConstraints ui;
    std::vector<std::vector<std::string>> choices; // per key
    std::vector<std::string> keys;
    std::vector<Item> items; // every (key, option) a panel would ask about
    std::vector<Item> hotItems;
    std::string hottestKey;
    int32_t hottestKeyPairs = 0; // pairs the hottest key's options forbid
    int32_t storedPairs = 0;     // constraints held after Resolve
};

std::unique_ptr<Model> buildModel() {
    auto model = std::make_unique<Model>();
    // The fixed seed repeats the same draws on each run with the same standard library, so timings
    // of two builds compare the same constraints and selections.
    std::mt19937 random(5000);
    // Both ends are included, which is why callers pass size() - 1 when they draw an index.
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };

    for (int k = 0; k < kOptions; ++k) {
        std::string key = "*KZOpt" + std::to_string(k);
        std::vector<std::string> options;
        // This test comes before the hot-key one, so hot keys 3, 7, 11, 15 and 19 also have just
        // two options.
        if (k % 4 == 3) {
            options = {"True", "False"};
        } else {
            // None comes on top of this count: key 0 ends with 13 options, key 1 with 12.
            const int count = k < kHotKeys ? 12 : pick(2, 8);
            if (k % 3 == 0)
                options.push_back("None");
            for (int n = 0; n < count; ++n)
                options.push_back("Choice" + std::to_string(n));
        }
        for (const std::string& option : options)
            model->ui.KVSInsert(key.c_str(), option.c_str());
        model->keys.push_back(key);
        // Moved last, since the insert loop above still reads the options.
        model->choices.push_back(std::move(options));
    }

    // Lines come in pairs, each constraint listed in both directions as PPDs do;
    // a share of them names a hot key, leaves an option empty or is a requires line.
    auto anyKey = [&] { return pick(0, 9) < 3 ? pick(0, kHotKeys - 1) : pick(0, kOptions - 1); };
    for (int line = 0; line < kConstraintLines; line += 2) {
        // Draws 0, 1 and 2 of ten pick a hot key, and the rest can land on one too. Over the 5,000
        // keys drawn, a hot key is expected about 77 times and another key fewer than twice.
        const int k1 = anyKey();
        int k2 = anyKey();
        // Keeps a line from relating a key to itself. The remainder wraps key 1999 round to key 0.
        if (k2 == k1)
            k2 = (k1 + 1) % kOptions;
        const auto& c1 = model->choices[static_cast<std::size_t>(k1)];
        const auto& c2 = model->choices[static_cast<std::size_t>(k2)];
        // Copies, because one of them may be cleared below while the model's own choices must stay
        // whole.
        std::string o1 = c1[static_cast<std::size_t>(pick(0, int(c1.size()) - 1))];
        std::string o2 = c2[static_cast<std::size_t>(pick(0, int(c2.size()) - 1))];
        // One draw decides the whole form of the line: 0 to 7 empties the second option, 8 to 11
        // the first, and 95 to 99 makes a requires line. The ranges do not overlap, so at most one
        // option is empty and a requires line names both.
        const int shape = pick(0, 99);
        if (shape < 8)
            o2.clear();
        else if (shape < 12)
            o1.clear();
        const bool isRequires = shape >= 95;
        const char* key1 = model->keys[static_cast<std::size_t>(k1)].c_str();
        const char* key2 = model->keys[static_cast<std::size_t>(k2)].c_str();
        model->ui.Add(key1, o1.c_str(), key2, o2.c_str(), isRequires);
        model->ui.Add(key2, o2.c_str(), key1, o1.c_str(), isRequires);
    }
    // Runs once, after the last Add and before any constraint list is read or any item is asked
    // about.
    model->ui.Resolve();

    for (int k = 0; k < kOptions; ++k) {
        const auto& options = model->choices[static_cast<std::size_t>(k)];
        const std::string& key = model->keys[static_cast<std::size_t>(k)];
        // Every key gets a current option, drawn without regard to the constraints, so the
        // selections may already conflict with each other.
        model->ui.UpdateKVCache(
            key.c_str(),
            options[static_cast<std::size_t>(pick(0, int(options.size()) - 1))].c_str());
        // Options of one key stay next to each other, so walking the items in order goes menu by
        // menu.
        for (const std::string& option : options) {
            model->items.push_back({key, option});
            if (k < kHotKeys)
                model->hotItems.push_back({key, option});
        }
    }

    // The key whose options forbid the most pairs.
    const CStringSoup& strings = model->ui.Strings();
    for (const std::string& key : model->keys) {
        // With -1 in place of an option id, the list covers the key as a whole, which is what the
        // per-key counts need.
        auto list = model->ui.Constraints().GetConstraintList(strings.Find(key.c_str()), -1);
        if (!list)
            continue;
        model->storedPairs += list->size();
        // The strict comparison keeps the first of several keys with equally long lists.
        if (list->size() > model->hottestKeyPairs) {
            model->hottestKeyPairs = list->size();
            model->hottestKey = key;
        }
    }
    return model;
}

// The first call builds the model and later calls return the same one. Benchmarks call this before
// their timed loop, so the build is not measured.
Model& model() {
    static std::unique_ptr<Model> built = buildModel();
    return *built;
}

// The library divides the total by the number of iterations: 250 constrained answers in 1,000
// iterations are shown as 0.25.
void reportShare(benchmark::State& state, int64_t constrained) {
    state.counters["constrained"] =
        benchmark::Counter(static_cast<double>(constrained), benchmark::Counter::kAvgIterations);
}

// The panel's pattern: every item of every menu in turn.
void BM_IsKVConstrained_Text_AllItems(benchmark::State& state) {
    Model& m = model();
    std::size_t at = 0;
    int64_t constrained = 0;
    for (auto _ : state) {
        const Item& item = m.items[at];
        const bool answer = m.ui.IsKVConstrained(item.key.c_str(), item.option.c_str());
        // Makes the compiler produce the answer, so the call under test cannot be optimized away.
        benchmark::DoNotOptimize(answer);
        constrained += answer;
        // Wraps with a comparison, which spares the timed loop a division. A run with fewer
        // iterations than items covers only the first menus.
        at = at + 1 == m.items.size() ? 0 : at + 1;
    }
    reportShare(state, constrained);
}
BENCHMARK(BM_IsKVConstrained_Text_AllItems);

void BM_IsKVConstrained_Ids_AllItems(benchmark::State& state) {
    Model& m = model();
    // Looked up before timing starts and in the order of m.items, so this asks the same questions
    // as the text benchmark without the cost of finding the strings.
    std::vector<KVPair> ids;
    for (const Item& item : m.items)
        ids.push_back(
            {m.ui.Strings().Find(item.key.c_str()), m.ui.Strings().Find(item.option.c_str())});
    std::size_t at = 0;
    int64_t constrained = 0;
    for (auto _ : state) {
        const bool answer = m.ui.IsKVConstrained(ids[at].key, ids[at].option);
        benchmark::DoNotOptimize(answer);
        constrained += answer;
        at = at + 1 == ids.size() ? 0 : at + 1;
    }
    reportShare(state, constrained);
}
BENCHMARK(BM_IsKVConstrained_Ids_AllItems);

// The most constrained keys only: the longest lists to walk.
void BM_IsKVConstrained_Text_HotKeys(benchmark::State& state) {
    Model& m = model();
    std::size_t at = 0;
    int64_t constrained = 0;
    for (auto _ : state) {
        // The 20 hot keys give 195 items: five keys with two options, fifteen with twelve choices,
        // and None added for keys 0, 6, 9, 12 and 18.
        const Item& item = m.hotItems[at];
        const bool answer = m.ui.IsKVConstrained(item.key.c_str(), item.option.c_str());
        benchmark::DoNotOptimize(answer);
        constrained += answer;
        at = at + 1 == m.hotItems.size() ? 0 : at + 1;
    }
    reportShare(state, constrained);
}
BENCHMARK(BM_IsKVConstrained_Text_HotKeys);

// An option never interned: every option of the hottest key is tested.
void BM_IsKVConstrained_Text_UnknownOptionOfHottestKey(benchmark::State& state) {
    Model& m = model();
    int64_t constrained = 0;
    for (auto _ : state) {
        // The generated options are True, False, None and the numbered choices, so this text
        // matches none of them. The question is the same each time, so the reported share is
        // either 0 or 1.
        const bool answer = m.ui.IsKVConstrained(m.hottestKey.c_str(), "Unheard");
        benchmark::DoNotOptimize(answer);
        constrained += answer;
    }
    reportShare(state, constrained);
    state.counters["keyPairs"] = m.hottestKeyPairs;
    state.counters["storedPairs"] = m.storedPairs;
}
BENCHMARK(BM_IsKVConstrained_Text_UnknownOptionOfHottestKey);

// The full answer with alternatives, for every item of the hot keys.
void BM_Test_HotKeys(benchmark::State& state) {
    Model& m = model();
    std::size_t at = 0;
    for (auto _ : state) {
        const Item& item = m.hotItems[at];
        // A fresh trial selection for each item. Its two string lookups, the insert and the
        // release of the result are part of the measured time.
        KVCache delta;
        delta.Insert(m.ui.Strings().Find(item.key.c_str()),
                     m.ui.Strings().Find(item.option.c_str()));
        _KVErrorSet result = m.ui.Engine().Test(delta);
        benchmark::DoNotOptimize(result);
        at = at + 1 == m.hotItems.size() ? 0 : at + 1;
    }
}
BENCHMARK(BM_Test_HotKeys);

// What the panel's tooltip asks for a greyed item: the forbidding selections
// and their checked alternatives.
void explainItems(benchmark::State& state, const std::vector<Item>& items) {
    Model& m = model();
    // The explainer and the ids are made once, outside the timed loop, which leaves only Explain
    // and the counting to be measured.
    const ConflictExplainer explainer(m.ui);
    std::vector<KVPair> ids;
    for (const Item& item : items)
        ids.push_back(
            {m.ui.Strings().Find(item.key.c_str()), m.ui.Strings().Find(item.option.c_str())});
    // The loop reads ids[0] at once, so the items passed in must not be empty.
    std::size_t at = 0;
    int64_t blockers = 0;
    for (auto _ : state) {
        KVExplanation why = explainer.Explain(ids[at]);
        benchmark::DoNotOptimize(why);
        blockers += static_cast<int64_t>(why.blockers.size());
        at = at + 1 == ids.size() ? 0 : at + 1;
    }
    state.counters["blockers"] =
        benchmark::Counter(static_cast<double>(blockers), benchmark::Counter::kAvgIterations);
}

void BM_Explain_AllItems(benchmark::State& state) {
    explainItems(state, model().items);
}
BENCHMARK(BM_Explain_AllItems);

void BM_Explain_HotKeys(benchmark::State& state) {
    explainItems(state, model().hotItems);
}
BENCHMARK(BM_Explain_HotKeys);

// Only the items the panel would grey, the ones a tooltip explains; the
// slowest of them alone as well.
std::vector<Item> blockedItems() {
    Model& m = model();
    // Holds copies in the order of m.items, so the blocked items are still grouped by key.
    std::vector<Item> blocked;
    for (const Item& item : m.items)
        if (m.ui.IsKVConstrained(item.key.c_str(), item.option.c_str()))
            blocked.push_back(item);
    return blocked;
}

void BM_Explain_BlockedItems(benchmark::State& state) {
    // The library may call a benchmark function several times while it settles on an iteration
    // count. The static list is worked out only on the first call.
    static const std::vector<Item> blocked = blockedItems();
    explainItems(state, blocked);
    state.counters["items"] = static_cast<double>(blocked.size());
}
BENCHMARK(BM_Explain_BlockedItems);

void BM_Explain_MostBlockersItem(benchmark::State& state) {
    static const std::vector<Item> worst = [] {
        Model& m = model();
        const ConflictExplainer explainer(m.ui);
        Item most;
        std::size_t mostCount = 0;
        for (const Item& item : blockedItems()) {
            const KVExplanation why = explainer.Explain(
                {m.ui.Strings().Find(item.key.c_str()), m.ui.Strings().Find(item.option.c_str())});
            // The score is the blockers plus all their alternatives: two blockers with three and
            // four alternatives score 9. Among equal scores the first item stays.
            std::size_t alternatives = why.blockers.size();
            for (const KVBlocker& blocker : why.blockers)
                alternatives += blocker.alternatives.size();
            if (alternatives > mostCount) {
                mostCount = alternatives;
                most = item;
            }
        }
        return std::vector<Item>{most};
    }();
    explainItems(state, worst);
    Model& m = model();
    const ConflictExplainer explainer(m.ui);
    const KVPair ids{m.ui.Strings().Find(worst[0].key.c_str()),
                     m.ui.Strings().Find(worst[0].option.c_str())};
    // Explained once more outside the timing, for the counters. Only alternatives are summed here,
    // so the item that scored 9 in the example above reports 7.
    std::size_t alternatives = 0;
    for (const KVBlocker& blocker : explainer.Explain(ids).blockers)
        alternatives += blocker.alternatives.size();
    state.counters["alternatives"] = static_cast<double>(alternatives);
    // Counts the pairs forbidden by this very option, unlike hottestKeyPairs, which covers a whole
    // key.
    state.counters["forbidden"] = m.ui.Constraints().GetConstraintList(ids.key, ids.option)->size();
}
BENCHMARK(BM_Explain_MostBlockersItem);

// For comparison: the same answer from a straightforward version that copies
// the selections into a double-ended list and searches it linearly.
bool copyingIsKVConstrained(const UIConstraints& ui, int32_t key, int32_t option) {
    if (key < 0)
        return false;
    const std::span<const KVPair> current = ui.CurrentSelections().Pairs();
    // The trial option goes into a copy, so the selections held by ui stay as they are. The copy
    // is made before the constraint list is fetched, so items without constraints pay for it as
    // well.
    std::deque<KVPair> working(current.begin(), current.end());
    auto held = std::find_if(working.begin(), working.end(),
                             [&](const KVPair& pair) { return pair.key == key; });
    // The trial option replaces the key's current one: with (5, 10) and (7, 20) selected, asking
    // about (5, 11) searches (5, 11) and (7, 20). A key without a selection is appended.
    if (held != working.end())
        held->option = option;
    else
        working.push_back({key, option});
    auto forbidden = ui.Constraints().GetConstraintList(key, option);
    if (!forbidden)
        return false;
    // The index is signed so that the countdown can end at -1; an empty list skips the loop.
    for (int32_t at = forbidden->size() - 1; at >= 0; --at) {
        // Each forbidden pair may scan all selections: 50 pairs against 2,000 selections take up
        // to 100,000 comparisons.
        if (std::find(working.begin(), working.end(), (*forbidden)[at]) != working.end())
            return true;
    }
    return false;
}

void BM_CopyingVersion_Ids_AllItems(benchmark::State& state) {
    Model& m = model();
    std::vector<KVPair> ids;
    for (const Item& item : m.items)
        ids.push_back(
            {m.ui.Strings().Find(item.key.c_str()), m.ui.Strings().Find(item.option.c_str())});
    std::size_t at = 0;
    int64_t constrained = 0;
    for (auto _ : state) {
        // Same items in the same order as the other id benchmark, so over full rounds the two
        // constrained shares can be compared.
        const bool answer = copyingIsKVConstrained(m.ui, ids[at].key, ids[at].option);
        benchmark::DoNotOptimize(answer);
        constrained += answer;
        at = at + 1 == ids.size() ? 0 : at + 1;
    }
    reportShare(state, constrained);
}
BENCHMARK(BM_CopyingVersion_Ids_AllItems);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
