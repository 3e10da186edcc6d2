// What the basic panel presents to a screen reader and to the keyboard, in a
// host's pane on real windows: rows named by their options with their titles as
// labels, also after scrolling; the greyed items' reasons before the menu opens;
// Tab in reading order; the customize dialog takes the keyboard and gives it back.

#include "FocusOrder.h"
#include "PanelTestSupport.h"

#include "platform/toolkit/Accessibility.h"

namespace panel_test {
namespace {

using kzotest::Focused;
using kzotest::FocusOrder;

const platform::ControlId kCustomize = UI_Panel::kCustomizeButtonId;

class PanelAccessibilityTest : public PanelTest {
protected:
    // Each shown row as a screen reader reads it: "<name> (<role>)", and for a
    // pop-up " labelled by <label's text>".
    std::vector<std::string> ReadRows() {
        std::vector<std::string> read;
        for (int32_t r = 0; r < UI_Panel::kRowCount; ++r) {
            for (const int32_t base : {2000, 3000}) {
                const platform::ControlRef control = Window().findControl(Id("Cntl", base + r));
                if (!control || !control->isVisible())
                    continue;
                std::string line = Utf8(platform::accessibleName(*control));
                line += control->kind() == platform::ControlKind::CheckBox ? " (check box)"
                                                                           : " (pop-up)";
                if (const platform::ControlRef label = platform::accessibleLabel(*control))
                    line += " labelled by " + Utf8(label->text());
                read.push_back(line);
            }
        }
        return read;
    }
};

// Rows are rebuilt in the same controls as the list scrolls: each name follows the
// option the row shows now.
TEST_F(PanelAccessibilityTest, RowsAreNamedByTheirOptionsAlsoAfterScrolling) {
    Shown(PanelHostSetup{FixturePath("shortcut-tree.ppd")});
    const std::vector<std::string> first = ReadRows();
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first.front(), "Two-Sided Printing (pop-up) labelled by Two-Sided Printing: ");
    ASSERT_EQ(
        platform::clickControl(Window(), UI_Panel::kScrollBarId, platform::kControlPartPageDown),
        0);
    const std::vector<std::string> scrolled = ReadRows();
    ASSERT_EQ(scrolled.size(), 8u);
    EXPECT_EQ(scrolled.front(), "Option 1 (pop-up) labelled by Option 1: ");
    EXPECT_EQ(scrolled.back(), "Option 8 (pop-up) labelled by Option 8: ");
    for (int32_t r = 0; r < UI_Panel::kRowCount; ++r) {
        const platform::ControlRef picture = Window().findControl(Id("Bitm", 2000 + r));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(platform::isDecorative(*picture)) << r;
    }
    EXPECT_EQ(Utf8(platform::accessibleName(*Panel().ScrollBar())), "Shortcut rows");
    const platform::ControlRef frame = Window().findControl(UI_Panel::kRowsFrameId);
    ASSERT_TRUE(frame);
    EXPECT_EQ(Utf8(platform::accessibleName(*frame)), "Shortcuts");
}

// A check box row reads as its option; a greyed item's reason is its description
// as soon as the row shows, before its menu was ever opened, and a greyed check
// box's reason is its description.
TEST_F(PanelAccessibilityTest, CheckBoxRowsReadAsTheirOptionAndGreyedControlsSayWhy) {
    PanelHost::StoreAddressRecord("Sample");
    PanelHost::StoreShortcuts("Sample", {"*MediaType", "*KZMirror", "*KZStaple"});
    Shown(PanelHostSetup{FixturePath("conflict-forbidding-selections.ppd")});
    EXPECT_EQ(ReadRows(), (std::vector<std::string>{
                              "Media Type (pop-up) labelled by Media Type: ", "Mirror (check box)",
                              "Staple (pop-up) labelled by Staple: "}));
    platform::Menu* staple = Window().findControl(Id("Cntl", 2002))->menu();
    ASSERT_EQ(Utf8(staple->itemText(2)), "Top Left");
    EXPECT_FALSE(staple->isItemEnabled(2));
    EXPECT_EQ(Utf8(staple->itemTooltip(2)),
              "Not available with Finisher: Not Installed. Choose "
              "Finisher: Finisher FS-1 or Finisher FS-2 to allow it.");
    EXPECT_TRUE(staple->isItemEnabled(1));
    EXPECT_EQ(staple->itemTooltip(1), nullptr);

    ASSERT_EQ(platform::pickPopupItem(Window(), Id("Cntl", 2000), 3), 0); // Labels
    const platform::ControlRef mirror = Window().findControl(Id("Cntl", 3001));
    platform::clickControl(Window(), Id("Cntl", 3001));
    ASSERT_FALSE(mirror->isEnabled());
    EXPECT_EQ(Utf8(platform::accessibleDescription(*mirror)),
              "Not available with Media Type: Labels. Choose Media Type: Plain or Transparency "
              "to allow it.");
}

// Tab goes through the rows as they read, left to right and down, then the
// buttons from the top, then the address strip below them; the hidden scroll bar
// and empty rows are skipped.
TEST_F(PanelAccessibilityTest, TabVisitsTheRowsInReadingOrderThenTheButtons) {
    Shown();
    EXPECT_EQ(
        FocusOrder(Window()),
        (std::vector<std::string>{"Cntl:2000", "Cntl:2001", "Cntl:2002", "Cntl:2003", "Cntl:2004",
                                  "Cust:5101", "cUpd:5100", "Rest:5102", "bidi:10", "conf:10"}));
}

// Space and Return press a button; the customize dialog takes the keyboard,
// Escape cancels it and the focus is back on Customize. (A row's menu from the
// keyboard needs the X server's grab: PdehostKeyboardTest does it on a server of
// its own.)
TEST_F(PanelAccessibilityTest, TheCustomizeDialogTakesTheKeyboardAndGivesItBack) {
    Shown();
    ASSERT_EQ(Window().findControl(Id("Cntl", 2000))->setKeyboardFocus(), 0);
    for (int tab = 0; tab < 5; ++tab)
        ASSERT_EQ(platform::pressKey(Window(), platform::Key::Tab), 0);
    ASSERT_EQ(Focused(Window()), "Cust:5101");
    for (const platform::Key opening : {platform::Key::Space, platform::Key::Return}) {
        ASSERT_EQ(platform::pressKey(Window(), opening), 0);
        ASSERT_TRUE(Panel().CustomizeWindow());
        platform::Window& dialog = *Panel().CustomizeWindow();
        EXPECT_EQ(Focused(dialog), "SLST:2000") << "the first list takes the keyboard";
        ASSERT_EQ(platform::pressKey(dialog, platform::Key::Escape), 0);
        EXPECT_FALSE(Panel().CustomizeWindow());
        EXPECT_EQ(Focused(Window()), "Cust:5101");
    }
}

} // namespace
} // namespace panel_test
