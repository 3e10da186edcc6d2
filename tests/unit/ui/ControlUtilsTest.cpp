/*
 * Exercises the control helpers: fitting a control to its title or menu, setting titles and font
 * settings, judging resource paths and locating the resources folder. ControlUtilsTest opens one
 * document window per test, and Make places a titled control of a chosen kind in it. Expected
 * widths come from Width, the toolkit's own text measurement, plus fixed margins. The bundle
 * behind GetResourceURL is shared state set through PDEBundle::InitBundle, so the order of those
 * calls matters in the last test.
 */
#include "ui/ControlUtils.h"

#include "ScopedTextEncodings.h"
#include "TemporaryFolder.h"
#include "WidgetTestSupport.h"

#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/TextMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using platform::ControlKind;
using platform::Rect;
using widget_test::U;
using widget_test::Utf8;
using widget_test::WidgetTest;

class ControlUtilsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        ASSERT_EQ(platform::Window::create(platform::WindowClass::Document,
                                           platform::makeRect(100, 100, 600, 300), mWindow),
                  platform::kToolkitOk);
    }

    // Sets the title through SetControlTitle, the helper under test, so a static text gets its
    // text and other kinds their title from the same call.
    platform::ControlRef Make(ControlKind kind, const Rect& bounds, const char* title) {
        platform::ControlRef control;
        EXPECT_EQ(platform::Control::create(*mWindow, kind, bounds, control), platform::kToolkitOk);
        SetControlTitle(control.get(), U(title).get());
        return control;
    }

    static int Width(const char* text, platform::ThemeFont font = platform::ThemeFont::System) {
        return platform::textWidth(std::string_view(text), font);
    }

    platform::WindowRef mWindow;
};

// Bounds 100..(100 + width) wide at the left edge 100, or ending at 400.
const Rect kNarrow{10, 100, 30, 140};
// A Rect lists top, left, bottom, right, so this one is 200 wide and kNarrow is 40 wide.
const Rect kWide{10, 100, 30, 300};

TEST_F(ControlUtilsTest, SizeControlGrowsEachKindByItsRule) {
    struct Case {
        const char* name;
        ControlKind kind;
        Rect bounds;
        const char* title;
        // Selects the edge that stays put: true keeps the left edge and moves the right one, false
        // does the reverse for check boxes and push buttons.
        bool growRight;
        // The expected bounds from the title's width w.
        Rect (*expected)(const Rect& bounds, int w);
    };
    // For a title measuring 50, a check box in kNarrow would end up at 100 to 170 when it grows
    // right and at 70 to 140 when it grows left. A push button adds 56 in place of 20, giving 100
    // to 206 or 34 to 140.
    const Case cases[] = {
        {"check box right", ControlKind::CheckBox, kNarrow, "Staple", true,
         [](const Rect& b, int w) {
             return Rect{b.top, b.left, b.bottom, b.left + w + 20};
         }},
        {"check box left", ControlKind::CheckBox, kNarrow, "Staple", false,
         [](const Rect& b, int w) {
             return Rect{b.top, b.right - w - 20, b.bottom, b.right};
         }},
        {"push button right", ControlKind::PushButton, kNarrow, "Configure", true,
         [](const Rect& b, int w) {
             return Rect{b.top, b.left, b.bottom, b.left + w + 28 + 28};
         }},
        {"push button left", ControlKind::PushButton, kNarrow, "Configure", false,
         [](const Rect& b, int w) {
             return Rect{b.top, b.right - w - 56, b.bottom, b.right};
         }},
        {"push button wide enough", ControlKind::PushButton, kWide, "OK", true,
         [](const Rect& b, int) { return b; }},
        {"static text", ControlKind::StaticText, kNarrow, "Printer address:", false,
         [](const Rect& b, int w) {
             // A static text keeps its left edge and extends to the right even though this case
             // passes false for growRight.
             return Rect{b.top, b.left, b.bottom, b.left + w + 28};
         }},
        {"separator", ControlKind::Separator, kNarrow, "", true,
         [](const Rect& b, int) { return b; }},
    };
    for (const Case& c : cases) {
        platform::ControlRef control = Make(c.kind, c.bounds, c.title);
        ASSERT_EQ(SizeControl(control.get(), mWindow.get(), c.growRight), 0) << c.name;
        EXPECT_EQ(control->bounds(), c.expected(c.bounds, Width(c.title))) << c.name;
    }
}

TEST_F(ControlUtilsTest, APushButtonGrowsRightTo228AtMostButLeftWithoutACap) {
    const char* title = "Send the job to the printer's mailbox and keep a copy on the server";
    const int w = Width(title);
    // Makes sure the title is long enough to reach the cap; a shorter one would leave the limit
    // untested.
    ASSERT_GT(w + 28, 200);
    platform::ControlRef right = Make(ControlKind::PushButton, kNarrow, title);
    SizeControl(right.get(), mWindow.get(), true);
    // The cap is 200 plus the margin of 28. The same title growing left gets its full width plus
    // 56.
    EXPECT_EQ(right->bounds().width(), 228);
    EXPECT_EQ(right->bounds().left, kNarrow.left);
    platform::ControlRef left = Make(ControlKind::PushButton, kNarrow, title);
    SizeControl(left.get(), mWindow.get(), false);
    EXPECT_EQ(left->bounds().width(), w + 56);
    EXPECT_EQ(left->bounds().right, kNarrow.right);
}

TEST_F(ControlUtilsTest, TheSmallFontMeasuresTheSmallSystemFont) {
    platform::ControlRef box = Make(ControlKind::CheckBox, kNarrow, "Two-sided printing");
    // A value of -1 leaves that setting out, so this gives the control a size of 11 and nothing
    // else. SizeControl has to take that size into account when it measures.
    setControlFontInfo(box.get(), -1, 11, -1, -1);
    SizeControl(box.get(), mWindow.get(), true);
    EXPECT_EQ(box->bounds().width(),
              Width("Two-sided printing", platform::ThemeFont::SmallSystem) + 20);
    // Shows that the two fonts really measure differently here, without which the check above
    // could pass with the wrong font.
    EXPECT_LT(box->bounds().width(), Width("Two-sided printing") + 20);
}

TEST_F(ControlUtilsTest, APopupTakesItsMenuWidthWithAMarginOrTheWideWidth) {
    platform::ControlRef narrow = Make(ControlKind::PopupButton, kNarrow, "");
    narrow->menu()->appendItem(*U("A4"));
    const int m = narrow->menu()->width();
    // Menus narrower than 167 get a margin of 24, so a menu of 100 would give a popup of 124. From
    // 167 upwards the test expects a fixed 190, however long the item is.
    ASSERT_LT(m, 167);
    SizeControl(narrow.get(), mWindow.get(), true);
    EXPECT_EQ(narrow->bounds().width(), m + 24);

    platform::ControlRef wide = Make(ControlKind::PopupButton, kNarrow, "");
    wide->menu()->appendItem(*U("Booklet Finisher FS-24 with the saddle-stitch unit"));
    ASSERT_GE(wide->menu()->width(), 167);
    SizeControl(wide.get(), mWindow.get(), true);
    EXPECT_EQ(wide->bounds().width(), 190);

    // Already as wide as its menu: left alone.
    platform::ControlRef exact = Make(ControlKind::PopupButton, kNarrow, "");
    exact->menu()->appendItem(*U("A4"));
    // Sets the width to exactly the menu's, without the margin, to show that the margin is not
    // added to a popup that already fits its menu.
    exact->setBounds(Rect{10, 100, 30, 100 + exact->menu()->width()});
    const Rect before = exact->bounds();
    SizeControl(exact.get(), mWindow.get(), true);
    EXPECT_EQ(exact->bounds(), before);
}

TEST_F(ControlUtilsTest, TitlesGoToTheTextOfStaticTextsAndTheTitleOfOthers) {
    platform::ControlRef text = Make(ControlKind::StaticText, kNarrow, "Printer name:");
    platform::ControlRef button = Make(ControlKind::PushButton, kNarrow, "Configure");
    EXPECT_EQ(Utf8(text->text()), "Printer name:");
    EXPECT_EQ(Utf8(button->title()), "Configure");
    // The cast picks the String overload, since a bare null would be ambiguous between the two. A
    // null title counts as success and leaves the old title, whereas a null control is an error.
    EXPECT_EQ(SetControlTitle(button.get(), static_cast<const platform::String*>(nullptr)), 0);
    EXPECT_EQ(Utf8(button->title()), "Configure");
    EXPECT_EQ(SetControlTitle(nullptr, U("x").get()), platform::kToolkitBadParameter);

    // The plain char overload reads its bytes in the application encoding. In Latin-1 the single
    // byte E9 is the accented letter that comes back as U+00E9.
    const ScopedApplicationEncoding latin1(platform::TextEncoding::Iso8859_1);
    EXPECT_EQ(SetControlTitle(button.get(), "Caf\xE9"), 0);
    EXPECT_EQ(Utf8(button->title()), "Caf\u00E9");
    EXPECT_EQ(SetControlTitle(button.get(), static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(Utf8(button->title()), "Caf\u00E9");
}

TEST_F(ControlUtilsTest, FontInfoReplacesTheFlagsWithTheGivenSettings) {
    platform::ControlRef text = Make(ControlKind::StaticText, kNarrow, "Address");
    platform::FontRecord record;
    record.flags = platform::kFontFlagSize | platform::kFontFlagStyle;
    record.size = 11;
    record.style = platform::kFontStyleBold;
    text->setFontRecord(record);
    // The flags are rebuilt from the arguments and not merged: size and style were set before, but
    // both are passed as -1 here, so justification alone remains.
    ASSERT_EQ(setControlFontInfo(text.get(), -1, -1, -1, platform::kJustifyNatural), 0);
    EXPECT_EQ(text->fontRecord().flags, platform::kFontFlagJustification);
    // Zero is a real setting, unlike -1: font 0 and style 0 both raise their flags, and the bold
    // style set earlier becomes plain.
    ASSERT_EQ(setControlFontInfo(text.get(), 0, 11, 0, -1), 0);
    EXPECT_EQ(text->fontRecord().flags,
              platform::kFontFlagFont | platform::kFontFlagSize | platform::kFontFlagStyle);
    EXPECT_EQ(text->fontRecord().style, platform::kFontStylePlain);
    EXPECT_EQ(setControlFontInfo(nullptr, 0, 11, 0, 0), platform::kToolkitBadParameter);
}

TEST(ResourcePathTest, OnlyPathsInsideTheResourcesFolderPass) {
    struct Case {
        std::string path;
        bool inside;
    };
    // Two dots are refused as a whole path component, even in "icons/..", which would not leave
    // the folder, but are allowed inside a name such as "a..b.png". The last entry gives its
    // length of 12 explicitly, because the string would otherwise end at the embedded null byte.
    const Case cases[] = {
        {"icons/KZDuplex-None.png", true},
        {"icons/sub/a..b.png", true},
        {"a.png", true},
        {"", false},
        {"/etc/passwd.png", false},
        {"../outside.png", false},
        {"icons/../../outside.png", false},
        {"icons/..", false},
        {"..", false},
        {std::string("icons/a\0.png", 12), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsResourceRelativePath(c.path), c.inside) << c.path;
}

TEST_F(ControlUtilsTest, TheResourcesFolderIsTheBundlesEvenBelowAFolderNamedLikeMacOS) {
    EXPECT_EQ(GetResourceURL(), std::string(KZO_BINARY_DIR) + "/KZOPDE.plugin/Contents/Resources/");

    TemporaryFolder folder("kzo-resource-url");
    // The parent folder's name begins with "MacOS", so a lookup that cut the path at the first
    // such match would return the wrong folder.
    const std::string bundle = folder.Path() + "/MacOSApps/KZOPDE.plugin";
    // The recursive copy creates the last folder of its target but not the missing parents, so the
    // whole path is made first.
    std::filesystem::create_directories(bundle);
    std::filesystem::copy(FixturePath("bundle-with-strings"), bundle,
                          std::filesystem::copy_options::recursive);
    PDEBundle::InitBundle(platform::Bundle::open(bundle));
    ASSERT_TRUE(PDEBundle::IsInitialized());
    EXPECT_EQ(GetResourceURL(), bundle + "/Contents/Resources/");

    // With no bundle set the answer is an empty string, not a path built from nothing such as
    // "/Contents/Resources/".
    PDEBundle::InitBundle(nullptr);
    EXPECT_EQ(GetResourceURL(), "");
}

} // namespace
