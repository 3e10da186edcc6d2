// The address dialog driven as a user drives it: typing into the field, pressing
// OK, Return or Cancel, answering the alerts it shows on itself.

#include "connect/UI_PrinterListDialog.h"

#include "AddressStripHost.h"
#include "ScopedTextEncodings.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Feedback.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/TextMetrics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using kzotest::BidiText;
using kzotest::Utf8;

// A control id is a signature plus an index. The two texts of an alert share one signature and
// differ only in their index, 1 for the message and 2 for the informative text, so a lookup has to
// give both parts.
const platform::ControlId kOK = platform::makeControlId("ok", 0);
const platform::ControlId kCancel = platform::makeControlId("canc", 0);
const platform::ControlId kAddressField = platform::makeControlId("paed", 0);
const platform::ControlId kPrinterList = platform::makeControlId("ppls", 0);
const platform::ControlId kAlertMessage = platform::makeControlId("alrt", 1);
const platform::ControlId kAlertInformative = platform::makeControlId("alrt", 2);

// Every alert of the dialog has an informative text and is a sheet on it.
constexpr const char* kAlertWindow = "Two Line Sheet";

// The check looks at characters alone and says nothing about emptiness: "" passes here, although
// the dialog refuses an empty address unless it was built to allow one. A null pointer is not
// treated as empty; it fails.
TEST(ValidateAddress, OnlyLettersDigitsHyphensAndDotsMakeAnAddress) {
    struct Case {
        const char* text;
        bool valid;
    };
    // The refused rows each add one kind of character to otherwise plain text: a space, an
    // underscore, a colon (which rules out IPv6 literals), a non-ASCII letter in UTF-8, and a
    // newline at the very end, which a check that stops at the line end would let through.
    const Case cases[] = {
        {"printer-1.local", true}, {"10.0.0.5", true},     {"", true},
        {"PRINTER", true},         {"a b", false},         {"printer_1", false},
        {"fe80::1", false},        {"caf\xC3\xA9", false}, {"10.0.0.5\n", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_PrinterListDialog::validateAddress(c.text), c.valid) << '"' << c.text << '"';
    EXPECT_FALSE(UI_PrinterListDialog::validateAddress(nullptr));
}

// waitforResults holds the test until the dialog closes, so nothing written after it can act on
// the open dialog. The helpers therefore queue each user action beforehand, as a callback that
// runs when the window with a given name is shown. A callback has to close its dialog in the end,
// or the wait would not return.
class AddressDialogTest : public kzotest::OfflineAddressStripHost {
protected:
    // The address starts with a marker that no test types, so that an address left unwritten, as
    // on Cancel, can be told from one answered as the empty string.
    struct Outcome {
        platform::FourCharCode result = 0;
        std::string address = "<untouched>";
    };

    // Runs the dialog with action queued for its show.
    static Outcome Run(UI_PrinterListDialog& dialog,
                       std::function<void(platform::Window&)> action) {
        // Queued before the wait starts, because the showing of the window is what triggers it.
        platform::whenWindowShown(UI_PrinterListDialog::kWindowName, std::move(action));
        Outcome outcome;
        outcome.result = dialog.waitforResults(outcome.address);
        return outcome;
    }

    // What an alert showed, and on which window.
    struct Alert {
        std::string message;
        std::string informative;
        std::string shownOn;
    };

    // Queues the answer (kOK or kCancel) to the next alert, which is recorded
    // (and pictured under snapshot, when given).
    static void WhenAlertShown(Alert& seen, platform::ControlId answer, std::string snapshot = {}) {
        // The record is captured by reference and filled when the alert appears, after this helper
        // has returned, so the caller's Alert must live until then; the tests declare it outside
        // the call to Run. The answer and the snapshot name are copied for the same reason.
        platform::whenWindowShown(kAlertWindow, [&seen, answer, snapshot](platform::Window& alert) {
            seen.message = Utf8(alert.findControl(kAlertMessage)->text());
            seen.informative = Utf8(alert.findControl(kAlertInformative)->text());
            platform::WindowRef parent;
            // When the alert is not a sheet, shownOn stays empty and the tests' comparison with
            // the dialog's name fails.
            if (alert.sheetParent(parent) == platform::kToolkitOk)
                seen.shownOn = parent->name();
            if (!snapshot.empty())
                Snapshot(alert, snapshot);
            // The click comes last because it ends the alert; its texts, its parent and its
            // picture have to be taken while it is still up.
            EXPECT_EQ(platform::clickControl(alert, answer), platform::kToolkitOk);
        });
    }

    // Types text into the field and presses OK.
    static void TypeAndPressOK(platform::Window& dialog, const std::string& text) {
        EXPECT_EQ(platform::typeText(dialog, kAddressField, text), platform::kToolkitOk);
        // When the address is refused, the alert is shown and answered within this click. An
        // answer must therefore be queued before the call, and the caller can check the dialog's
        // state right after it.
        EXPECT_EQ(platform::clickControl(dialog, kOK), platform::kToolkitOk);
    }

    // The dialog is still open and waiting.
    static void ExpectOpen(platform::Window& dialog) {
        EXPECT_TRUE(dialog.isVisible());
        // Being visible is not enough, since the dialog also stays on screen beneath its alert.
        // The modal loop must have come back to this very window.
        EXPECT_EQ(platform::modalLoopWindow().get(), &dialog);
    }
};

// The address is confirmed here with the Return key, while the other tests click OK through
// TypeAndPressOK, so both ways of accepting are covered.
TEST_F(AddressDialogTest, ShowsItsAddressAndTextsAndAnswersTheTypedAddressOnOK) {
    UI_PrinterListDialog dialog(mWindow, "10.0.0.5", false);
    ASSERT_TRUE(dialog.IsReady());
    const Outcome outcome = Run(dialog, [](platform::Window& window) {
        EXPECT_EQ(Utf8(window.title()), BidiText("TWO_WAY_TITLE"));
        platform::ControlRef field = window.findControl(kAddressField);
        EXPECT_EQ(Utf8(field->text()), "10.0.0.5");
        EXPECT_TRUE(field->hasKeyboardFocus());
        struct Text {
            const char* signature;
            const char* key;
            bool small;
        };
        // Each row is looked up by signature and compared with the text for its key. The size is
        // compared in both directions: a label marked false fails if it is drawn in the small
        // system font.
        for (const Text& t :
             {Text{"pncp", "PRINTER_NAME", false}, Text{"pacp", "PRINTER_ADDR", false},
              Text{"pdcp", "IP_OR_DNS_NAME", true}, Text{"ptit", "ENTER_TWO_WAY", false},
              Text{"pres", "NO_IP_ADDRESS", true}}) {
            platform::ControlRef control =
                window.findControl(platform::makeControlId(t.signature, 0));
            // This is an ASSERT because the next lines dereference the control; on failure it
            // leaves the lambda, not the whole test.
            ASSERT_TRUE(control) << t.signature;
            EXPECT_EQ(Utf8(control->text()), BidiText(t.key)) << t.signature;
            EXPECT_EQ(control->fontRecord().size == platform::kSmallSystemFontSize, t.small)
                << t.signature;
        }
        EXPECT_EQ(Utf8(window.findControl(kOK)->title()), "OK");
        EXPECT_EQ(Utf8(window.findControl(kCancel)->title()), "Cancel");
        EXPECT_EQ(window.findControl(kPrinterList)->listView()->itemCount(), 0u)
            << "no daemon: an empty list";

        EXPECT_EQ(platform::typeText(window, kAddressField, "printer-1.local"),
                  platform::kToolkitOk);
        EXPECT_EQ(platform::pressKey(window, platform::Key::Return), platform::kToolkitOk);
    });
    EXPECT_EQ(outcome.result, kDialogOK);
    EXPECT_EQ(outcome.address, "printer-1.local");
    // OK writes the address to two places, the caller's string and the dialog's own buffer, which
    // until then held the address given to the constructor.
    EXPECT_EQ(dialog.GetAddressBuffer(), "printer-1.local");
    // No choice is reported as no value at all, which differs from the empty name that a dialog
    // without its list returns in the last test.
    EXPECT_FALSE(dialog.GetDeviceName()) << "no printer listed, none chosen";
    EXPECT_FALSE(dialog.Window()->isVisible());
}

// A screen reader reads the field and the list by the labels above and before
// them; Escape cancels the dialog.
TEST_F(AddressDialogTest, FieldAndListAreNamedByTheirLabelsAndEscapeCancels) {
    UI_PrinterListDialog dialog(mWindow, "10.0.0.5", false);
    ASSERT_TRUE(dialog.IsReady());
    const Outcome outcome = Run(dialog, [](platform::Window& window) {
        struct Labelled {
            platform::ControlId control;
            const char* label;
            const char* key;
        };
        for (const Labelled& l : {Labelled{kAddressField, "pacp", "PRINTER_ADDR"},
                                  Labelled{kPrinterList, "pncp", "PRINTER_NAME"}}) {
            const platform::ControlRef control = window.findControl(l.control);
            // The link is checked by identity first, as the very control that serves as label, and
            // then by the name read from it. A matching text alone would not show that the two
            // controls are tied together.
            EXPECT_EQ(platform::accessibleLabel(*control),
                      window.findControl(platform::makeControlId(l.label, 0)))
                << l.label;
            EXPECT_EQ(Utf8(platform::accessibleName(*control)), BidiText(l.key)) << l.label;
        }
        EXPECT_EQ(platform::typeText(window, kAddressField, "10.0.0.99"), platform::kToolkitOk);
        EXPECT_EQ(platform::pressKey(window, platform::Key::Escape), platform::kToolkitOk);
    });
    EXPECT_EQ(outcome.result, kDialogCancel);
    EXPECT_EQ(dialog.GetAddressBuffer(), "10.0.0.5");
}

// A different address is typed first, so that the test would notice if the field's content were
// taken over on Cancel. Neither the caller's string nor the dialog's buffer may change.
TEST_F(AddressDialogTest, CancelKeepsTheOldAddress) {
    UI_PrinterListDialog dialog(mWindow, "10.0.0.5", false);
    ASSERT_TRUE(dialog.IsReady());
    const Outcome outcome = Run(dialog, [](platform::Window& window) {
        EXPECT_EQ(platform::typeText(window, kAddressField, "10.0.0.99"), platform::kToolkitOk);
        EXPECT_EQ(platform::clickControl(window, kCancel), platform::kToolkitOk);
    });
    EXPECT_EQ(outcome.result, kDialogCancel);
    EXPECT_EQ(outcome.address, "<untouched>");
    EXPECT_EQ(dialog.GetAddressBuffer(), "10.0.0.5");
}

TEST_F(AddressDialogTest, AnEmptyAddressBeepsAndAlertsWhereItIsNotAllowed) {
    UI_PrinterListDialog dialog(mWindow, nullptr, false);
    ASSERT_TRUE(dialog.IsReady());
    // The beep counter runs on across dialogs, so the tests compare with its value at their start.
    // Here each of the two refused OKs adds one, giving beeps + 2, and the dialog that allows an
    // empty address adds none.
    const int beeps = platform::beepCount();
    Alert corrected;
    Alert cancelled;
    const Outcome outcome = Run(dialog, [&](platform::Window& window) {
        EXPECT_EQ(Utf8(window.findControl(kAddressField)->text()), "");
        // OK in the alert: the dialog stays open for a correction.
        WhenAlertShown(corrected, kOK);
        TypeAndPressOK(window, "");
        ExpectOpen(window);
        EXPECT_EQ(platform::beepCount(), beeps + 1);
        // Cancel in the alert cancels the dialog.
        WhenAlertShown(cancelled, kCancel);
        // Nothing is typed again: the field is still empty after the first alert, so a second OK
        // raises the same alert, this time answered with Cancel.
        EXPECT_EQ(platform::clickControl(window, kOK), platform::kToolkitOk);
    });
    EXPECT_EQ(outcome.result, kDialogCancel);
    EXPECT_EQ(outcome.address, "<untouched>");
    EXPECT_EQ(platform::beepCount(), beeps + 2);
    for (const Alert* alert : {&corrected, &cancelled}) {
        EXPECT_EQ(alert->message, BidiText("IP_NOT_CONFIG"));
        EXPECT_EQ(alert->informative, BidiText("PRESS_OKAY"));
        EXPECT_EQ(alert->shownOn, UI_PrinterListDialog::kWindowName);
    }

    // Where an empty address is allowed, it is answered.
    UI_PrinterListDialog allowing(mWindow, "10.0.0.5", true);
    ASSERT_TRUE(allowing.IsReady());
    const Outcome empty =
        Run(allowing, [](platform::Window& window) { TypeAndPressOK(window, ""); });
    EXPECT_EQ(empty.result, kDialogOK);
    EXPECT_EQ(empty.address, "");
    EXPECT_EQ(platform::beepCount(), beeps + 2);
}

// The underscore in the first address is the only difference from the second. The alert has
// another message than the one for an empty address but the same informative text, and the
// corrected address is accepted in the same run.
TEST_F(AddressDialogTest, ACharacterThatIsNotAllowedIsAlertedAndCanBeCorrected) {
    UI_PrinterListDialog dialog(mWindow, nullptr, false);
    ASSERT_TRUE(dialog.IsReady());
    const int beeps = platform::beepCount();
    Alert alert;
    const Outcome outcome = Run(dialog, [&](platform::Window& window) {
        WhenAlertShown(alert, kOK, "address-alert");
        TypeAndPressOK(window, "printer_1.local");
        ExpectOpen(window);
        TypeAndPressOK(window, "printer-1.local");
    });
    EXPECT_EQ(alert.message, BidiText("INVALID_IP_ADDRESS"));
    EXPECT_EQ(alert.informative, BidiText("PRESS_OKAY"));
    EXPECT_EQ(alert.shownOn, UI_PrinterListDialog::kWindowName);
    EXPECT_EQ(platform::beepCount(), beeps) << "only the empty address beeps";
    EXPECT_EQ(outcome.result, kDialogOK);
    EXPECT_EQ(outcome.address, "printer-1.local");
}

// The limit is inclusive: kAddressLimit characters are accepted, one more is refused. Both strings
// consist of allowed letters, so only their length can cause the refusal.
TEST_F(AddressDialogTest, AnAddressLongerThanTheBufferIsRefusedNeverCut) {
    const std::string longest(UI_PrinterListDialog::kAddressLimit, 'a');
    const std::string tooLong = longest + "b";
    {
        UI_PrinterListDialog dialog(mWindow, nullptr, false);
        ASSERT_TRUE(dialog.IsReady());
        const Outcome outcome =
            Run(dialog, [&](platform::Window& window) { TypeAndPressOK(window, longest); });
        EXPECT_EQ(outcome.result, kDialogOK);
        EXPECT_EQ(outcome.address, longest);
    }
    {
        UI_PrinterListDialog dialog(mWindow, nullptr, false);
        ASSERT_TRUE(dialog.IsReady());
        Alert alert;
        const Outcome outcome = Run(dialog, [&](platform::Window& window) {
            WhenAlertShown(alert, kCancel);
            TypeAndPressOK(window, tooLong);
        });
        EXPECT_EQ(alert.message, BidiText("INVALID_IP_ADDRESS"));
        EXPECT_EQ(outcome.result, kDialogCancel);
        EXPECT_EQ(outcome.address, "<untouched>");
    }
    {
        // An address that long from the address list reaches the field whole and
        // is refused on OK like a typed one.
        UI_PrinterListDialog dialog(mWindow, tooLong.c_str(), false);
        ASSERT_TRUE(dialog.IsReady());
        // The constructor does not apply the limit; it is enforced when OK is pressed.
        EXPECT_EQ(dialog.GetAddressBuffer(), tooLong);
        Alert alert;
        std::string shown;
        const Outcome outcome = Run(dialog, [&](platform::Window& window) {
            shown = Utf8(window.findControl(kAddressField)->text());
            WhenAlertShown(alert, kOK);
            EXPECT_EQ(platform::clickControl(window, kOK), platform::kToolkitOk);
            ExpectOpen(window);
            // The alert was answered with OK, which keeps the dialog open, so it needs its own
            // Cancel for the wait to end.
            EXPECT_EQ(platform::clickControl(window, kCancel), platform::kToolkitOk);
        });
        EXPECT_EQ(shown, tooLong);
        EXPECT_EQ(alert.message, BidiText("INVALID_IP_ADDRESS"));
        EXPECT_EQ(outcome.result, kDialogCancel);
    }
}

TEST_F(AddressDialogTest, TextTheApplicationEncodingCannotHoldIsNoAddress) {
    const ScopedApplicationEncoding latin1(platform::TextEncoding::Iso8859_1);
    // Built to allow an empty address on purpose: ISO 8859-1 has no CJK characters, and if the
    // failed conversion were taken as "", this dialog would accept it and answer OK.
    UI_PrinterListDialog dialog(mWindow, nullptr, true);
    ASSERT_TRUE(dialog.IsReady());
    const int beeps = platform::beepCount();
    Alert alert;
    const Outcome outcome = Run(dialog, [&](platform::Window& window) {
        // Even where an empty address would do, the text is not taken as one.
        WhenAlertShown(alert, kCancel);
        TypeAndPressOK(window, "\xE6\x9D\xB1\xE4\xBA\xAC"); // two CJK characters
    });
    EXPECT_EQ(alert.message, BidiText("INVALID_IP_ADDRESS"));
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_EQ(outcome.result, kDialogCancel);
    EXPECT_EQ(outcome.address, "<untouched>");
}

TEST_F(AddressDialogTest, WithoutThePluginBundleTheDialogIsNotReady) {
    // The bundle has to be gone before the dialog is constructed, since that is when the dialog
    // fails to become ready. waitforResults then returns 0 without entering a modal loop and
    // without writing the address.
    PDEBundle::InitBundle(nullptr);
    UI_PrinterListDialog dialog(mWindow, "10.0.0.5", false);
    EXPECT_FALSE(dialog.IsReady());
    std::string address = "<untouched>";
    EXPECT_EQ(dialog.waitforResults(address), 0u);
    EXPECT_EQ(address, "<untouched>");
    EXPECT_EQ(platform::modalLoopDepth(), 0);
    ASSERT_TRUE(dialog.GetDeviceName());
    EXPECT_TRUE(dialog.GetDeviceName()->empty()) << "no list, no name";
}

} // namespace
