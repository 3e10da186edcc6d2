/*
 * Drives the text-level facade from PPD-style lines to the answer whether a choice is constrained.
 * KVSInsert registers the options a key offers, Add takes a constraint line, and UpdateKVCache
 * records what is selected. Lines naming both options work at once, while lines with an omitted
 * option wait in SpecialConstraints until Resolve expands them over the options known by then, so
 * options must be registered before Resolve. IsKVConstrained and ValidateDelta then judge a change
 * against the selections without altering them.
 */
#include "constraints/UIConstraints.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<std::string, std::string>;

// A facade with *A offering x, z and *B offering None, p, q, w, y and False.
class UIConstraintsTest : public testing::Test {
protected:
    UIConstraintsTest() {
        for (const char* option : {"x", "z"})
            ui.KVSInsert("*A", option);
        for (const char* option : {"None", "p", "q", "w", "y", "False"})
            ui.KVSInsert("*B", option);
    }

    // What (key, option) forbids, as texts, in stored order.
    std::vector<Pair> forbids(const char* key, const char* option) const {
        const CStringSoup& strings = ui.Strings();
        // Find turns a text into its id, or -1 when the text is unknown. As an option, -1 would
        // ask for the whole key, so callers pass options that the fixture or test has registered.
        auto list = ui.Constraints().GetConstraintList(strings.Find(key), strings.Find(option));
        std::vector<Pair> texts;
        if (!list)
            return texts;
        for (int32_t at = 0; at < list->size(); ++at)
            texts.emplace_back(strings.Find((*list)[at].key), strings.Find((*list)[at].option));
        return texts;
    }

    UIConstraints ui;
};

TEST_F(UIConstraintsTest, ChoosingAnOptionConflictsOnlyWhileTheForbiddenPairIsSelected) {
    // The last argument is false for a line that forbids the pair; lines passed with true require
    // it and never constrain.
    ui.Add("*A", "x", "*B", "y", false);
    ui.Resolve();
    ui.UpdateKVCache("*A", "z");
    ui.UpdateKVCache("*B", "y");
    EXPECT_TRUE(ui.IsKVConstrained("*A", "x"));
    EXPECT_FALSE(ui.IsKVConstrained("*A", "z"));

    ui.UpdateKVCache("*B", "w");
    EXPECT_FALSE(ui.IsKVConstrained("*A", "x"));
}

TEST_F(UIConstraintsTest, AConstraintIsReadInItsOwnDirectionOnly) {
    ui.Add("*A", "x", "*B", "y", false);
    ui.Resolve();
    ui.UpdateKVCache("*A", "x");
    ui.UpdateKVCache("*B", "w");
    EXPECT_FALSE(ui.IsKVConstrained("*B", "y"));

    // A PPD that lists the reverse line as well gets both checks.
    ui.Add("*B", "y", "*A", "x", false);
    // Holds without another Resolve, because a line that names both options is stored as soon as
    // it is added.
    EXPECT_TRUE(ui.IsKVConstrained("*B", "y"));
}

TEST_F(UIConstraintsTest, IdFormAnswersAsTheTextForm) {
    ui.Add("*A", "x", "*B", "y", false);
    ui.UpdateKVCache("*B", "y");
    const CStringSoup& strings = ui.Strings();
    EXPECT_TRUE(ui.IsKVConstrained(strings.Find("*A"), strings.Find("x")));
    EXPECT_FALSE(ui.IsKVConstrained(strings.Find("*A"), strings.Find("z")));
    EXPECT_FALSE(ui.IsKVConstrained(-1, strings.Find("x")));
}

// One constraint line from *A to *B with either option possibly omitted, and the pairs that each
// listed option of *A must forbid after Resolve.
struct ResolveCase {
    const char* name;
    const char* option1;
    const char* option2;
    std::vector<std::pair<const char*, std::vector<Pair>>> expected; // option of *A -> forbidden
};

// The base fixture already derives from testing::Test, so WithParamInterface adds the parameter
// without bringing in a second Test base.
class UIConstraintsResolveTest : public UIConstraintsTest,
                                 public testing::WithParamInterface<ResolveCase> {};

// "None" and "False" are never expanded into; a given option is used as it stands.
TEST_P(UIConstraintsResolveTest, OmittedOptionsExpandOverTheKeysOptionsButNeverNoneOrFalse) {
    const ResolveCase& c = GetParam();
    ui.Add("*A", c.option1, "*B", c.option2, false);
    EXPECT_EQ(ui.SpecialConstraints().size(), 1u);
    const int32_t a = ui.Strings().Find("*A");
    EXPECT_EQ(ui.Constraints().GetConstraintList(a, -1), nullptr); // nothing stored yet
    ui.Resolve();
    EXPECT_TRUE(ui.SpecialConstraints().empty());
    for (const auto& [option, pairs] : c.expected)
        EXPECT_EQ(forbids("*A", option), pairs) << c.name << " option " << option;
}

// The fixture's options of *B in the order they were registered, less None and False.
const std::vector<Pair> kAllOfB = {{"*B", "p"}, {"*B", "q"}, {"*B", "w"}, {"*B", "y"}};

INSTANTIATE_TEST_SUITE_P(
    EachOmittedSide, UIConstraintsResolveTest,
    testing::Values(ResolveCase{"second omitted", "x", "", {{"x", kAllOfB}, {"z", {}}}},
                    ResolveCase{"second null", "x", nullptr, {{"x", kAllOfB}}},
                    ResolveCase{
                        "first omitted", "", "q", {{"x", {{"*B", "q"}}}, {"z", {{"*B", "q"}}}}},
                    ResolveCase{"both omitted", "", "", {{"x", kAllOfB}, {"z", kAllOfB}}},
                    ResolveCase{"given None", "", "None", {{"x", {{"*B", "None"}}}}}),
    [](const testing::TestParamInfo<ResolveCase>& info) {
        // Test names may hold only letters, digits and underscores, so "second omitted" becomes
        // "second_omitted".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(UIConstraintsTest, ResolvedLineForbidsEveryRealOptionOfTheOtherKey) {
    ui.Add("*A", "x", "*B", nullptr, false);
    ui.Resolve();
    ui.UpdateKVCache("*B", "None");
    // None was left out of the expansion, so selecting it does not block x, whereas p and q below
    // do.
    EXPECT_FALSE(ui.IsKVConstrained("*A", "x"));
    for (const char* option : {"p", "q"}) {
        ui.UpdateKVCache("*B", option);
        EXPECT_TRUE(ui.IsKVConstrained("*A", "x")) << option;
    }
}

TEST_F(UIConstraintsTest, OptionsOfBooleanKeysAreExpandedWithoutFalse) {
    ui.KVSInsert("*C", "True");
    ui.KVSInsert("*C", "False");
    ui.Add("*C", "", "*A", "z", false);
    ui.Resolve();
    EXPECT_EQ(forbids("*C", "True"), (std::vector<Pair>{{"*A", "z"}}));
    // The omitted side is the first one here: False of *C gets no pairs of its own, since
    // expansion skips it on either side.
    EXPECT_EQ(forbids("*C", "False"), std::vector<Pair>{});
}

TEST_F(UIConstraintsTest, KeyWithoutOptionsAddsNothingOnResolve) {
    // *Nothing has no registered options, so expanding over them yields no pairs and *A stays
    // without a list.
    ui.Add("*A", "x", "*Nothing", "", false);
    ui.Resolve();
    EXPECT_EQ(ui.Constraints().GetConstraintList(ui.Strings().Find("*A"), -1), nullptr);
}

TEST_F(UIConstraintsTest, RequiresLinesNeverConstrain) {
    ui.Add("*A", "x", "*B", "y", true);
    ui.Add("*A", "z", "*B", "", true);
    ui.Add("*A", "", "*B", "", true);
    // Only the two lines with an omitted option wait here; the fully given first line does not.
    EXPECT_EQ(ui.SpecialConstraints().size(), 2u);
    ui.Resolve();
    EXPECT_TRUE(ui.SpecialConstraints().empty());
    for (const char* b : {"None", "p", "q", "w", "y", "False"}) {
        ui.UpdateKVCache("*B", b);
        EXPECT_FALSE(ui.IsKVConstrained("*A", "x")) << b;
        EXPECT_FALSE(ui.IsKVConstrained("*A", "z")) << b;
    }
}

TEST_F(UIConstraintsTest, KeyNeverInternedIsNeverConstrained) {
    ui.Add("*A", "x", "*B", "y", false);
    ui.UpdateKVCache("*B", "y");
    EXPECT_FALSE(ui.IsKVConstrained("*Unknown", "x"));
    EXPECT_EQ(ui.Strings().Find("*Unknown"), -1); // looked up, not interned
}

TEST_F(UIConstraintsTest, OptionNeverInternedIsConstrainedWhenAnyOptionOfTheKeyIsBlocked) {
    ui.Add("*A", "x", "*B", "y", false);
    ui.UpdateKVCache("*B", "w");
    EXPECT_FALSE(ui.IsKVConstrained("*A", "Unheard"));
    ui.UpdateKVCache("*B", "y");
    // The unknown text has no id, so the lookup falls back to every option of *A, and x is blocked
    // by y. With w selected, none of them was blocked.
    EXPECT_TRUE(ui.IsKVConstrained("*A", "Unheard"));
    EXPECT_EQ(ui.Strings().Find("Unheard"), -1);
}

TEST_F(UIConstraintsTest, ResolveWithoutOmittedOptionsInternsNothing) {
    // A separate facade is needed because the fixture has already interned None and False. Here
    // only *A, x, *B and y remain, which makes the four strings counted below.
    UIConstraints plain;
    plain.Add("*A", "x", "*B", "y", false);
    plain.Resolve();
    EXPECT_EQ(plain.Strings().Find("None"), -1);
    EXPECT_EQ(plain.Strings().Find("False"), -1);
    EXPECT_EQ(plain.Strings().size(), 4);
}

TEST_F(UIConstraintsTest, ValidateDeltaAppliesTheWholeChange) {
    ui.Add("*A", "x", "*B", "y", false);
    ui.UpdateKVCache("*B", "y");
    const CStringSoup& strings = ui.Strings();
    KVCache delta;
    delta.Insert(strings.Find("*A"), strings.Find("x"));
    EXPECT_FALSE(ui.ValidateDelta(delta));
    // The change now also moves *B from y to w. It is judged as a whole, so the selected y that
    // blocked x no longer counts.
    delta.Insert(strings.Find("*B"), strings.Find("w"));
    EXPECT_TRUE(ui.ValidateDelta(delta));
    // The selections themselves are unchanged by the test.
    EXPECT_TRUE(ui.IsKVConstrained("*A", "x"));
}

TEST_F(UIConstraintsTest, TheEngineIsMadeOnceAndSeesLaterChanges) {
    // The engine is taken before any constraint or selection exists, so it must read the live
    // stores rather than a snapshot.
    const ConstraintsEngine* engine = &ui.Engine();
    EXPECT_FALSE(ui.IsKVConstrained("*A", "x"));
    ui.Add("*A", "x", "*B", "y", false);
    ui.UpdateKVCache("*B", "y");
    EXPECT_TRUE(ui.IsKVConstrained("*A", "x"));
    EXPECT_EQ(&ui.Engine(), engine);
}

} // namespace
