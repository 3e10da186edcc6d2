/*
 * Checks the popup rows against a real window and a parsed printer model: what a row shows, which
 * of its items it greys and why, and how it takes and releases its controls. Input goes through
 * the toolkit's click and pick calls, and results are read back from the menu and from the model.
 * A row's menu is brought up to date when it is clicked, so the tests click a row before they read
 * its greyed items or tooltips. Rows built on one model influence each other only through the
 * values they store in it.
 */
#include "ui/UI_PopupControl.h"

#include "WidgetTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "platform/toolkit/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using widget_test::U;
using widget_test::Utf8;
using widget_test::WidgetTest;

// These ids name places in the window, not options: a test may put another choice in them, as the
// duplex and media test does.
const platform::ControlId kStapleRow = platform::makeControlId("Cntl", 2000);
const platform::ControlId kFinisherRow = platform::makeControlId("Cntl", 2001);

// Rows of the model whose stapling needs a finisher (and which staples where).
class PopupRowTest : public WidgetTest {
protected:
    // The fixture loads the model with conflicts for each test. A test that needs other data
    // replaces mModel before it looks up a choice or builds a row.
    void SetUp() override {
        WidgetTest::SetUp();
        mRows = ShownRows();
        ASSERT_TRUE(mRows);
        mModel = Model("conflict-forbidding-selections.ppd");
    }

    // An unknown keyword is reported by name, but the null pointer is still returned, so callers
    // may use the result only for keywords the loaded model has.
    PPDXPopupControl* Choice(const char* keyword) {
        PPDXPopupControl* control = mModel->GetControls()->LookupPopup(keyword);
        EXPECT_NE(control, nullptr) << keyword;
        return control;
    }

    // Reads the model rather than the popup, so a pick that changed only the widget would be
    // noticed.
    std::string Value(const char* keyword) {
        return Utf8(Choice(keyword)->CopyCurrentControlValueString());
    }

    // The item keywords the menu greys, and those IsKVConstrained reports.
    static std::vector<std::string> Greyed(const UI_PopupControl& row,
                                           const PPDXPopupControl& control) {
        // Menu items count from 1 and the model's items from 0, so menu item 2 is looked up as
        // Items()[1]. This relies on the menu keeping the model's order.
        std::vector<std::string> greyed;
        const platform::Menu* menu = row.Popup()->menu();
        for (int item = 1; item <= menu->itemCount(); ++item) {
            if (!menu->isItemEnabled(item))
                greyed.emplace_back(control.Items()[item - 1].mKeyword);
        }
        return greyed;
    }
    // Asks the model about each item without going through a menu. The result is in item order, as
    // in Greyed, so the two lists can be compared directly.
    std::vector<std::string> Constrained(const PPDXPopupControl& control) {
        std::vector<std::string> constrained;
        for (const _PopupItem& item : control.Items()) {
            if (mModel->IsKVConstrained(control.Keyword(), item.mKeyword))
                constrained.emplace_back(item.mKeyword);
        }
        return constrained;
    }

    // Each item's tooltip, by keyword ("" for none).
    static std::vector<std::string> Tooltips(const UI_PopupControl& row) {
        std::vector<std::string> tips;
        const platform::Menu* menu = row.Popup()->menu();
        for (int item = 1; item <= menu->itemCount(); ++item) {
            // An item without a tooltip gives null, which becomes an empty entry to keep the
            // positions: entry 1 belongs to menu item 2.
            platform::StringRef tip = menu->itemTooltip(item);
            tips.push_back(tip ? tip->utf8() : "");
        }
        return tips;
    }

    // The rows are locals of the test bodies, so they are gone before the model and the window,
    // which are destroyed in that order.
    platform::WindowRef mRows;
    std::unique_ptr<KZOPPD> mModel;
};

TEST_F(PopupRowTest, ShowsTheChoiceWithItsTitleAndItems) {
    UI_PopupControl row(mRows, 2000, Choice("*KZStaple"), true, mModel.get(), false, 0);
    ASSERT_TRUE(row.IsReady());
    EXPECT_EQ(Utf8(row.Title()->text()), "Staple: ");
    const platform::Menu* menu = row.Popup()->menu();
    ASSERT_EQ(menu->itemCount(), 4);
    std::vector<std::string> texts;
    for (int item = 1; item <= menu->itemCount(); ++item)
        texts.push_back(Utf8(menu->itemText(item)));
    EXPECT_EQ(texts, (std::vector<std::string>{"None", "Top Left", "Center", "Dual Left"}));
    EXPECT_EQ(row.Popup()->maximum(), 4);
    // The value is the 1-based item number, so 1 is "None", the model's current choice.
    EXPECT_EQ(row.Popup()->value(), 1);
    EXPECT_EQ(row.Popup()->reference(), &row);
    EXPECT_TRUE(row.Popup()->isVisible());
    EXPECT_TRUE(row.Popup()->isEnabled());
}

TEST_F(PopupRowTest, GreysExactlyTheConflictingItemsBeforeAndAfterAnotherRowChanges) {
    PPDXPopupControl* staple = Choice("*KZStaple");
    UI_PopupControl stapleRow(mRows, 2000, staple, true, mModel.get(), false, 0);
    // The finisher row must exist although its variable is never used: it is what carries a pick
    // in its popup into the model.
    UI_PopupControl finisherRow(mRows, 2001, Choice("*KZFinisherUnit"), true, mModel.get(), false,
                                0);

    // Without a finisher nothing but "None" can be stapled.
    ASSERT_EQ(platform::clickControl(*mRows, kStapleRow), platform::kToolkitOk);
    EXPECT_EQ(Greyed(stapleRow, *staple),
              (std::vector<std::string>{"TopLeft", "Center", "DualLeft"}));
    // The list above pins the expected items; this one ties the menu to the model's own rule.
    EXPECT_EQ(Greyed(stapleRow, *staple), Constrained(*staple));
    const std::string noFinisher = "Not available with Finisher: Not Installed. Choose Finisher: "
                                   "Finisher FS-1 or Finisher FS-2 to allow it.";
    EXPECT_EQ(Tooltips(stapleRow),
              (std::vector<std::string>{"", noFinisher, noFinisher,
                                        "Not available with Finisher: Not Installed. Choose "
                                        "Finisher: Finisher FS-2 to allow it."}));

    // The finisher FS-1 row changes: only dual stapling stays out.
    ASSERT_EQ(platform::pickPopupItem(*mRows, kFinisherRow, 2), platform::kToolkitOk);
    ASSERT_EQ(Value("*KZFinisherUnit"), "FS1");
    // The second click is needed because the finisher changed after the staple menu was last
    // refreshed.
    ASSERT_EQ(platform::clickControl(*mRows, kStapleRow), platform::kToolkitOk);
    EXPECT_EQ(Greyed(stapleRow, *staple), (std::vector<std::string>{"DualLeft"}));
    EXPECT_EQ(Greyed(stapleRow, *staple), Constrained(*staple));
    EXPECT_EQ(Tooltips(stapleRow),
              (std::vector<std::string>{"", "", "",
                                        "Not available with Finisher: Finisher FS-1. Choose "
                                        "Finisher: Finisher FS-2 to allow it."}));

    // A greyed item cannot be chosen; an allowed one sets the model.
    EXPECT_EQ(platform::pickPopupItem(*mRows, kStapleRow, 4), platform::kMenuItemDisabled);
    EXPECT_EQ(Value("*KZStaple"), "None");
    ASSERT_EQ(platform::pickPopupItem(*mRows, kStapleRow, 2), platform::kToolkitOk);
    EXPECT_EQ(Value("*KZStaple"), "TopLeft");
    EXPECT_EQ(stapleRow.Popup()->value(), 2);
}

TEST_F(PopupRowTest, OnTheSamplePrinterTheDuplexRowFollowsTheMediaRow) {
    // Replacing the model destroys the one from SetUp, so this comes before the first Choice call
    // and before a row receives the pointer.
    mModel = Model("");
    PPDXPopupControl* duplex = Choice("*KZDuplex");
    UI_PopupControl duplexRow(mRows, 2000, duplex, true, mModel.get(), false, 2000);
    UI_PopupControl mediaRow(mRows, 2001, Choice("*MediaType"), true, mModel.get(), false, 2001);
    ASSERT_EQ(platform::clickControl(*mRows, kStapleRow), platform::kToolkitOk);
    EXPECT_TRUE(Greyed(duplexRow, *duplex).empty());

    // Item 4 of the media row is Transparency, which rules out both two-sided values and leaves
    // the duplex row only its first item.
    ASSERT_EQ(platform::pickPopupItem(*mRows, kFinisherRow, 4), platform::kToolkitOk);
    ASSERT_EQ(Value("*MediaType"), "Transparency");
    ASSERT_EQ(platform::clickControl(*mRows, kStapleRow), platform::kToolkitOk);
    EXPECT_EQ(Greyed(duplexRow, *duplex),
              (std::vector<std::string>{"DuplexNoTumble", "DuplexTumble"}));
    EXPECT_EQ(Greyed(duplexRow, *duplex), Constrained(*duplex));
    // With several permitted values the reason lists them with commas and puts "or" before the
    // last.
    EXPECT_EQ(Tooltips(duplexRow)[1], "Not available with Media Type: Transparency. Choose Media "
                                      "Type: Plain, Coated (120-200 g/m\u00B2) or Heavy Stock to "
                                      "allow it.");
}

TEST_F(PopupRowTest, WithoutConstraintMarkingEveryItemStaysEnabled) {
    PPDXPopupControl* staple = Choice("*KZStaple");
    // The fourth argument turns the marking off. The model is the one in which three of these four
    // items are greyed when it is on.
    UI_PopupControl row(mRows, 2000, staple, false, mModel.get(), false, 0);
    ASSERT_EQ(platform::clickControl(*mRows, kStapleRow), platform::kToolkitOk);
    EXPECT_TRUE(Greyed(row, *staple).empty());
    EXPECT_EQ(Tooltips(row), (std::vector<std::string>(4, "")));
}

TEST_F(PopupRowTest, ADisabledRowTakesNoClicks) {
    // The sixth argument disables the row, its title included, yet the row still counts as ready.
    UI_PopupControl row(mRows, 2000, Choice("*KZStaple"), true, mModel.get(), true, 0);
    ASSERT_TRUE(row.IsReady());
    EXPECT_FALSE(row.Popup()->isEnabled());
    EXPECT_FALSE(row.Title()->isEnabled());
    EXPECT_EQ(platform::clickControl(*mRows, kStapleRow), platform::kInputRefused);
}

TEST_F(PopupRowTest, RowsWithoutTheirControlsOrChoiceAreInert) {
    // Counted before the rows are built, to show that a row without a choice leaves no handler on
    // the existing control.
    const std::size_t handlers = mRows->findControl(kStapleRow)->eventHandlerCount();
    UI_PopupControl noControls(mRows, 2009, Choice("*KZStaple"), true, mModel.get(), false, 0);
    UI_PopupControl noChoice(mRows, 2000, nullptr, true, mModel.get(), false, 0);
    // The check-box row has a {'Cntl', 3002} but no title.
    UI_PopupControl noTitle(mRows, 3002, Choice("*KZStaple"), true, mModel.get(), false, 0);
    EXPECT_FALSE(noControls.IsReady());
    EXPECT_FALSE(noChoice.IsReady());
    EXPECT_FALSE(noTitle.IsReady());
    EXPECT_EQ(mRows->findControl(kStapleRow)->eventHandlerCount(), handlers);
    // A row needs both popup and title; lacking the title, it does not keep the popup it could
    // have found.
    EXPECT_EQ(noTitle.Popup(), nullptr);
}

TEST_F(PopupRowTest, DeletingARowHidesItsControlsAndAnotherCanTakeThem) {
    // The reference is held across the deletion because the control belongs to the window and
    // outlives the row.
    platform::ControlRef popup = mRows->findControl(kStapleRow);
    const std::size_t handlers = popup->eventHandlerCount();
    auto row = std::make_unique<UI_PopupControl>(mRows, 2000, Choice("*KZStaple"), true,
                                                 mModel.get(), false, 0);
    EXPECT_EQ(popup->eventHandlerCount(), handlers + 1);
    // The old row goes before its successor is built, since its destructor hides the controls,
    // removes its handler and clears the reference.
    row.reset();
    EXPECT_FALSE(popup->isShown());
    EXPECT_FALSE(mRows->findControl(platform::makeControlId("Ttle", 2000))->isShown());
    EXPECT_EQ(popup->eventHandlerCount(), handlers);
    EXPECT_EQ(popup->reference(), nullptr);

    // The rows are rebuilt with another choice in the same controls.
    UI_PopupControl again(mRows, 2000, Choice("*MediaType"), true, mModel.get(), false, 0);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->menu()->itemCount(), 3);
    ASSERT_EQ(platform::pickPopupItem(*mRows, kStapleRow, 3), platform::kToolkitOk);
    EXPECT_EQ(Value("*MediaType"), "Labels");
    // The staple value is unchanged, so the pick reached only the new row's choice.
    EXPECT_EQ(Value("*KZStaple"), "None");
}

TEST_F(PopupRowTest, ItemsWithoutATranslationShowTheirKeywordsAndCanBeChosen) {
    mModel = Model("choice-items-without-translation.ppd");
    UI_PopupControl row(mRows, 2000, Choice("*KZTray"), true, mModel.get(), false, 0);
    const platform::Menu* menu = row.Popup()->menu();
    ASSERT_EQ(menu->itemCount(), 3);
    EXPECT_EQ(Utf8(menu->itemText(1)), "Upper Tray");
    // Only the first item has a translation distinct from its keyword; the other two appear under
    // their keywords and still count towards the popup's maximum of 3.
    EXPECT_EQ(Utf8(menu->itemText(2)), "Lower");
    EXPECT_EQ(Utf8(menu->itemText(3)), "Manual");
    EXPECT_EQ(row.Popup()->maximum(), 3);
    ASSERT_EQ(platform::pickPopupItem(*mRows, kStapleRow, 3), platform::kToolkitOk);
    EXPECT_EQ(Value("*KZTray"), "Manual");
}

} // namespace
