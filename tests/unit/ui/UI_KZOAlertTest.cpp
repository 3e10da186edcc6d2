/*
 * Checks the alert that UI_KZOAlert::TellUser puts up: which window it uses, its texts, fonts and
 * buttons, how the keyboard and a screen reader meet it, and the code it returns. TellUser hands
 * back the user's answer, so a test must queue its action with WhenAlertShown before the call;
 * that action inspects the window and presses a button while TellUser is still running. The
 * expectations after the call then compare the returned answer with what the action noted in
 * locals and in mShown. Loops clear mShown before a case and the queued actions after it.
 */
#include "ui/UI_KZOAlert.h"

#include "WidgetTestSupport.h"

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/TextMetrics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using widget_test::U;
using widget_test::Utf8;
using widget_test::WidgetTest;

const platform::ControlId kOK = platform::makeControlId("ok", 0);
const platform::ControlId kCancel = platform::makeControlId("canc", 0);
const platform::ControlId kMessage = platform::makeControlId("alrt", 1);
const platform::ControlId kInformative = platform::makeControlId("alrt", 2);

// "Two Line" names are expected when informative text is given, "Sheet" names when the alert hangs
// on a normal parent. WhenAlertShown listens for all four, so a wrong choice shows up as a wrong
// mShown instead of an alert nobody answers.
const char* const kAlertWindows[] = {"One Line", "Two Line", "One Line Sheet", "Two Line Sheet"};

class AlertTest : public WidgetTest {
protected:
    // Queues action for whichever alert window shows first; the name of the one
    // that showed goes to mShown.
    void WhenAlertShown(std::function<void(platform::Window&)> action) {
        for (const char* name : kAlertWindows) {
            // The action is captured by value because it runs later, inside TellUser, when this
            // function has already returned.
            platform::whenWindowShown(name, [this, action](platform::Window& window) {
                // The first alert wins: once mShown holds a name, later windows are ignored. A
                // test that reuses the fixture for several alerts must therefore clear mShown, or
                // its next action does nothing.
                if (!mShown.empty())
                    return;
                mShown = window.name();
                action(window);
            });
        }
    }

    // Static, so the captureless lambdas in the case tables can call it without a fixture pointer.
    static void Press(platform::Window& window, platform::ControlId button) {
        EXPECT_EQ(platform::clickControl(window, button), platform::kToolkitOk);
    }

    // Empty means that no listed alert has shown since the last clear.
    std::string mShown;
};

TEST_F(AlertTest, ASheetOnANormalParentAndAModalWindowOtherwise) {
    platform::WindowRef document = MakeWindow("dialog", "Document");
    document->show();
    // This window is itself shown as a sheet, to serve as the parent that cannot carry the alert
    // as a sheet of its own.
    platform::WindowRef sheet = MakeWindow("dialog", "Confirm Sheet");
    ASSERT_EQ(sheet->showSheet(*document), platform::kToolkitOk);

    struct Case {
        const char* name;
        platform::WindowRef parent;
        const char* informative;
        const char* window;
        // Null stands for an alert expected to be modal; the modal check below is derived from it,
        // so the two cannot disagree in the table.
        platform::WindowRef sheetParent;
    };
    const Case cases[] = {
        {"no parent", nullptr, nullptr, "One Line", nullptr},
        {"no parent, two lines", nullptr, "More.", "Two Line", nullptr},
        {"a sheet as parent", sheet, nullptr, "One Line", nullptr},
        {"a sheet as parent, two lines", sheet, "More.", "Two Line", nullptr},
        {"a normal parent", document, nullptr, "One Line Sheet", document},
        {"a normal parent, two lines", document, "More.", "Two Line Sheet", document},
    };
    for (const Case& c : cases) {
        mShown.clear();
        platform::WindowRef shownOn;
        bool modal = false;
        WhenAlertShown([&](platform::Window& alert) {
            modal = platform::isModalClass(alert.windowClass());
            platform::WindowRef parent;
            // For an alert that is not a sheet the call fails and shownOn stays null, which is
            // what the modal rows expect.
            if (alert.sheetParent(parent) == platform::kToolkitOk)
                shownOn = parent;
            // Pressed last, after the window has been read, since the press ends the alert.
            Press(alert, kOK);
        });
        const platform::FourCharCode answer = UI_KZOAlert::TellUser(
            U("The printer address is not valid."), c.informative ? U(c.informative) : nullptr,
            kAlertUsualOptions, c.parent);
        // The actions queued for the window names that did not show still refer to this pass's
        // locals, so they must be dropped before the next pass.
        platform::clearWindowActions();
        EXPECT_EQ(answer, kDialogOK) << c.name;
        EXPECT_EQ(mShown, c.window) << c.name;
        EXPECT_EQ(shownOn, c.sheetParent) << c.name;
        EXPECT_EQ(modal, c.sheetParent == nullptr) << c.name;
    }
    // Each alert is gone when TellUser answers.
    for (const char* name : kAlertWindows)
        EXPECT_EQ(platform::findWindow(name), nullptr) << name;
}

TEST_F(AlertTest, UsualOptionsTitleOKAndCancelAndShowTheInformativeTextSmall) {
    // The address dialog's alert, with its texts.
    const platform::StringRef message =
        PDEBundle::CopyLocalizedCFStringFromFile("INVALID_IP_ADDRESS", "BidiStrings");
    const platform::StringRef informative =
        PDEBundle::CopyLocalizedCFStringFromFile("PRESS_OKAY", "BidiStrings");
    WhenAlertShown([&](platform::Window& alert) {
        platform::ControlRef ok = alert.findControl(kOK);
        platform::ControlRef cancel = alert.findControl(kCancel);
        EXPECT_EQ(Utf8(ok->title()), "OK");
        EXPECT_EQ(Utf8(cancel->title()), "Cancel");
        EXPECT_TRUE(ok->isVisible());
        EXPECT_TRUE(cancel->isVisible());
        platform::ControlRef text = alert.findControl(kMessage);
        platform::ControlRef more = alert.findControl(kInformative);
        EXPECT_EQ(Utf8(text->text()), Utf8(message));
        EXPECT_EQ(Utf8(more->text()), Utf8(informative));
        const platform::FontRecord small = more->fontRecord();
        // The size flag is tested as well as the size, so a record that holds the number without
        // flagging it fails.
        EXPECT_NE(small.flags & platform::kFontFlagSize, 0);
        EXPECT_EQ(small.size, platform::kSmallSystemFontSize);
        EXPECT_EQ(small.font, platform::kSystemFontNumber);
        EXPECT_EQ(small.style, platform::kFontStylePlain);
        EXPECT_NE(text->fontRecord().size, platform::kSmallSystemFontSize);
        Snapshot(alert, "alert-two-line");
        // Cancel rather than OK, so the result also proves that the answer follows the button.
        Press(alert, kCancel);
    });
    EXPECT_EQ(UI_KZOAlert::TellUser(message, informative, kAlertUsualOptions, nullptr),
              kDialogCancel);
    EXPECT_EQ(mShown, "Two Line");
}

// A screen reader announces the alert as one, by its message; the keyboard
// answers it: Escape cancels, Return presses OK, modal or as a sheet.
TEST_F(AlertTest, AnAlertIsAnnouncedByItsMessageAndTheKeyboardAnswersIt) {
    platform::WindowRef document = MakeWindow("dialog", "Document");
    document->show();
    struct Case {
        platform::WindowRef parent;
        platform::Key key;
        platform::FourCharCode answer;
    };
    const Case cases[] = {{nullptr, platform::Key::Escape, kDialogCancel},
                          {nullptr, platform::Key::Return, kDialogOK},
                          {document, platform::Key::Escape, kDialogCancel},
                          {document, platform::Key::Return, kDialogOK}};
    for (const Case& c : cases) {
        mShown.clear();
        std::string name;
        // Starts at a value other than Alert, so the role check fails if the action never ran.
        platform::AccessibleRole role = platform::AccessibleRole::Automatic;
        WhenAlertShown([&](platform::Window& alert) {
            name = Utf8(platform::accessibleName(alert));
            role = platform::accessibleRole(alert);
            EXPECT_EQ(platform::pressKey(alert, c.key), platform::kToolkitOk);
        });
        const platform::FourCharCode answer = UI_KZOAlert::TellUser(
            U("The printer address is not valid."), U("Check it."), kAlertUsualOptions, c.parent);
        platform::clearWindowActions();
        EXPECT_EQ(answer, c.answer) << mShown;
        EXPECT_EQ(name, "The printer address is not valid.") << mShown;
        EXPECT_EQ(role, platform::AccessibleRole::Alert) << mShown;
    }
}

TEST_F(AlertTest, TheAnswerIsTheButtonPressed) {
    struct Case {
        const char* name;
        // A function rather than a control id, so that clicks and key presses go through the same
        // loop.
        std::function<void(platform::Window&)> press;
        platform::FourCharCode answer;
    };
    const Case cases[] = {
        {"OK", [](platform::Window& w) { Press(w, kOK); }, kDialogOK},
        {"Cancel", [](platform::Window& w) { Press(w, kCancel); }, kDialogCancel},
        {"Return",
         [](platform::Window& w) {
             EXPECT_EQ(platform::pressKey(w, platform::Key::Return), platform::kToolkitOk);
         },
         kDialogOK},
        {"Escape",
         [](platform::Window& w) {
             EXPECT_EQ(platform::pressKey(w, platform::Key::Escape), platform::kToolkitOk);
         },
         kDialogCancel},
    };
    for (const Case& c : cases) {
        mShown.clear();
        WhenAlertShown(c.press);
        EXPECT_EQ(UI_KZOAlert::TellUser(U("Send the job?"), nullptr, kAlertUsualOptions, nullptr),
                  c.answer)
            << c.name;
        platform::clearWindowActions();
    }
}

TEST_F(AlertTest, OtherOptionsAndGivenTitlesSetTheButtons) {
    struct Case {
        const char* name;
        uint32_t options;
        // A null title leaves the wording to the options; a given one replaces it, as "Print"
        // replaces "OK" in the fourth row.
        const char* okTitle;
        const char* cancelTitle;
        const char* ok;
        const char* cancel;
        // A hidden Cancel button still exists and keeps its title: the "OK alone" row expects
        // "Cancel" as text but false here.
        bool cancelShown;
        bool smallMessage;
    };
    const Case cases[] = {
        {"OK alone", kAlertStandardTitlesCancelHidden, nullptr, nullptr, "OK", "Cancel", false,
         false},
        {"Yes and No", kAlertYesNoTitles, nullptr, nullptr, "Yes", "No", true, false},
        {"standard titles win over Yes and No", kAlertStandardTitles | kAlertYesNoTitles, nullptr,
         nullptr, "OK", "Cancel", true, false},
        {"given titles", kAlertStandardTitles, "Print", "Don't Print", "Print", "Don't Print", true,
         false},
        {"small message", kAlertStandardTitles | kAlertSmallMessage, nullptr, nullptr, "OK",
         "Cancel", true, true},
    };
    for (const Case& c : cases) {
        mShown.clear();
        WhenAlertShown([&c](platform::Window& alert) {
            EXPECT_EQ(Utf8(alert.findControl(kOK)->title()), c.ok) << c.name;
            EXPECT_EQ(Utf8(alert.findControl(kCancel)->title()), c.cancel) << c.name;
            EXPECT_EQ(alert.findControl(kCancel)->isVisible(), c.cancelShown) << c.name;
            // Compares two booleans, so one line covers both outcomes: size 11 is required in the
            // "small message" row and ruled out in the others.
            EXPECT_EQ(alert.findControl(kMessage)->fontRecord().size == 11, c.smallMessage)
                << c.name;
            Press(alert, kOK);
        });
        EXPECT_EQ(UI_KZOAlert::TellUser(U("Send the job?"), nullptr, c.options, nullptr,
                                        c.okTitle ? U(c.okTitle) : nullptr,
                                        c.cancelTitle ? U(c.cancelTitle) : nullptr),
                  kDialogOK)
            << c.name;
        // No row has informative text or a parent, so the window is the same whatever the options
        // and titles.
        EXPECT_EQ(mShown, "One Line") << c.name;
        platform::clearWindowActions();
    }
}

TEST_F(AlertTest, AnAlertThatCannotBeBuiltIsNotShown) {
    // Queued once for the three calls below. Should an alert show after all, it is answered at
    // once and the test fails instead of waiting.
    WhenAlertShown([](platform::Window& alert) { Press(alert, kOK); });
    // Informative text does not make up for a missing message.
    EXPECT_EQ(UI_KZOAlert::TellUser(nullptr, U("More."), kAlertUsualOptions, nullptr),
              kAlertNotShown);
    // A bundle without "AlertUI", and no bundle at all.
    PDEBundle::InitBundle(platform::Bundle::open(FixturePath("bundle-with-strings")));
    EXPECT_EQ(UI_KZOAlert::TellUser(U("Send the job?"), nullptr, kAlertUsualOptions, nullptr),
              kAlertNotShown);
    // Replaces the bundle set just above, so the same call now runs with none.
    PDEBundle::InitBundle(nullptr);
    EXPECT_EQ(UI_KZOAlert::TellUser(U("Send the job?"), nullptr, kAlertUsualOptions, nullptr),
              kAlertNotShown);
    // Never cleared in this test, so one check at the end covers all three calls.
    EXPECT_EQ(mShown, "");
}

} // namespace
