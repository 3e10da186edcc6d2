/*
 * Checks the explanation of why an option value is blocked: which current selections forbid it,
 * and which other options of those selections would not. Fixed PPD fixtures cover single rules,
 * among them a print size that follows the page size. A randomized run over a sample printer then
 * compares each explanation with the model's own IsKVConstrained. Asking must not change the
 * model, so tests read the selections again afterwards. Expected values are compared as plain
 * texts, into which the helpers turn explanations.
 */
#include "PPDX/KZOConflictExplainer.h"
#include "PPDX/ScopedDisplayOptions.h"

#include "KZOPPDTestSupport.h"
#include "ModelTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "constraints/UIConstraints.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using modeltest::Text;
using modeltest::U;

// An explanation as texts: "keyword=option" per forbidding selection, with its
// alternatives.
struct ForbiddingText {
    // Joined as in "*MediaType=Labels"; the keyword keeps its asterisk.
    std::string selection;
    std::vector<std::string> alternatives;

    // Compares the alternatives in order, so the expected lists also fix the order in which
    // options are offered.
    bool operator==(const ForbiddingText&) const = default;
};

// gtest finds this function through the argument's namespace and uses it in failure messages.
// Without it a mismatch would be printed as raw bytes.
void PrintTo(const ForbiddingText& text, std::ostream* out) {
    *out << text.selection << " -> {";
    for (const std::string& option : text.alternatives)
        *out << " " << option;
    *out << " }";
}

// Keeps the order of the explanation but leaves out the translations and the shown option; tests
// that depend on those read the explanation itself.
std::vector<ForbiddingText> textsOf(const KZOConflictExplanation& why) {
    std::vector<ForbiddingText> texts;
    for (const KZOForbiddingSelection& forbidding : why.forbiddenBy) {
        ForbiddingText text{forbidding.keyword + "=" + forbidding.option.option, {}};
        for (const KZOOptionName& alternative : forbidding.alternatives)
            text.alternatives.push_back(alternative.option);
        texts.push_back(std::move(text));
    }
    return texts;
}

class KZOConflictExplainerTest : public ParsedModelTest {
protected:
    void Set(KZOPPD& model, const char* keyword, const char* value) {
        PPDXControl* control = model.GetControls()->Find(keyword);
        // The assertion returns from this helper only, not from the test that called it. A
        // misspelt keyword is reported as a failure, but the test goes on with the setting not
        // made.
        ASSERT_NE(control, nullptr) << keyword;
        control->SetCurrentControlWithCFString(U(value).get());
    }

    // Looks the control up without a check, so the keyword must belong to a control of the model.
    static std::string ValueOf(KZOPPD& model, const char* keyword) {
        return Text(model.GetControls()->Find(keyword)->CopyCurrentControlValueString());
    }

    // Explains and checks the answer against the panel's question.
    static KZOConflictExplanation Explain(KZOPPD& model, const char* keyword, const char* option) {
        KZOConflictExplanation why = KZOConflictExplainer(model).Explain(keyword, option);
        // Tests that explain through this helper also check that the explainer and the model
        // agree, whatever else they compare.
        EXPECT_EQ(why.IsBlocked(), model.IsKVConstrained(keyword, option))
            << keyword << "=" << option;
        return why;
    }
};

// The first question is asked right after parsing, so the finisher forbids the staple position by
// its initial option, None. Names and translations are checked separately because later tests
// compare only the names.
TEST_F(KZOConflictExplainerTest, NamesTheForbiddingSelectionsWithThePPDsTranslations) {
    auto model = Parse("conflict-forbidding-selections.ppd");
    const KZOConflictExplanation why = Explain(*model, "*KZStaple", "TopLeft");
    EXPECT_EQ(why.keyword, "*KZStaple");
    EXPECT_EQ(Text(why.translation), "Staple");
    EXPECT_EQ(why.option.option, "TopLeft");
    EXPECT_EQ(Text(why.option.translation), "Top Left");
    ASSERT_EQ(why.forbiddenBy.size(), 1u);
    const KZOForbiddingSelection& finisher = why.forbiddenBy[0];
    EXPECT_EQ(finisher.keyword, "*KZFinisherUnit");
    EXPECT_EQ(Text(finisher.translation), "Finisher");
    EXPECT_EQ(finisher.option.option, "None");
    EXPECT_EQ(Text(finisher.option.translation), "Not Installed");
    // Empty because the finisher shows the very option that forbids; it is filled when a control
    // shows one option and counts as another.
    EXPECT_FALSE(finisher.shown);
    // Stops the test here if the size is wrong, before the elements are indexed.
    ASSERT_EQ(finisher.alternatives.size(), 2u);
    EXPECT_EQ(finisher.alternatives[0].option, "FS1");
    EXPECT_EQ(Text(finisher.alternatives[0].translation), "Finisher FS-1");
    EXPECT_EQ(Text(finisher.alternatives[1].translation), "Finisher FS-2");

    // A boolean's states are named by the texts of its option lines.
    Set(*model, "*MediaType", "Labels");
    const KZOConflictExplanation mirror = Explain(*model, "*KZMirror", "True");
    EXPECT_EQ(Text(mirror.option.translation), "Mirrored");
    EXPECT_EQ(textsOf(mirror),
              (std::vector<ForbiddingText>{{"*MediaType=Labels", {"Plain", "Transparency"}}}));
}

// One question to the explainer: the settings are made in order on a new model, then the option of
// the keyword is asked about. An empty expected list means that the option is allowed.
struct SelectionsCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> settings;
    const char* keyword;
    const char* option;
    std::vector<ForbiddingText> expected;
};

class KZOConflictExplainerCaseTest : public KZOConflictExplainerTest,
                                     public testing::WithParamInterface<SelectionsCase> {};

TEST_P(KZOConflictExplainerCaseTest, ExplainsWhatThePanelGreys) {
    const SelectionsCase& c = GetParam();
    auto model = Parse("conflict-forbidding-selections.ppd");
    for (const auto& [keyword, value] : c.settings)
        Set(*model, keyword, value);
    EXPECT_EQ(textsOf(Explain(*model, c.keyword, c.option)), c.expected);
}

// Alternatives are judged for each forbidding selection on its own. In TwoSelections, "Plain" is
// offered for the media although the finisher None would still block the staple, so a user has to
// change both. With FS1 selected, DualLeft gets only FS2, because None would forbid it as well.
// The last case shows that an option the keyword does not have can still be blocked and explained.
INSTANTIATE_TEST_SUITE_P(
    ForbiddingSelections, KZOConflictExplainerCaseTest,
    testing::Values(
        SelectionsCase{"AllowedOption", {}, "*KZStaple", "None", {}},
        // Line order: the media line is stored before the expanded finisher line.
        SelectionsCase{
            "TwoSelections",
            {{"*MediaType", "Transparency"}},
            "*KZStaple",
            "TopLeft",
            {{"*MediaType=Transparency", {"Plain"}}, {"*KZFinisherUnit=None", {"FS1", "FS2"}}}},
        SelectionsCase{
            "RequiresLineNeverBlocks", {{"*KZFinisherUnit", "FS1"}}, "*KZStaple", "Center", {}},
        SelectionsCase{"OnlyTheAllowingOptionIsOffered",
                       {{"*KZFinisherUnit", "FS1"}},
                       "*KZStaple",
                       "DualLeft",
                       {{"*KZFinisherUnit=FS1", {"FS2"}}}},
        SelectionsCase{"UnknownOptionOfAKnownKeyword",
                       {},
                       "*KZStaple",
                       "Unheard",
                       {{"*KZFinisherUnit=None", {"FS2"}}}}),
    [](const testing::TestParamInfo<SelectionsCase>& info) { return info.param.name; });

// The print size stays at its initial SameAsPageSize, so selecting Tabloid paper makes it count as
// Tabloid. The explanation gives both: Tabloid as the option that forbids, and SameAsPageSize as
// the one the control shows.
TEST_F(KZOConflictExplainerTest, APrintSizeFollowingThePageSizeForbidsAsThePageSize) {
    auto model = Parse("conflict-print-size-follows-page-size.ppd");
    Set(*model, "*PageSize", "Tabloid");
    const KZOConflictExplanation why = Explain(*model, "*KZRIPBooklet", "LeftEdge");
    ASSERT_EQ(why.forbiddenBy.size(), 1u);
    const KZOForbiddingSelection& printSize = why.forbiddenBy[0];
    EXPECT_EQ(printSize.keyword, "*KZPrintSize");
    EXPECT_EQ(printSize.option.option, "Tabloid");
    // Must hold before the optional value is read below.
    ASSERT_TRUE(printSize.shown);
    EXPECT_EQ(printSize.shown->option, "SameAsPageSize");
    EXPECT_EQ(Text(printSize.shown->translation), "Same as Page Size");
    // Choosing "SameAsPageSize" again would change nothing: not offered.
    EXPECT_EQ(textsOf(why),
              (std::vector<ForbiddingText>{{"*KZPrintSize=Tabloid", {"A4", "Letter"}}}));

    // The controls and the facade read as before.
    EXPECT_EQ(ValueOf(*model, "*KZPrintSize"), "SameAsPageSize");
    EXPECT_EQ(ValueOf(*model, "*PageSize"), "Tabloid");
    // Asked directly, the facade reports no conflict for the same pair. The explanation resolved
    // the print size to Tabloid without leaving that value behind in the facade.
    EXPECT_FALSE(model->GetUIConstraints()->IsKVConstrained("*KZRIPBooklet", "LeftEdge"));
}

// Whether an option helps depends on what else moves with it. Here the print size follows the
// paper, so a page size has to pass both its own constraint and that of the print size it leads
// to. A4 passes both.
TEST_F(KZOConflictExplainerTest, APageSizeThatMovesThePrintSizeOntoAForbiddenOneIsNotOffered) {
    auto model = Parse("conflict-print-size-follows-page-size.ppd");
    Set(*model, "*PageSize", "Letter");
    // Tabloid paper would clear the page-size line but make the print size
    // Tabloid, which forbids the booklet too.
    EXPECT_EQ(textsOf(Explain(*model, "*KZRIPBooklet", "LeftEdge")),
              (std::vector<ForbiddingText>{{"*PageSize=Letter", {"A4"}}}));
    // Considering other page sizes must leave both controls as they were.
    EXPECT_EQ(ValueOf(*model, "*PageSize"), "Letter");
    EXPECT_EQ(ValueOf(*model, "*KZPrintSize"), "SameAsPageSize");
}

// SameAsPageSize is judged by the page size selected at the time. It is offered with the initial
// page size, then drops out once the paper is Tabloid, because it would resolve to the Tabloid
// that forbids already.
TEST_F(KZOConflictExplainerTest, SameAsPageSizeIsOfferedOnlyWhenThePageSizeAllows) {
    auto model = Parse("conflict-print-size-follows-page-size.ppd");
    Set(*model, "*KZPrintSize", "Tabloid");
    EXPECT_EQ(textsOf(Explain(*model, "*KZRIPBooklet", "LeftEdge")),
              (std::vector<ForbiddingText>{
                  {"*KZPrintSize=Tabloid", {"SameAsPageSize", "A4", "Letter"}}}));
    Set(*model, "*PageSize", "Tabloid");
    EXPECT_EQ(textsOf(Explain(*model, "*KZRIPBooklet", "LeftEdge")),
              (std::vector<ForbiddingText>{{"*KZPrintSize=Tabloid", {"A4", "Letter"}}}));
    EXPECT_EQ(ValueOf(*model, "*KZPrintSize"), "Tabloid");
}

// A model built without a PPD file still has to accept the question and answer that nothing is
// blocked.
TEST_F(KZOConflictExplainerTest, AModelWithoutCollectionsBlocksNothing) {
    KZOPPD empty;
    empty.Build();
    EXPECT_FALSE(KZOConflictExplainer(empty).Explain("*KZStaple", "TopLeft").IsBlocked());
}

// Every choice or boolean value the panel could ask about, as (keyword, option).
std::vector<std::pair<std::string, std::string>> everyValue(KZOPPD& model) {
    std::vector<std::pair<std::string, std::string>> values;
    PPDXControls* controls = model.GetControls();
    // First and Next keep their position in the collection itself, so the controls are gathered
    // before anything else is done with them. A nested walk in the second loop would otherwise
    // disturb this one.
    std::vector<PPDXControl*> shown;
    for (PPDXControl* control = controls->First(); control; control = controls->Next())
        shown.push_back(control);
    for (PPDXControl* control : shown) {
        if (auto* popup = dynamic_cast<PPDXPopupControl*>(control)) {
            for (const _PopupItem& item : popup->Items())
                values.emplace_back(popup->Keyword(), static_cast<const char*>(item.mKeyword));
        } else if (dynamic_cast<PPDXBooleanControl*>(control)) {
            // A boolean has no item list, so its two values are written out. Controls that are
            // neither popups nor booleans add nothing.
            values.emplace_back(control->Keyword(), "True");
            values.emplace_back(control->Keyword(), "False");
        }
    }
    return values;
}

// What every choice and boolean shows, and what the facade holds as selected.
struct Selections {
    // Kept next to the facade's pairs because the two are stored apart: a question could leave the
    // controls alone and still change the facade, or the reverse.
    std::vector<std::pair<std::string, std::string>> values;
    std::vector<KVPair> facade;

    bool operator==(const Selections&) const = default;
};

Selections selectionsOf(KZOPPD& model) {
    Selections selections;
    PPDXControls* controls = model.GetControls();
    for (PPDXControl* control = controls->First(); control; control = controls->Next())
        if (control->Type() == kControlPopup || control->Type() == kControlBoolean)
            selections.values.emplace_back(control->Keyword(),
                                           Text(control->CopyCurrentControlValueString()));
    const std::span<const KVPair> held = model.GetUIConstraints()->CurrentSelections().Pairs();
    // The span only views the model's pairs. Copying them keeps the snapshot as it was when the
    // model changes later.
    selections.facade.assign(held.begin(), held.end());
    return selections;
}

// The sample printer under random selections, under the session's display
// options and under every element's: blocked exactly when IsKVConstrained
// says so, nothing changed by asking, and changing every forbidding selection
// to one of its alternatives allows the value.
TEST_F(KZOConflictExplainerTest, SamplePrinterAgreesWithIsKVConstrainedUnderRandomSelections) {
    // Parsed once for the whole test, so selections carry over from round to round and from one
    // display setting to the next.
    auto model = std::make_unique<KZOPPD>(std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd",
                                          kParseEverything);
    // A fixed seed repeats the same selections on each run with the same standard library, which
    // makes a failure reproducible.
    std::mt19937 random(900);
    int blocked = 0;
    int allowedAfterChanges = 0;
    int followingPrintSize = 0;
    for (const _DISPLAY_OPTIONS_ options : {kDisplayEverything, kDisplayDefault}) {
        // Set before the values are listed, so that listing and questions run under the same
        // display options. It ends with each pass of the loop.
        const ScopedDisplayOptions scope(options);
        const auto values = everyValue(*model);
        // Also protects the draws below: with an empty list, values.size() - 1 would wrap around
        // to a huge index.
        ASSERT_GT(values.size(), 50u);
        for (int round = 0; round < 12; ++round) {
            // Six draws do not always mean six changed controls, since a later draw may hit the
            // same keyword again.
            for (int n = 0; n < 6; ++n) {
                const auto& [keyword, option] = values[std::uniform_int_distribution<std::size_t>(
                    0, values.size() - 1)(random)];
                Set(*model, keyword.c_str(), option.c_str());
            }
            const Selections before = selectionsOf(*model);
            for (const auto& [keyword, option] : values) {
                const KZOConflictExplanation why = Explain(*model, keyword.c_str(), option.c_str());
                // Compared after each question rather than once per round, so a failure names the
                // question that changed something.
                ASSERT_TRUE(selectionsOf(*model) == before) << keyword << "=" << option;
                if (!why.IsBlocked())
                    continue;
                ++blocked;
                // The value can be freed only if each forbidding selection has an alternative. One
                // without any is enough to skip the second half, but the value still counts as
                // blocked.
                bool changeable = true;
                for (const KZOForbiddingSelection& forbidding : why.forbiddenBy) {
                    changeable = changeable && !forbidding.alternatives.empty();
                    followingPrintSize += forbidding.shown ? 1 : 0;
                }
                if (!changeable)
                    continue;
                for (const KZOForbiddingSelection& forbidding : why.forbiddenBy) {
                    // The index range is valid because selections without alternatives were
                    // skipped above. The draws are independent of each other, so the test expects
                    // any mix of alternatives to work together, not just the first of each list.
                    const std::size_t at = std::uniform_int_distribution<std::size_t>(
                        0, forbidding.alternatives.size() - 1)(random);
                    Set(*model, forbidding.keyword.c_str(),
                        forbidding.alternatives[at].option.c_str());
                }
                EXPECT_FALSE(model->IsKVConstrained(keyword.c_str(), option.c_str()))
                    << keyword << "=" << option << " round " << round;
                ++allowedAfterChanges;
                // Puts back each recorded value, so that the next question meets the same
                // selections as this one. The comparison that follows checks that the facade came
                // back too.
                for (const auto& [changed, value] : before.values)
                    Set(*model, changed.c_str(), value.c_str());
                ASSERT_TRUE(selectionsOf(*model) == before);
            }
        }
    }
    // Lower limits against a test that passes without testing: if the draws blocked nothing, the
    // checks inside the loop would hardly run.
    EXPECT_GT(blocked, 100);
    EXPECT_GT(allowedAfterChanges, 50);
    EXPECT_GT(followingPrintSize, 0);
}

} // namespace
