/*
 * Runs a modal dialog through a subclass whose input check gives a scripted answer. Run queues an
 * action for the moment the window is shown, shows the dialog and waits, so the clicks and keys of
 * the action arrive inside the modal loop; the command that ended the dialog is read once the wait
 * returns. The remaining tests do without the loop and look at sheets, button lookup and titles,
 * and font settings.
 */
#include "ui/UI_DialogWait.h"

#include "WidgetTestSupport.h"

#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using widget_test::Utf8;
using widget_test::WidgetTest;

const platform::ControlId kOK = platform::makeControlId("ok", 0);
const platform::ControlId kCancel = platform::makeControlId("canc", 0);

// A dialog whose input check answers what the test says.
class ConfirmDialog : public UI_DialogWait {
public:
    // The window is moved into mWindow first, because the handler is installed on the member and
    // the parameter is empty by then.
    ConfirmDialog(platform::WindowRef window, platform::WindowRef parent = nullptr)
        : UI_DialogWait(std::move(parent)) {
        mWindow = std::move(window);
        installEventHandler(mWindow);
    }
    // The window goes with its dialog, so a test that makes several dialogs in turn leaves none of
    // their windows behind.
    ~ConfirmDialog() override {
        if (mWindow)
            mWindow->dispose();
    }

    // Counts its calls, so a test can tell whether the dialog asked at all as well as what it did
    // with the answer.
    int validateInput() override {
        ++mValidations;
        return mAnswer;
    }

    int mAnswer = kInputAccepted;
    int mValidations = 0;
};

class DialogWaitTest : public WidgetTest {
protected:
    // Runs the dialog with action queued for the window's show; answers its result.
    static platform::FourCharCode Run(ConfirmDialog& dialog,
                                      std::function<void(platform::Window&)> action) {
        // The action has to be queued before show, which sets it off. It must also end the dialog,
        // since waitForUser returns only after that.
        platform::whenWindowShown(dialog.Window()->name(), std::move(action));
        dialog.show();
        EXPECT_EQ(dialog.waitForUser(), platform::kToolkitOk);
        return dialog.ResultCommand();
    }
};

TEST_F(DialogWaitTest, ValidateInputDecidesWhatOKDoes) {
    struct Case {
        int answer;
        platform::FourCharCode result;
    };
    // The third answer, kInputNeedsCorrection, has its own test: it leaves the dialog open, so a
    // single click would not end the wait.
    for (const Case& c : {Case{kInputAccepted, kDialogOK}, Case{kInputCancels, kDialogCancel}}) {
        ConfirmDialog dialog(MakeWindow("dialog", "Confirm"));
        dialog.mAnswer = c.answer;
        const platform::FourCharCode result = Run(dialog, [](platform::Window& window) {
            EXPECT_EQ(platform::clickControl(window, kOK), platform::kToolkitOk);
        });
        EXPECT_EQ(result, c.result) << c.answer;
        EXPECT_EQ(dialog.mValidations, 1);
        EXPECT_FALSE(dialog.Window()->isVisible());
    }
}

TEST_F(DialogWaitTest, InputThatNeedsCorrectionKeepsTheDialogOpen) {
    ConfirmDialog dialog(MakeWindow("dialog", "Confirm"));
    dialog.mAnswer = kInputNeedsCorrection;
    // The dialog is captured by reference so that the action can change the answer between its two
    // attempts.
    const platform::FourCharCode result = Run(dialog, [&dialog](platform::Window& window) {
        EXPECT_EQ(platform::clickControl(window, kOK), platform::kToolkitOk);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(platform::modalLoopWindow().get(), &window);
        // No result is set while the dialog is still open.
        EXPECT_EQ(dialog.ResultCommand(), 0u);
        dialog.mAnswer = kInputAccepted; // corrected
        // Return counts as OK and asks again, which makes two validations in all.
        EXPECT_EQ(platform::pressKey(window, platform::Key::Return), platform::kToolkitOk);
    });
    EXPECT_EQ(result, kDialogOK);
    EXPECT_EQ(dialog.mValidations, 2);
}

TEST_F(DialogWaitTest, CancelEndsTheDialogWithoutAskingAndOtherCommandsPassOn) {
    ConfirmDialog dialog(MakeWindow("dialog", "Confirm"));
    const platform::FourCharCode result = Run(dialog, [](platform::Window& window) {
        platform::Event other = platform::Event::command(platform::fourCharCode("abcd"));
        // A command the dialog does not know is reported as not handled, so it can travel on to
        // other handlers.
        EXPECT_EQ(platform::sendEvent(window, other), platform::kEventNotHandled);
        // Escape acts as Cancel and skips the input check, so unfinished input cannot keep the
        // user in the dialog.
        EXPECT_EQ(platform::pressKey(window, platform::Key::Escape), platform::kToolkitOk);
    });
    EXPECT_EQ(result, kDialogCancel);
    EXPECT_EQ(dialog.mValidations, 0);
}

TEST_F(DialogWaitTest, ASheetShowsOnItsParentAndOnItsOwnWithoutOne) {
    platform::WindowRef document = MakeWindow("dialog", "Document");
    document->show();
    ConfirmDialog sheet(MakeWindow("dialog", "Confirm Sheet"), document);
    sheet.show();
    platform::WindowRef parent;
    EXPECT_EQ(sheet.Window()->sheetParent(parent), platform::kToolkitOk);
    EXPECT_EQ(parent, document);
    // The document takes no input while its sheet is up and takes it again as soon as the sheet is
    // hidden.
    EXPECT_FALSE(platform::windowTakesInput(*document));
    sheet.hide();
    EXPECT_FALSE(sheet.Window()->isVisible());
    EXPECT_TRUE(platform::windowTakesInput(*document));

    ConfirmDialog alone(MakeWindow("dialog", "Confirm Sheet"));
    alone.show();
    EXPECT_TRUE(alone.Window()->isVisible());
    // The status is what counts here, as parent was already filled by the first sheet.
    EXPECT_EQ(alone.Window()->sheetParent(parent), platform::kWindowNotSheet);
}

TEST_F(DialogWaitTest, ButtonsAreFoundEnabledAndTitledFromTheDialogsTable) {
    // Has to come before setStandardButtonTitles, which takes its texts from this bundle.
    PDEBundle::InitBundle(platform::Bundle::open(FixturePath("bundle-with-strings")));
    ConfirmDialog dialog(MakeWindow("dialog", "Confirm"));
    // Codes have four characters, so the short name is written out with two spaces.
    platform::ControlRef ok = dialog.getControlByID(platform::fourCharCode("ok  "), 0);
    platform::ControlRef cancel = dialog.getControlByID(platform::fourCharCode("canc"), 0);
    ASSERT_TRUE(ok && cancel);
    EXPECT_EQ(dialog.getControlByID(platform::fourCharCode("none"), 0), nullptr);

    dialog.enableOK(false);
    dialog.enableCancel(false);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    dialog.enableOK(true);
    EXPECT_TRUE(ok->isEnabled());

    // The table translates "OK" only; "Cancel" reads as its key. "Confirmer" does
    // not fit the 90-point button, which widens to the right.
    const platform::Rect okBefore = ok->bounds();
    const platform::Rect cancelBefore = cancel->bounds();
    dialog.setStandardButtonTitles();
    EXPECT_EQ(Utf8(ok->title()), "Confirmer");
    EXPECT_EQ(Utf8(cancel->title()), "Cancel");
    const int w = platform::textWidth(std::string_view("Confirmer"), platform::ThemeFont::System);
    // Checks that the title is really too wide. With a button of 90 points, w must be at least 63,
    // and the new width of w + 56 is then at least 119.
    ASSERT_GT(w + 28, okBefore.width());
    EXPECT_EQ(ok->bounds(), (platform::Rect{okBefore.top, okBefore.left, okBefore.bottom,
                                            okBefore.left + w + 56}));
    // Widening OK neither moves nor resizes Cancel.
    EXPECT_EQ(cancel->bounds(), cancelBefore);
}

TEST_F(DialogWaitTest, FontInfoAddsTheGivenSettingsToTheRecord) {
    ConfirmDialog dialog(MakeWindow("dialog", "Confirm"));
    platform::ControlRef ok = dialog.getControlByID(platform::fourCharCode("ok  "), 0);
    platform::FontRecord record;
    // The record starts with a justification, so the checks can tell adding settings from
    // replacing the record.
    record.flags = platform::kFontFlagJustification;
    record.justification = platform::kJustifyCenter;
    ok->setFontRecord(record);
    // A font of -1 means that no font is given: the size and style flags are added, but no flag
    // for the font.
    ASSERT_EQ(UI_DialogWait::setFontInfo(ok.get(), -1, 11, platform::kFontStyleBold), 0);
    const platform::FontRecord after = ok->fontRecord();
    EXPECT_EQ(after.flags, platform::kFontFlagJustification | platform::kFontFlagSize |
                               platform::kFontFlagStyle);
    EXPECT_EQ(after.size, 11);
    EXPECT_EQ(after.style, platform::kFontStyleBold);
    EXPECT_EQ(after.justification, platform::kJustifyCenter);
    EXPECT_EQ(UI_DialogWait::setFontInfo(nullptr, 0, 11, 0), platform::kToolkitBadParameter);
}

} // namespace
