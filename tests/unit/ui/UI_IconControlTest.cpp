/*
 * Checks the pictures beside popup and check box rows by drawing the window into a snapshot and
 * looking at the pixels of a pane. The icon table turns a control's keyword and current value into
 * a path, and the PNG file at that path in the resources folder is drawn into the row's pane. Ink
 * tells a picture from a blank pane, and Pixels tells one picture from another. The tests change
 * values through the toolkit or in the model and then take a new snapshot, because an old one
 * keeps what was drawn before.
 */
#include "ui/UI_IconControl.h"

#include "WidgetTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "platform/toolkit/DrawingPort.h"
#include "platform/toolkit/Image.h"
#include "ui/ControlUtils.h"
#include "ui/IconTable.h"
#include "ui/UI_CheckBoxControl.h"
#include "ui/UI_PopupControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Rect;
using platform::SnapshotImage;
using widget_test::U;
using widget_test::WidgetTest;

// The panes of the fixture rows.
const Rect kFirstPane = platform::makeRect(12, 10, 24, 24);
// The panes start 34 points apart and are 24 wide, which leaves a gap of 10, so the ink of one is
// not counted for its neighbour.
const Rect kSecondPane = platform::makeRect(12, 44, 24, 24);
const Rect kThirdPane = platform::makeRect(12, 78, 24, 24);

class IconRowTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        mRows = ShownRows();
        ASSERT_TRUE(mRows);
    }

    // The pane's pixels, and how many of them differ from the window's background
    // beside the pane.
    static std::vector<std::uint32_t> Pixels(const SnapshotImage& image, const Rect& pane) {
        // Collected row by row, so two results for the same pane have equal length and compare
        // pixel by pixel.
        std::vector<std::uint32_t> pixels;
        for (int y = pane.top; y < pane.bottom; ++y) {
            for (int x = pane.left; x < pane.right; ++x)
                pixels.push_back(image.pixel(x, y));
        }
        return pixels;
    }
    static int Ink(const SnapshotImage& image, const Rect& pane) {
        int ink = 0;
        for (int y = pane.top; y < pane.bottom; ++y) {
            // Sampled again for each line, outside the pane, so a background that changes down the
            // window does not count as ink.
            const std::uint32_t background = image.pixel(4, y);
            for (int x = pane.left; x < pane.right; ++x)
                ink += image.pixel(x, y) != background ? 1 : 0;
        }
        return ink;
    }

    void Set(KZOPPD& model, const char* keyword, const char* value) {
        model.GetControls()->Lookup(keyword)->SetCurrentControlWithCFString(U(value).get());
    }

    platform::WindowRef mRows;
};

// At least this much of a 24 x 24 pane is a picture's ink.
constexpr int kSomeInk = 60;

TEST_F(IconRowTest, EveryShortcutValueOfTheSamplePrinterHasAPicture) {
    std::unique_ptr<KZOPPD> model = Model("");
    // No row is built in this test, so it loads the icon table itself before asking for paths.
    ParseIconLookupFile();
    const std::string resources = GetResourceURL();
    int values = 0;
    for (PPDXControl* control : model->GetShortcuts()->Controls()) {
        std::vector<std::string> options;
        if (control->Type() == kControlPopup) {
            for (const _PopupItem& item : static_cast<PPDXPopupControl*>(control)->Items())
                options.emplace_back(item.mKeyword);
        } else {
            // Stops at a control of another type, for which the test has no list of options to
            // look up.
            ASSERT_EQ(control->Type(), kControlBoolean) << control->Keyword();
            options = {"True", "False"};
        }
        for (const std::string& option : options) {
            // Adding 1 skips the asterisk, so "*KZDuplex" is looked up as "KZDuplex".
            const std::string path = GetIconPath(control->Keyword() + 1, option.c_str());
            ASSERT_FALSE(path.empty()) << control->Keyword() << " " << option;
            EXPECT_NE(platform::Image::readPng(resources + path), nullptr) << path;
            ++values;
        }
    }
    // Without this count the test would also pass with no shortcuts at all. A shortcut value added
    // to the sample printer changes the number.
    EXPECT_EQ(values, 16);
}

TEST_F(IconRowTest, APopupRowShowsThePictureOfItsCurrentValue) {
    std::unique_ptr<KZOPPD> model = Model("");
    UI_PopupControl row(mRows, 2000, model->GetControls()->LookupPopup("*KZDuplex"), true,
                        model.get(), false, 2000);
    ASSERT_NE(row.Icon(), nullptr);
    // The pane points back at its icon. The link has to be cleared when the row goes, as the last
    // test checks.
    EXPECT_EQ(row.Icon()->Pane()->reference(), row.Icon());
    const SnapshotImage off = Snapshot(*mRows, "icon-duplex-off");
    // A pane has 24 x 24 = 576 pixels, so more than 60 means that over a tenth of them differ from
    // the background.
    EXPECT_GT(Ink(off, kFirstPane), kSomeInk);

    ASSERT_EQ(platform::pickPopupItem(*mRows, platform::makeControlId("Cntl", 2000), 3),
              platform::kToolkitOk);
    const SnapshotImage shortEdge = Snapshot(*mRows, "icon-duplex-short-edge");
    EXPECT_GT(Ink(shortEdge, kFirstPane), kSomeInk);
    // Ink alone would also be found if the old picture had stayed, so the pixels must differ as
    // well.
    EXPECT_NE(Pixels(shortEdge, kFirstPane), Pixels(off, kFirstPane));
}

TEST_F(IconRowTest, ACheckBoxRowsPictureFollowsTheBox) {
    std::unique_ptr<KZOPPD> model = Model("");
    // The box is control 3002 and its picture has a number of its own, 2002, which is the third
    // pane.
    UI_CheckBoxControl row(mRows, 3002, model->GetControls()->LookupBoolean("*KZOrientation"), true,
                           model.get(), 2002);
    const SnapshotImage upright = Snapshot(*mRows, "icon-orientation-upright");
    EXPECT_GT(Ink(upright, kThirdPane), kSomeInk);
    ASSERT_EQ(platform::setCheckBox(*mRows, platform::makeControlId("Cntl", 3002), true),
              platform::kToolkitOk);
    ASSERT_NE(row.Icon(), nullptr);
    const SnapshotImage rotated = Snapshot(*mRows, "icon-orientation-rotated");
    EXPECT_GT(Ink(rotated, kThirdPane), kSomeInk);
    EXPECT_NE(Pixels(rotated, kThirdPane), Pixels(upright, kThirdPane));
}

TEST_F(IconRowTest, AValueWithoutAPictureInTheBundleLeavesThePaneBlank) {
    // Has to be in place before the rows are made, so that they work with the fixture's icon table
    // and pictures.
    PDEBundle::InitBundle(platform::Bundle::open(FixturePath("bundle-icons")));
    std::unique_ptr<KZOPPD> model = Model("conflict-forbidding-selections.ppd");
    Set(*model, "*KZFinisherUnit", "FS2"); // every staple allowed
    UI_PopupControl staple(mRows, 2000, model->GetControls()->LookupPopup("*KZStaple"), true,
                           model.get(), false, 2000);
    UI_PopupControl media(mRows, 2001, model->GetControls()->LookupPopup("*MediaType"), true,
                          model.get(), false, 2001);
    // Shows that the staple row does draw a picture when its entry is good; without this, the
    // blank panes below would prove nothing.
    EXPECT_GT(Ink(Snapshot(*mRows, "icon-fixture-staple-none"), kFirstPane), kSomeInk);

    struct Case {
        const char* value;
        const char* why;
    };
    for (const Case& c :
         {Case{"TopLeft", "a picture outside the resources folder"},
          Case{"Center", "an absolute picture"}, Case{"DualLeft", "a picture that is not there"}}) {
        // The value is set in the model and the row is not told, yet the next snapshot must follow
        // it, so the pane cannot go on showing the picture for None.
        Set(*model, "*KZStaple", c.value);
        EXPECT_EQ(Ink(Snapshot(*mRows, std::string("icon-fixture-staple-") + c.value), kFirstPane),
                  0)
            << c.why;
    }
    // Plain names a file that is not a PNG picture; Labels has no entry.
    for (const char* value : {"Plain", "Labels"}) {
        Set(*model, "*MediaType", value);
        EXPECT_EQ(Ink(Snapshot(*mRows, std::string("icon-fixture-media-") + value), kSecondPane), 0)
            << value;
    }

    // Drawing a path that climbs out of the resources folder draws nothing either.
    platform::DrawingPort port = platform::DrawingPort::forWindow(*mRows);
    platform::Control* pane = staple.Icon()->Pane().get();
    // Calling DrawPNG directly shows why a pane stays blank: a path that climbs out, a missing
    // file and an unreadable file have different status codes. The last call succeeds with the
    // same port and pane, so the failures come from the paths.
    EXPECT_EQ(DrawPNG(port, pane, "../outside.png"), platform::kToolkitBadParameter);
    EXPECT_EQ(DrawPNG(port, pane, "icons/missing.png"), platform::kToolkitFileNotFound);
    EXPECT_EQ(DrawPNG(port, pane, "icons/not-a-picture.png"), platform::kImageUnreadable);
    EXPECT_EQ(DrawPNG(port, pane, "icons/staple-none.png"), platform::kToolkitOk);
}

TEST_F(IconRowTest, DeletingTheRowBlanksAndHidesThePane) {
    std::unique_ptr<KZOPPD> model = Model("");
    auto row = std::make_unique<UI_PopupControl>(mRows, 2000,
                                                 model->GetControls()->LookupPopup("*KZDuplex"),
                                                 true, model.get(), false, 2000);
    // Holding the pane here allows it to be examined after its row is gone.
    platform::ControlRef pane = row->Icon()->Pane();
    // Counted while the row exists, so its deletion must lower the number by exactly one.
    const std::size_t handlers = pane->eventHandlerCount();
    row.reset();
    EXPECT_FALSE(pane->isShown());
    EXPECT_EQ(pane->eventHandlerCount(), handlers - 1);
    EXPECT_EQ(pane->reference(), nullptr);
    // The blank pane is checked in a new snapshot as well, because hiding a control does not by
    // itself prove that its old pixels are gone from the window.
    EXPECT_EQ(Ink(Snapshot(*mRows, "icon-row-deleted"), kFirstPane), 0);
}

} // namespace
