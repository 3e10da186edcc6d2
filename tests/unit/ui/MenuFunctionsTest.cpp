/*
 * Checks the helpers that fill, empty and restrict a toolkit menu, on the menu of a real pop-up
 * button in a window. The fixture makes the button and borrows its menu; each test changes that
 * menu through the helpers and reads the item texts or enabled states back. Null arguments are
 * part of what is checked.
 */
#include "ui/MenuFunctions.h"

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

class MenuFunctionsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        platform::WindowRef window;
        ASSERT_EQ(platform::Window::create(platform::WindowClass::Document,
                                           platform::makeRect(100, 100, 300, 100), window),
                  platform::kToolkitOk);
        ASSERT_EQ(platform::Control::create(*window, platform::ControlKind::PopupButton,
                                            platform::makeRect(10, 10, 200, 26), mPopup),
                  platform::kToolkitOk);
        // A plain pointer taken from the control, so mPopup has to be held for as long as mMenu is
        // used.
        mMenu = mPopup->menu();
        ASSERT_NE(mMenu, nullptr);
    }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        // Menu items count from 1, so the loop includes itemCount() itself.
        for (int item = 1; item <= mMenu->itemCount(); ++item)
            texts.push_back(Utf8(mMenu->itemText(item)));
        return texts;
    }

    platform::ControlRef mPopup;
    platform::Menu* mMenu = nullptr;
};

TEST_F(MenuFunctionsTest, EveryItemGetsItsNameOrElseItsKeyword) {
    std::unique_ptr<KZOPPD> model = Model("choice-items-without-translation.ppd");
    const PPDXPopupControl* tray = model->GetControls()->LookupPopup("*KZTray");
    ASSERT_NE(tray, nullptr);
    // The return value is the number of the control's items, not the number newly appended: it is
    // 3 again below, where one item already exists.
    EXPECT_EQ(SetupMenuFromPPDControl(tray, mMenu), 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Upper Tray", "Lower", "Manual"}));

    // A menu that has items already has them renamed, and the rest appended.
    resetMenu(mMenu);
    mMenu->appendItem(*U("old"));
    // The one existing item becomes "Upper Tray" and two are appended, so "old" must not survive.
    EXPECT_EQ(SetupMenuFromPPDControl(tray, mMenu), 3);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Upper Tray", "Lower", "Manual"}));

    EXPECT_EQ(SetupMenuFromPPDControl(nullptr, mMenu), 0);
    EXPECT_EQ(SetupMenuFromPPDControl(tray, nullptr), 0);
}

TEST_F(MenuFunctionsTest, ResetEmptiesAndEnableOnlyLeavesOneItem) {
    for (const char* text : {"A4", "Letter", "Legal"})
        mMenu->appendItem(*U(text));
    EnableOnly1MenuItem(mMenu, 2);
    EXPECT_FALSE(mMenu->isItemEnabled(1));
    EXPECT_TRUE(mMenu->isItemEnabled(2));
    EXPECT_FALSE(mMenu->isItemEnabled(3));
    resetMenu(mMenu);
    EXPECT_EQ(mMenu->itemCount(), 0);
    // Both helpers accept a null menu and simply return.
    resetMenu(nullptr);
    EnableOnly1MenuItem(nullptr, 1);
}

} // namespace
