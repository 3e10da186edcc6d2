/*
 * Checks which current selections are said to block an option, and which other options of the same
 * keys would lift the block. The fixture fills a UIConstraints facade with keys, options and
 * selections; each test adds constraint lines, resolves them and compares the explanation, turned
 * from ids into texts, with the expected one. IsKVConstrained serves as the independent answer
 * throughout: an explanation must have blockers exactly when it reports the pair as constrained.
 * The last test repeats this on random facades and applies the alternatives to see that they
 * really free the option.
 */
#include "constraints/ConflictExplainer.h"

#include "constraints/UIConstraints.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<std::string, std::string>;

// What an explanation says, as texts: each blocker with its alternatives.
struct BlockerText {
    Pair selection;
    std::vector<std::string> alternatives;

    bool operator==(const BlockerText&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which then
// read like "*Finisher=None -> { F1 }" instead of a dump of bytes.
void PrintTo(const BlockerText& blocker, std::ostream* out) {
    *out << blocker.selection.first << "=" << blocker.selection.second << " -> {";
    for (const std::string& option : blocker.alternatives)
        *out << " " << option;
    *out << " }";
}

// A facade with the options of a small finisher: *Staple, *Finisher, *Media
// and the boolean *Punch.
class ConflictExplainerTest : public testing::Test {
protected:
    ConflictExplainerTest() {
        offer("*Staple", {"None", "TopLeft", "Center"});
        offer("*Finisher", {"None", "F1", "F2"});
        offer("*Media", {"Plain", "Transparency", "Labels"});
        offer("*Punch", {"True", "False"});
    }

    // The first option becomes the key's current selection, so the list must not be empty. The
    // fixture thus starts with *Staple, *Finisher None, *Media Plain and *Punch True. The order of
    // insertion matters too, as alternatives are expected in it.
    void offer(const char* key, std::initializer_list<const char*> options) {
        for (const char* option : options)
            ui.KVSInsert(key, option);
        ui.UpdateKVCache(key, *options.begin());
    }

    // The option is looked up by its text alone, so "None" has the same id under *Staple and
    // *Finisher. Only the pair of key and option identifies a choice.
    KVPair ids(const char* key, const char* option) const {
        return {ui.Strings().Find(key), ui.Strings().Find(option)};
    }

    // Besides translating ids to texts, this compares the result with IsKVConstrained, so each
    // test that calls it also checks that the two agree.
    std::vector<BlockerText> explain(const char* key, const char* option) const {
        const KVExplanation why = ConflictExplainer(ui).Explain(ids(key, option));
        EXPECT_EQ(why.IsBlocked(), ui.IsKVConstrained(key, option)) << key << "=" << option;
        std::vector<BlockerText> texts;
        const CStringSoup& strings = ui.Strings();
        for (const KVBlocker& blocker : why.blockers) {
            BlockerText text{
                {strings.Find(blocker.selection.key), strings.Find(blocker.selection.option)}, {}};
            for (int32_t alternative : blocker.alternatives)
                text.alternatives.emplace_back(strings.Find(alternative));
            texts.push_back(std::move(text));
        }
        return texts;
    }

    UIConstraints ui;
};

// The line forbids TopLeft only while *Finisher is None. Staple None is not named by it, and
// TopLeft becomes free once the selection moves to F1.
TEST_F(ConflictExplainerTest, AnAllowedOptionHasNoBlockers) {
    ui.Add("*Staple", "TopLeft", "*Finisher", "None", false);
    ui.Resolve();
    EXPECT_TRUE(explain("*Staple", "None").empty());
    ui.UpdateKVCache("*Finisher", "F1");
    EXPECT_TRUE(explain("*Staple", "TopLeft").empty());
    // A key the facade never heard of is never blocked.
    EXPECT_FALSE(ConflictExplainer(ui).Explain({-1, ids("*Staple", "TopLeft").option}).IsBlocked());
}

TEST_F(ConflictExplainerTest, AlternativesComeInTheKeysOrderWithoutWhatTheOptionAlsoForbids) {
    ui.Add("*Staple", "TopLeft", "*Finisher", "None", false);
    ui.Add("*Staple", "TopLeft", "*Finisher", "F2", false);
    ui.Resolve();
    // *Finisher offers None, F1 and F2. None is the blocking selection and F2 is forbidden by the
    // second line, which leaves F1.
    EXPECT_EQ(explain("*Staple", "TopLeft"),
              (std::vector<BlockerText>{{{"*Finisher", "None"}, {"F1"}}}));

    ui.Add("*Punch", "True", "*Media", "Transparency", false);
    ui.UpdateKVCache("*Media", "Transparency");
    EXPECT_EQ(explain("*Punch", "True"),
              (std::vector<BlockerText>{{{"*Media", "Transparency"}, {"Plain", "Labels"}}}));
}

// *Media is expected first because its line was added first, although the fixture offers *Finisher
// before it. The repeated line adds no second blocker.
TEST_F(ConflictExplainerTest, BlockersComeInTheOrderOfTheConstraintLinesEachOnce) {
    ui.Add("*Staple", "TopLeft", "*Media", "Plain", false);
    ui.Add("*Staple", "TopLeft", "*Finisher", "None", false);
    ui.Add("*Staple", "TopLeft", "*Media", "Plain", false); // listed twice
    ui.Resolve();
    EXPECT_EQ(explain("*Staple", "TopLeft"),
              (std::vector<BlockerText>{{{"*Media", "Plain"}, {"Transparency", "Labels"}},
                                        {{"*Finisher", "None"}, {"F1", "F2"}}}));
    EXPECT_EQ(ConflictExplainer(ui).Blockers(ids("*Staple", "TopLeft")),
              (std::vector<KVPair>{ids("*Media", "Plain"), ids("*Finisher", "None")}));
}

// The last argument of Add marks a line as a requirement. TopLeft requires F1 while None is
// selected, so the requirement is unmet here, and still the option does not count as blocked.
TEST_F(ConflictExplainerTest, RequiresLinesNeverShowAsBlockers) {
    ui.Add("*Staple", "TopLeft", "*Finisher", "F1", true);
    ui.Add("*Staple", "Center", "*Finisher", "", true);
    ui.Resolve();
    for (const char* option : {"None", "TopLeft", "Center"})
        EXPECT_TRUE(explain("*Staple", option).empty()) << option;
}

TEST_F(ConflictExplainerTest, AnOmittedOptionLineBlocksThroughItsExpansion) {
    // Staple needs a finisher: every staple position is forbidden without one.
    ui.Add("*Staple", "", "*Finisher", "None", false);
    ui.Resolve();
    EXPECT_EQ(explain("*Staple", "Center"),
              (std::vector<BlockerText>{{{"*Finisher", "None"}, {"F1", "F2"}}}));
    EXPECT_TRUE(explain("*Staple", "None").empty());
}

TEST_F(ConflictExplainerTest, AnOptionNeverInternedIsExplainedOverEveryOptionOfItsKey) {
    ui.Add("*Staple", "Center", "*Finisher", "None", false);
    ui.Add("*Staple", "TopLeft", "*Finisher", "F1", false);
    ui.Resolve();
    // The key is known and the option is -1, so the lines of all the key's options are taken
    // together. The selection None is blocked through the line for Center, and F1 drops out
    // through the line for TopLeft, leaving F2.
    const KVExplanation why = ConflictExplainer(ui).Explain({ids("*Staple", "None").key, -1});
    EXPECT_EQ(why.IsBlocked(), ui.IsKVConstrained("*Staple", "Unheard"));
    ASSERT_EQ(why.blockers.size(), 1u);
    EXPECT_EQ(why.blockers[0].selection, ids("*Finisher", "None"));
    // Both None and F1 are forbidden by some option of the key.
    EXPECT_EQ(why.blockers[0].alternatives, (std::vector<int32_t>{ids("*Finisher", "F2").option}));
}

TEST_F(ConflictExplainerTest, ExplainingChangesNoSelection) {
    ui.Add("*Staple", "TopLeft", "*Finisher", "None", false);
    ui.Resolve();
    // The pairs are copied out before the call, so the comparison is with the old values and not
    // with the facade's present state.
    const std::vector<KVPair> before(ui.CurrentSelections().Pairs().begin(),
                                     ui.CurrentSelections().Pairs().end());
    explain("*Staple", "TopLeft");
    EXPECT_EQ(std::vector<KVPair>(ui.CurrentSelections().Pairs().begin(),
                                  ui.CurrentSelections().Pairs().end()),
              before);
}

// Random facades, selections and questions: blocked exactly when
// IsKVConstrained says so; changing every blocker to any of its alternatives
// allows the pair, changing all but one does not.
TEST(ConflictExplainerPropertyTest, AgreesWithIsKVConstrainedAndItsAlternativesAllow) {
    // The seed is fixed so that a failing round can be run again. The distribution's algorithm is
    // left to the standard library, so another library may draw other data from the same seed.
    std::mt19937 random(27);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    int blockedQuestions = 0;
    int severalBlockers = 0;
    for (int round = 0; round < 200; ++round) {
        UIConstraints ui;
        const int keyCount = pick(2, 12);
        auto key = [](int k) { return "*K" + std::to_string(k); };
        auto option = [](int o) { return "o" + std::to_string(o); };
        std::vector<int> optionCounts;
        for (int k = 0; k < keyCount; ++k) {
            optionCounts.push_back(pick(1, 5));
            for (int o = 0; o < optionCounts.back(); ++o)
                ui.KVSInsert(key(k).c_str(), option(o).c_str());
        }
        auto anyOption = [&](int k) {
            return option(pick(0, optionCounts[static_cast<std::size_t>(k)] - 1));
        };
        // Up to six lines per key, so at most 72 for twelve keys. Both keys of a line may be the
        // same, about one line in ten leaves out the second option, and about one in ten is a
        // requirement.
        for (int line = pick(0, keyCount * 6); line > 0; --line) {
            const int k1 = pick(0, keyCount - 1), k2 = pick(0, keyCount - 1);
            const std::string o2 = pick(0, 9) == 0 ? std::string() : anyOption(k2);
            ui.Add(key(k1).c_str(), anyOption(k1).c_str(), key(k2).c_str(), o2.c_str(),
                   pick(0, 9) == 0);
        }
        ui.Resolve();
        // Selections are drawn without regard to the lines, so they may conflict among themselves;
        // that is what produces blocked questions.
        for (int k = 0; k < keyCount; ++k)
            ui.UpdateKVCache(key(k).c_str(), anyOption(k).c_str());

        for (int question = 0; question < 8; ++question) {
            const int k = pick(0, keyCount - 1);
            const std::string o = anyOption(k);
            const KVPair wanted{ui.Strings().Find(key(k).c_str()), ui.Strings().Find(o.c_str())};
            const KVExplanation why = ConflictExplainer(ui).Explain(wanted);
            ASSERT_EQ(why.IsBlocked(), ui.IsKVConstrained(wanted.key, wanted.option));
            std::vector<KVPair> blockers;
            for (const KVBlocker& blocker : why.blockers)
                blockers.push_back(blocker.selection);
            ASSERT_EQ(ConflictExplainer(ui).Blockers(wanted), blockers);
            if (!why.IsBlocked())
                continue;
            ++blockedQuestions;
            severalBlockers += why.blockers.size() > 1 ? 1 : 0;

            // A blocker without alternatives cannot be changed away, so such a question ends here,
            // before any selection has been touched.
            bool everyBlockerHasOne = true;
            for (const KVBlocker& blocker : why.blockers)
                everyBlockerHasOne = everyBlockerHasOne && !blocker.alternatives.empty();
            if (!everyBlockerHasOne)
                continue;
            // Change every blocker but the last, then the last too.
            for (const KVBlocker& blocker : why.blockers) {
                // Checked before each change. With two blockers the pair must be blocked at the
                // start and still blocked after the first change; only after the second may it be
                // free, which shows that each listed blocker is enough to block by itself.
                ASSERT_TRUE(ui.IsKVConstrained(wanted.key, wanted.option));
                const std::size_t at = static_cast<std::size_t>(
                    pick(0, static_cast<int>(blocker.alternatives.size()) - 1));
                ui.UpdateKVCache(ui.Strings().Find(blocker.selection.key),
                                 ui.Strings().Find(blocker.alternatives[at]));
            }
            ASSERT_FALSE(ui.IsKVConstrained(wanted.key, wanted.option)) << "round " << round;
            // Puts the blocking selections back, so that the next question of the round meets the
            // same facade.
            for (const KVBlocker& blocker : why.blockers)
                ui.UpdateKVCache(ui.Strings().Find(blocker.selection.key),
                                 ui.Strings().Find(blocker.selection.option));
        }
    }
    // The data must exercise blocked questions, several with more than one blocker.
    EXPECT_GT(blockedQuestions, 200);
    // With 200 rounds of 8 questions there are 1600 in all. These floors keep the test from
    // passing on data that hardly ever reaches the checks above.
    EXPECT_GT(severalBlockers, 20);
}

} // namespace
