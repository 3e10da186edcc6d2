/*
 * Reads the beep count, cursor, screen bounds and system version back through free functions after
 * changing them. Screen and version are changed through scope guards, so later code finds the
 * defaults again.
 */
#include "ToolkitTestSupport.h"

#include "platform/toolkit/Feedback.h"
#include "platform/toolkit/ToolkitSettings.h"

using namespace platform;
using toolkit_test::ToolkitTest;

namespace {

class Feedback : public ToolkitTest {};

TEST_F(Feedback, BeepsAreCountedAndTheCursorIsKept) {
    // The count is compared with its value beforehand, so earlier beeps do not matter.
    int before = beepCount();
    beep();
    EXPECT_EQ(beepCount(), before + 1);
    WindowRef window;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(0, 0, 50, 50), window), kToolkitOk);
    window->show();
    setCursor(Cursor::Watch);
    EXPECT_EQ(currentCursor(), Cursor::Watch);
    setCursor(Cursor::Arrow);
    EXPECT_EQ(currentCursor(), Cursor::Arrow);
}

TEST(ToolkitSettings, ScreenAndVersionAreSettingsThatAScopeGuardRestores) {
    EXPECT_EQ(mainScreenBounds(), kDefaultScreenBounds);
    EXPECT_GT(mainScreenBounds().height(), 800); // not a small screen unless a test says so
    EXPECT_GT(systemMinorVersion(), 4);          // sheets on
    {
        // The inner block ends both guards' lifetimes before the last two expectations read the
        // restored settings.
        ScopedScreenBounds small(makeRect(0, 0, 1024, 768));
        ScopedSystemMinorVersion old(4);
        EXPECT_EQ(mainScreenBounds().height(), 768);
        EXPECT_EQ(systemMinorVersion(), 4);
    }
    EXPECT_EQ(mainScreenBounds(), kDefaultScreenBounds);
    EXPECT_EQ(systemMinorVersion(), kDefaultSystemMinorVersion);
}

} // namespace
