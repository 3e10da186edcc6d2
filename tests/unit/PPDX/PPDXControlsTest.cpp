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
        rollDown = model.AddGroup(std::make_unique<PPDXRollDown>("Finishing", U("F"), true));
        UIConstraints* facade = model.GetUIConstraints();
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

    template <class T> void add(std::unique_ptr<T> control, bool inRollDown) {
        if (inRollDown)
            control->SetParent(rollDown);
        T* raw = model.AddControl(std::move(control));
        if (inRollDown)
            rollDown->Controls()->Add(raw);
    }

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

struct CountCase {
    int options;
    int32_t controlCount;
    std::vector<std::string> shown;
};

class ControlsUnderOptions : public ControlsTest, public testing::WithParamInterface<CountCase> {};

TEST_P(ControlsUnderOptions, CountAndWalkFollowTheDisplayOptions) {
    const CountCase& c = GetParam();
    DisplayOptionsScope scope(static_cast<_DISPLAY_OPTIONS_>(c.options));
    EXPECT_EQ(model.GetControls()->ControlCount(), c.controlCount);
    EXPECT_EQ(walk(), c.shown);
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
    DisplayOptionsScope scope(kDisplayDefault);
    PPDXControls* controls = model.GetControls();
    CNTL_TYPE kind = kControlPlain;
    EXPECT_EQ(controls->Find("*B", &kind, true), nullptr);
    ASSERT_NE(controls->FindPopup("*B", true), nullptr);
    EXPECT_STREQ(controls->FindPopup("*B", true)->Keyword(), "*B");
    EXPECT_NE(controls->FindBoolean("*C", true), nullptr);
    EXPECT_NE(controls->FindRangeControl("*D", true), nullptr);
    EXPECT_NE(controls->FindSpecialOption("*S", true), nullptr);
    EXPECT_EQ(controls->FindPopup("*C", true), nullptr);
    EXPECT_EQ(controls->Find(nullptr, &kind, true), nullptr);

    ASSERT_NE(controls->Find("*A", &kind, true), nullptr);
    EXPECT_EQ(kind, kControlPopup);
    EXPECT_EQ(KZOPPD::Options(), kDisplayDefault);
}

TEST_F(ControlsTest, ExactSearchAnswersTheFirstShownOfTheSameKeywordAndMovesTheCursor) {
    DisplayOptionsScope scope(kDisplayDefault);
    PPDXControls* controls = model.GetControls();
    // "*A" is shown and searched once, so the index exists before the next adds.
    ASSERT_NE(controls->Find("*A"), nullptr);
    auto* hidden = model.AddControl(
        std::make_unique<PPDXPopupControl>("*Twin", U("T1"), PPDXControlFlags{}, false, false,
                                           false, items({"x"}), "x", model.GetUIConstraints()));
    auto* shown = model.AddControl(
        std::make_unique<PPDXPopupControl>("*Twin", U("T2"), PPDXControlFlags{}, true, false, false,
                                           items({"x"}), "x", model.GetUIConstraints()));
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
        DisplayOptionsScope everything(kDisplayEverything);
        EXPECT_EQ(controls->Find("*Twin"), hidden);
        EXPECT_EQ(controls->Next(), shown);
    }
}

TEST_F(ControlsTest, InexactSearchMatchesContainedTextCaseSensitively) {
    auto* duplex = model.AddControl(std::make_unique<PPDXPopupControl>(
        "*KZDuplex", U("Duplex"), PPDXControlFlags{}, true, false, false, items({"None"}), "None",
        model.GetUIConstraints()));
    DisplayOptionsScope scope(kDisplayEverything);
    PPDXControls* controls = model.GetControls();
    EXPECT_EQ(controls->Find("Duplex", nullptr, false), duplex);
    EXPECT_EQ(controls->Find("Duplex", nullptr, true), nullptr);
    EXPECT_EQ(controls->Find("duplex", nullptr, false), nullptr);
    EXPECT_EQ(controls->FindPopup("Duplex", false), duplex);
}

TEST_F(ControlsTest, JobNotesAreAllWalkedAndCountedWhenVisible) {
    DisplayOptionsScope scope(kDisplayDefault);
    PPDXControls* controls = model.GetControls();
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

TEST(PPDXControls, CountOfOneShownChoiceOneHiddenBooleanAndOneOrphanJobNoteIsTwo) {
    KZOPPD model;
    DisplayOptionsScope scope(kDisplayDefault);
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

TEST(PPDXControls, EmptyIgnoresSpecialOptionsAndCustomSizes) {
    KZOPPD model;
    DisplayOptionsScope scope(kDisplayEverything);
    model.AddControl(
        std::make_unique<PPDXSpecialOption>("*S", U("S"), PPDXControlFlags{}, "v", "", true));
    model.AddControl(std::make_unique<PPDXCustomPageSizeControl>("*CustomPrintSize"));
    EXPECT_TRUE(model.GetControls()->Empty());
    EXPECT_EQ(model.GetControls()->ControlCount(), 1); // the custom size counts here
}

TEST(PPDXControls, EmptyFollowsTheDisplayOptionsExceptForJobNotes) {
    KZOPPD model;
    model.AddControl(std::make_unique<PPDXRangeControl>("*R", U("R"), PPDXControlFlags{}, "", 0, 9,
                                                        1, 0, false));
    {
        DisplayOptionsScope scope(kDisplayDefault);
        EXPECT_TRUE(model.GetControls()->Empty());
    }
    {
        DisplayOptionsScope scope(kDisplayEverything);
        EXPECT_FALSE(model.GetControls()->Empty());
    }

    KZOPPD notes;
    notes.AddControl(std::make_unique<FakeControl>("*N", kControlJobNote, true));
    DisplayOptionsScope scope(kDisplayDefault);
    EXPECT_FALSE(notes.GetControls()->Empty());
}

TEST(PPDXControls, ControlOfNoKnownKindIsListedAmongAllOnly) {
    PPDXControls controls;
    FakeControl plain("*P", kControlPlain, true);
    EXPECT_FALSE(controls.Add(nullptr));
    EXPECT_FALSE(controls.Add(&plain));
    DisplayOptionsScope scope(kDisplayEverything);
    EXPECT_EQ(controls.First(), &plain);
    EXPECT_EQ(controls.ControlCount(), 0);
    EXPECT_TRUE(controls.Empty());
}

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
            DisplayOptionsScope scope(kDisplayDefault);
            ASSERT_EQ(controls->Find(keyword.c_str()), added[800 + i]) << keyword;
        }
        DisplayOptionsScope everything(kDisplayEverything);
        ASSERT_EQ(controls->Find(keyword.c_str()), added[i]) << keyword;
        EXPECT_EQ(controls->Next(), i + 1 < 400 ? added[i + 1] : added[400]);
    }
    EXPECT_EQ(controls->Find("*K400"), nullptr);
}
