/*
 * Ties a check box in a toolkit window to a boolean control of a printer model and checks that the
 * two stay in step. SetUp loads the window and the model, and the tests then act from either side:
 * toolkit clicks on the box, or values set straight in the model. Afterwards they read back the
 * box's value, enabled state and tooltip, and the model's value string. Rows are locals of a test
 * body, so they are destroyed before the fixture's model and window.
 */
#include "ui/UI_CheckBoxControl.h"

#include "WidgetTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "platform/toolkit/EventQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using widget_test::U;
using widget_test::Utf8;
using widget_test::WidgetTest;

// Names the same box that the rows below receive as plain 3002; the two numbers must change
// together.
const platform::ControlId kMirrorBox = platform::makeControlId("Cntl", 3002);

// A check box for mirroring, which labels forbid.
class CheckBoxRowTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        mRows = ShownRows();
        ASSERT_TRUE(mRows);
        mModel = Model("conflict-forbidding-selections.ppd");
        mMirror = mModel->GetControls()->LookupBoolean("*KZMirror");
        ASSERT_NE(mMirror, nullptr);
    }

    // Changes the model without telling a row that is already built. The keyword must exist in the
    // model, because the lookup result is used unchecked.
    void Set(const char* keyword, const char* value) {
        mModel->GetControls()->Lookup(keyword)->SetCurrentControlWithCFString(U(value).get());
    }

    std::string Mirror() { return Utf8(mMirror->CopyCurrentControlValueString()); }

    platform::WindowRef mRows;
    std::unique_ptr<KZOPPD> mModel;
    PPDXBooleanControl* mMirror = nullptr;
};

TEST_F(CheckBoxRowTest, ClicksSetTheModelAndAnEnabledBoxHasNoTooltip) {
    UI_CheckBoxControl row(mRows, 3002, mMirror, true, mModel.get(), 0);
    ASSERT_TRUE(row.IsReady());
    const platform::ControlRef& box = row.CheckBox();
    EXPECT_EQ(Utf8(box->title()), "Mirror");
    EXPECT_EQ(box->value(), 0);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_EQ(box->tooltip(), nullptr);

    ASSERT_EQ(platform::setCheckBox(*mRows, kMirrorBox, true), platform::kToolkitOk);
    EXPECT_EQ(Mirror(), "True");
    ASSERT_EQ(platform::setCheckBox(*mRows, kMirrorBox, false), platform::kToolkitOk);
    EXPECT_EQ(Mirror(), "False");
    EXPECT_TRUE(box->isEnabled());
}

TEST_F(CheckBoxRowTest, DisabledWithTheExplanationWhenTheOtherValueConflicts) {
    Set("*MediaType", "Labels");
    // Checks the premise: the box stands at False, so it is the value a click would set, True,
    // that has to be in conflict.
    ASSERT_TRUE(mModel->IsKVConstrained("*KZMirror", "True"));
    UI_CheckBoxControl row(mRows, 3002, mMirror, true, mModel.get(), 0);
    const platform::ControlRef& box = row.CheckBox();
    EXPECT_EQ(box->value(), 0);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(Utf8(box->tooltip()), "Not available with Media Type: Labels. Choose Media Type: "
                                    "Plain or Transparency to allow it.");
    // The toolkit itself refuses input to a disabled box, so the model keeps its value.
    EXPECT_EQ(platform::setCheckBox(*mRows, kMirrorBox, true), platform::kInputRefused);
    EXPECT_EQ(Mirror(), "False");
}

TEST_F(CheckBoxRowTest, AClickThatWouldSetAValueNowInConflictIsRefused) {
    UI_CheckBoxControl row(mRows, 3002, mMirror, true, mModel.get(), 0);
    ASSERT_TRUE(row.CheckBox()->isEnabled());
    // Another row chooses labels; this row is not rebuilt.
    Set("*MediaType", "Labels");
    // The box is still enabled, so the click goes through and the toolkit reports success. The
    // refusal shows afterwards: the box is back at 0, the model still says False, and the box is
    // now disabled with a tooltip.
    ASSERT_EQ(platform::setCheckBox(*mRows, kMirrorBox, true), platform::kToolkitOk);
    EXPECT_EQ(row.CheckBox()->value(), 0);
    EXPECT_EQ(Mirror(), "False");
    EXPECT_FALSE(row.CheckBox()->isEnabled());
    EXPECT_NE(row.CheckBox()->tooltip(), nullptr);
}

TEST_F(CheckBoxRowTest, RowsWithoutACheckBoxOrBooleanAreInertAndDeletingOneHidesIt) {
    UI_CheckBoxControl noBox(mRows, 3009, mMirror, true, mModel.get(), 0);
    UI_CheckBoxControl noBoolean(mRows, 3002, nullptr, true, mModel.get(), 0);
    EXPECT_FALSE(noBox.IsReady());
    EXPECT_FALSE(noBoolean.IsReady());

    platform::ControlRef box = mRows->findControl(kMirrorBox);
    // Counted while the two inert rows exist, so the difference measured next comes from the new
    // row alone.
    const std::size_t handlers = box->eventHandlerCount();
    auto row = std::make_unique<UI_CheckBoxControl>(mRows, 3002, mMirror, true, mModel.get(), 0);
    EXPECT_EQ(box->eventHandlerCount(), handlers + 1);
    // The box outlives its row, so the row has to take back its handler and its reference;
    // otherwise a later event could reach a deleted object.
    row.reset();
    EXPECT_FALSE(box->isShown());
    EXPECT_EQ(box->eventHandlerCount(), handlers);
    EXPECT_EQ(box->reference(), nullptr);
}

TEST_F(CheckBoxRowTest, ACommandSentToTheBoxIsTakenWithoutEffect) {
    UI_CheckBoxControl row(mRows, 3002, mMirror, true, mModel.get(), 0);
    platform::Event command = platform::Event::command(platform::fourCharCode("abcd"));
    EXPECT_EQ(platform::sendEvent(*row.CheckBox(), command), platform::kEventHandled);
    EXPECT_EQ(Mirror(), "False");
}

} // namespace
