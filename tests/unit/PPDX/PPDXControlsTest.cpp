/*
 * Checks how a model's list of controls is counted, walked and searched. Whether a control is
 * shown depends on its own visibility, on having a parent, and on the display options, which are
 * shared state that each test sets through a scoped object. First, Next and Find share a cursor in
 * the list, while Shown and the Lookup methods must give the same answers without moving it. Job
 * notes have a walk of their own that ignores the display options. Most tests run on one fixture
 * model that mixes these situations; the others build small lists of their own.
 */
#include "PPDX/PPDObjects/PPDXControls.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXFloatRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace modeltest;

namespace {

// Each item uses its keyword as its displayed text as well and carries no code.
PopupItemList items(std::initializer_list<const char*> keywords) {
    PopupItemList list;
    for (const char* keyword : keywords)
        list.push_back(_PopupItem{CString(keyword), U(keyword), ByteString(), 0});
    return list;
}

// A model holding one control of each situation; elements with a parent are
// placed in the roll-down before they are added, as the parser places them.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        // The roll-down has to exist first, because add() hands it to the controls as their
        // parent.
        rollDown = model.AddGroup(std::make_unique<PPDXRollDown>("Finishing", U("F"), true));
        UIConstraints* facade = model.GetUIConstraints();
        // The flag given to add() and the control's own visibility make the four situations: *A is
        // visible with a parent, *B visible without one, *C and *E hidden with one, and *D hidden
        // without one. *N1 and *N2 repeat the parentless pair for job notes.
        add(std::make_unique<PPDXPopupControl>("*A", U("A"), PPDXControlFlags{}, true, false, false,
                                               items({"x", "y"}), "x", facade),
            true);
        add(std::make_unique<PPDXPopupControl>("*B", U("B"), PPDXControlFlags{}, true, false, false,
                                               items({"x"}), "x", facade),
            false);
        add(std::make_unique<PPDXBooleanControl>("*C", U("C"), PPDXControlFlags{}, false,
                                                 std::nullopt, "", std::nullopt, "", false, facade),
            true);
        add(std::make_unique<PPDXRangeControl>("*D", U("D"), PPDXControlFlags{}, "", 1, 9, 1, 1,
                                               false),
            false);
        add(std::make_unique<PPDXFloatRangeControl>("*E", U("E"), PPDXControlFlags{}, "", 0, 1, 0,
                                                    0, false),
            true);
        add(std::make_unique<FakeControl>("*N1", kControlJobNote, true), false);
        add(std::make_unique<FakeControl>("*N2", kControlJobNote, false), false);
        add(std::make_unique<PPDXSpecialOption>("*S", U("S"), PPDXControlFlags{}, "v", "", true),
            true);
        add(std::make_unique<PPDXCustomPageSizeControl>("*CustomPrintSize"), true);
    }

    // The parent is set before the model receives the control. Ownership then moves to the model,
    // so only the returned raw pointer may be used afterwards, and the roll-down's list refers to
    // the same object without owning it.
    template <class T> void add(std::unique_ptr<T> control, bool inRollDown) {
        if (inRollDown)
            control->SetParent(rollDown);
        T* raw = model.AddControl(std::move(control));
        if (inRollDown)
            rollDown->Controls()->Add(raw);
    }

    // Collects keywords through the cursor, so it moves the list's walk to its end. The kind
    // reported through the out parameter is compared with the control's own type at every step.
    std::vector<std::string> walk() {
        std::vector<std::string> keywords;
        PPDXControls* controls = model.GetControls();
        CNTL_TYPE kind = kControlPlain;
        for (PPDXControl* c = controls->First(&kind); c != nullptr; c = controls->Next(&kind)) {
            EXPECT_EQ(kind, c->Type());
            keywords.emplace_back(c->Keyword());
        }
        return keywords;
    }

    KZOPPD model;
    PPDXRollDown* rollDown = nullptr;
};

// One setting of the display options with the count and the walk expected under it. The numeric
// options act as two bits: 1 also shows controls without a parent, 2 also shows hidden ones, and 3
// shows both.
struct CountCase {
    int options;
    int32_t controlCount;
    std::vector<std::string> shown;
};

// Two parameterized tests use this fixture, so each of the four option cases runs through both.
class ControlsUnderOptions : public ControlsTest, public testing::WithParamInterface<CountCase> {};

TEST_P(ControlsUnderOptions, CountAndWalkFollowTheDisplayOptions) {
    const CountCase& c = GetParam();
    ScopedDisplayOptions scope(static_cast<_DISPLAY_OPTIONS_>(c.options));
    EXPECT_EQ(model.GetControls()->ControlCount(), c.controlCount);
    EXPECT_EQ(walk(), c.shown);
    // Counting and walking must leave the shared options as they were set.
    EXPECT_EQ(KZOPPD::Options(), c.options);
}

// Special options are walked but never counted; the job-note part of the count
// is always the visible job notes (one here).
INSTANTIATE_TEST_SUITE_P(
    EveryOption, ControlsUnderOptions,
    testing::Values(
        CountCase{0, 3, {"*A", "*S", "*CustomPrintSize"}},
        CountCase{1, 4, {"*A", "*B", "*N1", "*S", "*CustomPrintSize"}},
        CountCase{2, 5, {"*A", "*C", "*E", "*S", "*CustomPrintSize"}},
        CountCase{3, 7, {"*A", "*B", "*C", "*D", "*E", "*N1", "*N2", "*S", "*CustomPrintSize"}}));

TEST_F(ControlsTest, FindSeesOnlyShownControlsWhileKindSearchesSeeAll) {
    ScopedDisplayOptions scope(kDisplayDefault);
    PPDXControls* controls = model.GetControls();
    CNTL_TYPE kind = kControlPlain;
    // *B is visible but has no parent, so the default options leave it out of Find. FindPopup
    // still returns it.
    EXPECT_EQ(controls->Find("*B", &kind, true), nullptr);
    ASSERT_NE(controls->FindPopup("*B", true), nullptr);
    EXPECT_STREQ(controls->FindPopup("*B", true)->Keyword(), "*B");
    EXPECT_NE(controls->FindBoolean("*C", true), nullptr);
    EXPECT_NE(controls->FindRangeControl("*D", true), nullptr);
    EXPECT_NE(controls->FindSpecialOption("*S", true), nullptr);
    // The keyword exists, but as a boolean control, so a search among popups does not return it.
    EXPECT_EQ(controls->FindPopup("*C", true), nullptr);
    EXPECT_EQ(controls->Find(nullptr, &kind, true), nullptr);

    ASSERT_NE(controls->Find("*A", &kind, true), nullptr);
    EXPECT_EQ(kind, kControlPopup);
    EXPECT_EQ(KZOPPD::Options(), kDisplayDefault);
}

// Two controls share a keyword and the hidden one comes first. With the default options the search
// has to pass over it and answer the second; when everything is shown, the first one wins.
TEST_F(ControlsTest, ExactSearchAnswersTheFirstShownOfTheSameKeywordAndMovesTheCursor) {
    ScopedDisplayOptions scope(kDisplayDefault);
    PPDXControls* controls = model.GetControls();
    // "*A" is shown and searched once, so the index exists before the next adds.
    ASSERT_NE(controls->Find("*A"), nullptr);
    auto* hidden = model.AddControl(
        std::make_unique<PPDXPopupControl>("*Twin", U("T1"), PPDXControlFlags{}, false, false,
                                           false, items({"x"}), "x", model.GetUIConstraints()));
    auto* shown = model.AddControl(
        std::make_unique<PPDXPopupControl>("*Twin", U("T2"), PPDXControlFlags{}, true, false, false,
                                           items({"x"}), "x", model.GetUIConstraints()));
    // Without a parent none of these would be shown under the default options, whatever their own
    // visibility.
    shown->SetParent(rollDown);
    hidden->SetParent(rollDown);
    auto* after = model.AddControl(
        std::make_unique<PPDXPopupControl>("*After", U("After"), PPDXControlFlags{}, true, false,
                                           false, items({"x"}), "x", model.GetUIConstraints()));
    after->SetParent(rollDown);

    EXPECT_EQ(controls->Find("*Twin"), shown);
    EXPECT_EQ(controls->Next(), after); // the walk goes on after the control found
    EXPECT_EQ(controls->Find("*NoSuch"), nullptr);
    EXPECT_EQ(controls->Next(), nullptr); // a failed search leaves the walk at its end
    {
        // The inner scope changes the options for this block only. No control is added or altered,
        // so the different answer comes from the options alone, and the search must judge
        // visibility at the time of the call.
        ScopedDisplayOptions everything(kDisplayEverything);
        EXPECT_EQ(controls->Find("*Twin"), hidden);
        EXPECT_EQ(controls->Next(), shown);
    }
}

TEST_F(ControlsTest, InexactSearchMatchesContainedTextCaseSensitively) {
    auto* duplex = model.AddControl(std::make_unique<PPDXPopupControl>(
        "*KZDuplex", U("Duplex"), PPDXControlFlags{}, true, false, false, items({"None"}), "None",
        model.GetUIConstraints()));
    ScopedDisplayOptions scope(kDisplayEverything);
    PPDXControls* controls = model.GetControls();
    EXPECT_EQ(controls->Find("Duplex", nullptr, false), duplex);
    // An exact search compares the whole keyword, and "Duplex" is only a part of "*KZDuplex".
    EXPECT_EQ(controls->Find("Duplex", nullptr, true), nullptr);
    EXPECT_EQ(controls->Find("duplex", nullptr, false), nullptr);
    EXPECT_EQ(controls->FindPopup("Duplex", false), duplex);
}

TEST_F(ControlsTest, JobNotesAreAllWalkedAndCountedWhenVisible) {
    ScopedDisplayOptions scope(kDisplayDefault);
    PPDXControls* controls = model.GetControls();
    // The count takes in only the visible note, while the walk below also returns the hidden one,
    // so the count must not be used as the length of the walk.
    EXPECT_EQ(controls->JobNoteCount(), 1);
    PPDXControl* first = controls->FirstJobNote();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Keyword(), "*N1");
    PPDXControl* second = controls->NextJobNote();
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Keyword(), "*N2"); // hidden and without a parent
    EXPECT_EQ(controls->NextJobNote(), nullptr);
    EXPECT_EQ(KZOPPD::Options(), kDisplayDefault);
}

// The walks and lookups without a cursor answer what First/Next and Find answer,
// under every display option.
TEST_P(ControlsUnderOptions, ShownWalkAndLookupAnswerAsTheCursorWalkAndFind) {
    const CountCase& c = GetParam();
    const ScopedDisplayOptions scope(static_cast<_DISPLAY_OPTIONS_>(c.options));
    // Shown and Lookup are reached through a const reference, so they must stay callable on a list
    // that may not be changed.
    const PPDXControls& controls = *model.GetControls();
    std::vector<std::string> shown;
    for (PPDXControl* control : controls.Shown())
        shown.emplace_back(control->Keyword());
    EXPECT_EQ(shown, c.shown);
    for (const char* keyword : {"*A", "*B", "*C", "*D", "*E", "*N1", "*N2", "*S", "*NoSuch"}) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(controls.Lookup(keyword), model.GetControls()->Find(keyword));
        // Adding 1 skips the asterisk, so "N1" equals no keyword and is left to the inexact
        // search.
        EXPECT_EQ(controls.Lookup(keyword + 1, false),
                  model.GetControls()->Find(keyword + 1, nullptr, false));
    }
}

// The position of a Shown walk must live in the walk itself. First and Find inside the loop move
// the list's cursor on every round, and a nested walk starts over each time, yet the outer walk
// still has to visit all nine controls once and in order.
TEST_F(ControlsTest, LookupInsideAShownWalkLeavesTheWalkWhereItWas) {
    const ScopedDisplayOptions everything(kDisplayEverything);
    PPDXControls* controls = model.GetControls();
    std::vector<std::string> walked;
    for (PPDXControl* control : controls->Shown()) {
        walked.emplace_back(control->Keyword());
        // Every kind of search, with and without cursors, in the middle of the walk.
        EXPECT_NE(controls->Lookup("*N2"), nullptr);
        EXPECT_NE(controls->Find("*A"), nullptr);
        EXPECT_NE(controls->FindPopup("*B"), nullptr);
        EXPECT_NE(controls->LookupBoolean("*C"), nullptr);
        EXPECT_NE(controls->First(), nullptr);
        for (PPDXControl* inner : controls->Shown())
            (void)inner;
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"*A", "*B", "*C", "*D", "*E", "*N1", "*N2", "*S",
                                                "*CustomPrintSize"}));
}

TEST_F(ControlsTest, LookupsMoveNoCursor) {
    const ScopedDisplayOptions everything(kDisplayEverything);
    PPDXControls* controls = model.GetControls();
    ASSERT_STREQ(controls->First()->Keyword(), "*A");
    EXPECT_STREQ(controls->Lookup("*S")->Keyword(), "*S");
    // "N" is contained in both job note keywords; the first one in list order is the answer.
    EXPECT_STREQ(controls->Lookup("N", false)->Keyword(), "*N1");
    EXPECT_STREQ(controls->Next()->Keyword(), "*B"); // not the control after *S or *N1

    // The job note walk keeps its own place: the popup search between the two steps must not
    // disturb it.
    ASSERT_STREQ(controls->FirstJobNote()->Keyword(), "*N1");
    EXPECT_EQ(controls->LookupPopup("*B"), controls->FindPopup("*B"));
    EXPECT_STREQ(controls->NextJobNote()->Keyword(), "*N2");
    EXPECT_EQ(controls->NextJobNote(), nullptr);
}

TEST_F(ControlsTest, KindLookupsAnswerAsTheKindSearches) {
    const ScopedDisplayOptions session(kDisplayDefault);
    PPDXControls* controls = model.GetControls();
    // "A" is no exact keyword but is contained in "*A", so it separates the exact from the inexact
    // search. The empty string and "*NoSuch" check that both families also agree on unusual and
    // failing input.
    for (const char* keyword : {"*A", "*B", "*C", "*D", "*S", "*NoSuch", "", "A"}) {
        SCOPED_TRACE(keyword);
        EXPECT_EQ(controls->LookupPopup(keyword), controls->FindPopup(keyword));
        EXPECT_EQ(controls->LookupBoolean(keyword), controls->FindBoolean(keyword));
        EXPECT_EQ(controls->LookupRangeControl(keyword), controls->FindRangeControl(keyword));
        EXPECT_EQ(controls->LookupSpecialOption(keyword), controls->FindSpecialOption(keyword));
        EXPECT_EQ(controls->LookupPopup(keyword, false), controls->FindPopup(keyword, false));
    }
    EXPECT_EQ(controls->LookupPopup(nullptr), nullptr);
}

TEST_F(ControlsTest, JobNotesAndAllListEveryControlWhateverTheOptions) {
    const ScopedDisplayOptions session(kDisplayDefault);
    const PPDXControls& controls = *model.GetControls();
    std::vector<std::string> notes;
    for (PPDXControl* note : controls.JobNotes())
        notes.emplace_back(note->Keyword());
    EXPECT_EQ(notes, (std::vector<std::string>{"*N1", "*N2"}));
    // Nine is the number of controls SetUp adds, hidden and parentless ones included.
    EXPECT_EQ(controls.All().Size(), 9);
    EXPECT_TRUE(PPDXControls().JobNotes().Empty());
}

// The popup counts because it is visible and has a parent, and the boolean is left out because it
// is hidden. The job note counts through its visibility alone, although without a parent it would
// not be walked.
TEST(PPDXControls, CountOfOneShownChoiceOneHiddenBooleanAndOneOrphanJobNoteIsTwo) {
    KZOPPD model;
    ScopedDisplayOptions scope(kDisplayDefault);
    auto* group = model.AddGroup(std::make_unique<PPDXRollDown>("G", U("G"), true));
    auto choice = std::make_unique<PPDXPopupControl>("*A", U("A"), PPDXControlFlags{}, true, false,
                                                     false, items({"x"}), "x", nullptr);
    choice->SetParent(group);
    model.AddControl(std::move(choice));
    auto hidden =
        std::make_unique<PPDXBooleanControl>("*C", U("C"), PPDXControlFlags{}, false, std::nullopt,
                                             "", std::nullopt, "", false, nullptr);
    hidden->SetParent(group);
    model.AddControl(std::move(hidden));
    model.AddControl(std::make_unique<FakeControl>("*N", kControlJobNote, true));
    EXPECT_EQ(model.GetControls()->ControlCount(), 2);
}

// Empty and ControlCount differ on purpose here: a list can be empty and still have a count of 1,
// so neither can replace the other.
TEST(PPDXControls, EmptyIgnoresSpecialOptionsAndCustomSizes) {
    KZOPPD model;
    ScopedDisplayOptions scope(kDisplayEverything);
    model.AddControl(
        std::make_unique<PPDXSpecialOption>("*S", U("S"), PPDXControlFlags{}, "v", "", true));
    model.AddControl(std::make_unique<PPDXCustomPageSizeControl>("*CustomPrintSize"));
    EXPECT_TRUE(model.GetControls()->Empty());
    EXPECT_EQ(model.GetControls()->ControlCount(), 1); // the custom size counts here
}

// The range control is hidden and has no parent, so the list is empty until everything is
// displayed. A visible job note makes a list non-empty even under the default options.
TEST(PPDXControls, EmptyFollowsTheDisplayOptionsExceptForJobNotes) {
    KZOPPD model;
    model.AddControl(std::make_unique<PPDXRangeControl>("*R", U("R"), PPDXControlFlags{}, "", 0, 9,
                                                        1, 0, false));
    {
        ScopedDisplayOptions scope(kDisplayDefault);
        EXPECT_TRUE(model.GetControls()->Empty());
    }
    {
        ScopedDisplayOptions scope(kDisplayEverything);
        EXPECT_FALSE(model.GetControls()->Empty());
    }

    KZOPPD notes;
    notes.AddControl(std::make_unique<FakeControl>("*N", kControlJobNote, true));
    ScopedDisplayOptions scope(kDisplayDefault);
    EXPECT_FALSE(notes.GetControls()->Empty());
}

// Add answers false both for null and for a control whose kind has no list of its own, yet the
// second is still stored and walked. A false result therefore does not mean that the control was
// left out.
TEST(PPDXControls, ControlOfNoKnownKindIsListedAmongAllOnly) {
    PPDXControls controls;
    // The list receives a plain pointer to a local object, so it must not delete what it holds.
    FakeControl plain("*P", kControlPlain, true);
    EXPECT_FALSE(controls.Add(nullptr));
    EXPECT_FALSE(controls.Add(&plain));
    ScopedDisplayOptions scope(kDisplayEverything);
    EXPECT_EQ(controls.First(), &plain);
    EXPECT_EQ(controls.ControlCount(), 0);
    EXPECT_TRUE(controls.Empty());
}

// Adding a control does not start a walk: until First or FirstJobNote has been called, the
// matching Next call returns null even though the list holds an entry.
TEST(PPDXControls, NextBeforeFirstAnswersNull) {
    PPDXControls controls;
    FakeControl note("*N", kControlJobNote, true);
    controls.Add(&note);
    EXPECT_EQ(controls.Next(), nullptr);
    EXPECT_EQ(controls.NextJobNote(), nullptr);
}

} // namespace

TEST(PPDXControls, ExactSearchKeepsTheOrderOfTwinsAsTheIndexGrows) {
    // Three controls per keyword, the first two hidden; the first search comes
    // early, so the index then grows through many sizes while controls are added.
    KZOPPD model;
    PPDXControls* controls = model.GetControls();
    auto* group = model.AddGroup(std::make_unique<PPDXRollDown>("G", U("G"), true));
    // Controls are stored in the order they are added, so copy c of keyword i sits at index c *
    // 400 + i. The only visible copy of "*K5", for example, is at 805.
    std::vector<PPDXControl*> added;
    for (int copy = 0; copy < 3; ++copy) {
        for (int i = 0; i < 400; ++i) {
            std::string keyword = "*K" + std::to_string(i);
            auto* control = model.AddControl(
                std::make_unique<FakeControl>(keyword.c_str(), kControlBoolean, copy == 2));
            control->SetParent(group);
            added.push_back(control);
            if (copy == 0 && i == 0) {
                EXPECT_EQ(controls->Find("*K0"), nullptr); // hidden
            }
        }
    }
    for (int i = 0; i < 400; ++i) {
        std::string keyword = "*K" + std::to_string(i);
        {
            ScopedDisplayOptions scope(kDisplayDefault);
            // Only the third copy is visible, so the search has to step over two hidden twins to
            // reach index 800 + i.
            ASSERT_EQ(controls->Find(keyword.c_str()), added[800 + i]) << keyword;
        }
        ScopedDisplayOptions everything(kDisplayEverything);
        ASSERT_EQ(controls->Find(keyword.c_str()), added[i]) << keyword;
        // With everything shown the first copy is found and the walk goes on in list order. After
        // "*K399" at index 399 comes index 400, which is the second copy of "*K0".
        EXPECT_EQ(controls->Next(), i + 1 < 400 ? added[i + 1] : added[400]);
    }
    EXPECT_EQ(controls->Find("*K400"), nullptr);
}
