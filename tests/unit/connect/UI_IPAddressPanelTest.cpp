// The printer address strip in a window standing in for the host's dialog, with
// a user pane standing in for the panel's parent pane, a real print session, the
// user's address list in a home folder of the test's own, and the panel's side
// stood in by StandInPanel (its handler, and its answers to 'IPcb' and 'IPcm'
// through a real PDEData).

#include "connect/UI_IPAddressPanel.h"

#include "AddressStripHost.h"

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/TextMetrics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kzotest::BidiText;
using kzotest::StandInPanel;
using kzotest::Utf8;
using Commands = std::vector<std::string>;

const platform::ControlId kTwoWay = UI_IPAddressPanel::kTwoWayCheckBoxId;
const platform::ControlId kConfigure = UI_IPAddressPanel::kConfigureButtonId;
const platform::ControlId kOK = platform::makeControlId("ok", 0);
const platform::ControlId kCancel = platform::makeControlId("canc", 0);
const platform::ControlId kAddressField = platform::makeControlId("paed", 0);

class AddressStripTest : public kzotest::OfflineAddressStripHost {
protected:
    // Answers the next address dialog: types address (when given) and presses OK,
    // or presses Cancel when address is null.
    static void WhenDialogShown(const char* address) {
        platform::whenWindowShown(
            UI_PrinterListDialog::kWindowName, [address](platform::Window& dialog) {
                if (address == nullptr) {
                    EXPECT_EQ(platform::clickControl(dialog, kCancel), platform::kToolkitOk);
                    return;
                }
                EXPECT_EQ(platform::typeText(dialog, kAddressField, address), platform::kToolkitOk);
                EXPECT_EQ(platform::clickControl(dialog, kOK), platform::kToolkitOk);
            });
    }

    // The strip's state as the user sees it.
    static void ExpectTwoWay(const UI_IPAddressPanel& strip, bool on) {
        EXPECT_EQ(strip.GetBidiMode(), on);
        EXPECT_EQ(strip.GetTwoWayControl()->value(), on ? 1 : 0);
        for (const platform::ControlRef& field :
             {strip.GetAddressField(), strip.GetDeviceNameField()})
            EXPECT_EQ(field->isEnabled(), on);
    }

    // The job data of the session's printer, as the panel has it.
    std::unique_ptr<PDEData> JobData() {
        return std::make_unique<PDEData>(mSession.get(), nullptr, nullptr);
    }
};

TEST_F(AddressStripTest, IsBuiltInThePaneAlongItsThreeRowsWhereThereIsRoom) {
    StoreAddress("printer-1.local", false);
    {
        auto strip = MakeStrip();
        ASSERT_TRUE(strip->IsConstructed());
        platform::ControlRef container = strip->GetContainer();
        EXPECT_EQ(container->embedder(), mPane);
        const platform::Rect inner = platform::insetRect(kStripBounds, 2, 2);
        EXPECT_EQ(container->bounds(), inner);
        EXPECT_TRUE(container->isVisible());

        // Row 1: the check box sized to its text.
        platform::ControlRef twoWay = mWindow->findControl(kTwoWay);
        ASSERT_EQ(twoWay, strip->GetTwoWayControl());
        EXPECT_EQ(twoWay->kind(), platform::ControlKind::CheckBox);
        EXPECT_EQ(twoWay->command(), UI_IPAddressPanel::kCommandTwoWay);
        EXPECT_EQ(Utf8(twoWay->title()), BidiText("USE_BIDI"));
        const int w = platform::textWidth(*twoWay->title(), platform::ThemeFont::System);
        EXPECT_EQ(twoWay->bounds(),
                  (platform::Rect{inner.top, inner.left, inner.top + 20, inner.left + w + 20}));
        // Row 2: the label over a third, the address up to the button's column.
        const int third = inner.left + inner.width() / 3;
        EXPECT_EQ(strip->GetAddressField()->bounds(),
                  (platform::Rect{inner.top + 25, third + 5, inner.top + 45, inner.right - 140}));
        EXPECT_EQ(Utf8(strip->GetAddressField()->text()), "printer-1.local");
        platform::ControlRef configure = mWindow->findControl(kConfigure);
        ASSERT_EQ(configure, strip->GetConfigureButton());
        EXPECT_EQ(configure->command(), UI_IPAddressPanel::kCommandConfigure);
        EXPECT_EQ(Utf8(configure->title()), BidiText("CONFIG_BTN"));
        EXPECT_EQ(configure->bounds().right, inner.right);
        // Row 3: the device name down to the bottom, in the small system font.
        platform::ControlRef device = strip->GetDeviceNameField();
        EXPECT_EQ(device->bounds(),
                  (platform::Rect{inner.top + 45, third + 5, inner.bottom, inner.right - 140}));
        EXPECT_EQ(Utf8(device->text()), kMakeAndModel);
        EXPECT_EQ(device->fontRecord().size, platform::kSmallSystemFontSize);
        for (const platform::ControlRef& control : container->embeddedControls())
            EXPECT_EQ(control->owner(), mWindow);
        EXPECT_EQ(container->embeddedControls().size(), 7u);

        Snapshot(*mWindow, "address-strip");

        // Hidden, the strip lets every event pass.
        strip->hide();
        EXPECT_FALSE(container->isVisible());
        platform::Event hit(platform::kEventClassControl, platform::kEventControlHit);
        hit.setParameter(platform::kEventParamDirectObject,
                         std::weak_ptr<platform::Control>(twoWay));
        EXPECT_EQ(platform::sendEvent(*twoWay, hit), platform::kEventNotHandled);
        StandInPanel panel(*mWindow, *strip);
        EXPECT_EQ(platform::sendEvent(*twoWay, hit), platform::kEventNotHandled);
        strip->show();
        EXPECT_EQ(platform::sendEvent(*twoWay, hit), platform::kEventHandled);

        // With two-way on, the address and the name are no longer dimmed.
        EXPECT_TRUE(strip->setCheckBoxState(true));
        EXPECT_TRUE(strip->GetAddressField()->isEnabled());
        Snapshot(*mWindow, "address-strip-two-way");
    }

    struct Case {
        int width;
        int height;
        bool built;
    };
    // The inset takes 4 from each: 250 by 50 is the least that is built.
    for (const Case& c :
         {Case{253, 75, false}, Case{254, 75, true}, Case{525, 53, false}, Case{525, 54, true}}) {
        auto strip = MakeStrip(platform::makeRect(20, 145, c.width, c.height));
        EXPECT_EQ(strip->IsConstructed(), c.built) << c.width << " x " << c.height;
        EXPECT_EQ(strip->GetTwoWayControl() != nullptr, c.built);
        EXPECT_EQ(strip->GetContainer()->isVisible(), c.built);
        EXPECT_FALSE(strip->GetBidiMode());
    }
}

// A screen reader reads each field by its text, with its label related to it, and
// the check box and the button by their titles.
TEST_F(AddressStripTest, FieldsReadAsTheirTextWithTheirLabelsRelated) {
    StoreAddress("printer-1.local", false);
    auto strip = MakeStrip();
    ASSERT_TRUE(strip->IsConstructed());
    auto read = [](const platform::ControlRef& control) {
        return Utf8(platform::accessibleName(*control));
    };
    auto labelText = [](const platform::ControlRef& control) {
        const platform::ControlRef label = platform::accessibleLabel(*control);
        return label ? Utf8(label->text()) : std::string("<no label>");
    };
    EXPECT_EQ(read(strip->GetAddressField()), "printer-1.local");
    EXPECT_EQ(labelText(strip->GetAddressField()), BidiText("PRINTER_ADDR"));
    EXPECT_EQ(read(strip->GetDeviceNameField()), kMakeAndModel);
    EXPECT_EQ(labelText(strip->GetDeviceNameField()), BidiText("PRINTER_NAME"));
    EXPECT_EQ(read(strip->GetTwoWayControl()), BidiText("USE_BIDI"));
    EXPECT_EQ(read(strip->GetConfigureButton()), BidiText("CONFIG_BTN"));

    strip->setIPAddress("10.0.0.7");
    EXPECT_EQ(read(strip->GetAddressField()), "10.0.0.7");
    strip->setIPAddress("");
    EXPECT_EQ(read(strip->GetAddressField()), BidiText("PRINTER_ADDR")) << "an empty field";
}

TEST_F(AddressStripTest, APrinterNotInTheListShowsItsNetworkDeviceUriHost) {
    struct Case {
        const char* uri;
        const char* address;
    };
    const Case cases[] = {
        {"ipp://printer-1.local:631/ipp/print", "printer-1.local"},
        {"lpd://10.0.0.5/queue", "10.0.0.5"},
        {"socket://192.0.2.9:9100", "192.0.2.9"},
        // The host of these is a maker's or a service's name, not an address.
        {"usb://KZO/CS900?serial=42", ""},
        {"dnssd://Office%20Printer._ipp._tcp.local./", ""},
        {"pap://zone/Office/LaserWriter", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        UsePrinter(c.uri);
        auto strip = MakeStrip();
        ASSERT_TRUE(strip->IsConstructed()) << c.uri;
        EXPECT_EQ(strip->GetIPAddress(), c.address) << (c.uri ? c.uri : "no URI");
        EXPECT_EQ(Utf8(strip->GetAddressField()->text()), c.address);
        ExpectTwoWay(*strip, false);
    }
    // An entry in the list comes first.
    StoreAddress("10.0.0.7", true);
    UsePrinter("ipp://printer-1.local:631/ipp/print");
    auto strip = MakeStrip();
    bool enabled = false;
    EXPECT_EQ(Utf8(strip->GetCalvexPrinterAddress(strip->GetPrinterName(), &enabled)), "10.0.0.7");
    EXPECT_TRUE(enabled);
    EXPECT_EQ(strip->GetIPAddress(), "10.0.0.7");
    ExpectTwoWay(*strip, false); // the panel turns it on, not the strip
}

TEST_F(AddressStripTest, ChangesArePostedToTheWindowAndArriveOnALaterLoopTurn) {
    StoreAddress("10.0.0.7", false);
    auto data = JobData();
    auto strip = MakeStrip();
    StandInPanel panel(*mWindow, *strip, data.get());
    EXPECT_EQ(strip->ChangedState(), 0u);

    // What the panel's Show does for an enabled entry.
    EXPECT_TRUE(strip->setCheckBoxState(true));
    ExpectTwoWay(*strip, true);
    EXPECT_EQ(strip->ChangedState(), UI_IPAddressPanel::kChangedTwoWayOn);
    EXPECT_EQ(panel.Commands(), Commands{}) << "posted, not sent";
    EXPECT_EQ(platform::postedEventCount(), 1u);
    platform::runUntilIdle();
    EXPECT_EQ(panel.Commands(), Commands{"IPcb"});
    EXPECT_TRUE(ReadBack().enabled);

    // The user unchecks the box.
    EXPECT_EQ(platform::clickControl(*mWindow, kTwoWay), platform::kToolkitOk);
    ExpectTwoWay(*strip, false);
    EXPECT_EQ(panel.Commands(), (Commands{"IPcb", "IPcb"}));
    EXPECT_FALSE(ReadBack().enabled);
    EXPECT_EQ(ReadBack().address, "10.0.0.7");

    // The user gives another address through the configure button.
    WhenDialogShown("printer-2.local");
    EXPECT_EQ(platform::clickControl(*mWindow, kConfigure), platform::kToolkitOk);
    EXPECT_EQ(strip->GetIPAddress(), "printer-2.local");
    EXPECT_EQ(panel.Commands(), (Commands{"IPcb", "IPcb", "IPcm"}));
    EXPECT_EQ(panel.AcceptedAddresses(), Commands{"printer-2.local"});
    EXPECT_EQ(ReadBack().address, "printer-2.local");
    EXPECT_FALSE(ReadBack().enabled);
    EXPECT_EQ(strip->ChangedState(), 0u) << "the panel took the change";
}

TEST_F(AddressStripTest, InAWindowThatDeliversOnlyClicksTheStripTracksThemItself) {
    StoreAddress("10.0.0.7", false);
    mWindow->setClicksOnly(true);
    auto strip = MakeStrip();
    StandInPanel panel(*mWindow, *strip);

    EXPECT_EQ(platform::clickControl(*mWindow, kTwoWay), platform::kToolkitOk);
    ExpectTwoWay(*strip, true);
    EXPECT_EQ(panel.Commands(), Commands{"IPcb"});

    WhenDialogShown("10.0.0.8");
    EXPECT_EQ(platform::clickControl(*mWindow, kConfigure), platform::kToolkitOk);
    EXPECT_EQ(platform::pendingWindowActions(), 0u) << "the dialog was shown";
    EXPECT_EQ(strip->GetIPAddress(), "10.0.0.8");
    EXPECT_EQ(panel.Commands(), (Commands{"IPcb", "IPcm"}));
}

TEST_F(AddressStripTest, IPAddressHasChangedAnswersOnceForAnAcceptedAddress) {
    auto strip = MakeStrip();
    ASSERT_TRUE(strip->IsConstructed());
    std::string address = "<untouched>";
    EXPECT_FALSE(strip->IPAddressHasChanged(&address));
    EXPECT_EQ(address, "<untouched>");

    // Two-way turned on alone is no address change, and the bits are cleared.
    ASSERT_TRUE(strip->setCheckBoxState(true));
    EXPECT_NE(strip->ChangedState(), 0u);
    EXPECT_FALSE(strip->IPAddressHasChanged(nullptr));
    EXPECT_EQ(strip->ChangedState(), 0u);

    WhenDialogShown("10.0.0.9");
    EXPECT_EQ(strip->ShowTwoWayCommuncationsDialog(), kDialogOK);
    EXPECT_EQ(strip->ChangedState() & UI_IPAddressPanel::kChangedAddress,
              UI_IPAddressPanel::kChangedAddress);
    EXPECT_TRUE(strip->IPAddressHasChanged(&address));
    EXPECT_EQ(address, "10.0.0.9");
    EXPECT_FALSE(strip->IPAddressHasChanged(&address));

    // A cancelled dialog changes nothing.
    WhenDialogShown(nullptr);
    EXPECT_EQ(strip->ShowTwoWayCommuncationsDialog(), kDialogCancel);
    EXPECT_FALSE(strip->IPAddressHasChanged(&address));
    EXPECT_EQ(strip->GetIPAddress(), "10.0.0.9");
}

TEST_F(AddressStripTest, CheckingTheBoxWithoutAnAddressAsksForOne) {
    UsePrinter("usb://KZO/CS900");
    auto data = JobData();
    {
        // Cancelled: the box goes back to unchecked and two-way stays off.
        auto strip = MakeStrip();
        StandInPanel panel(*mWindow, *strip, data.get());
        WhenDialogShown(nullptr);
        EXPECT_EQ(platform::clickControl(*mWindow, kTwoWay), platform::kToolkitOk);
        EXPECT_EQ(platform::pendingWindowActions(), 0u) << "the dialog was shown";
        ExpectTwoWay(*strip, false);
        EXPECT_EQ(strip->GetIPAddress(), "");
        EXPECT_EQ(panel.Commands(), Commands{"IPcb"});
        EXPECT_FALSE(ReadBack().found);
    }
    {
        // Accepted: the address is taken, two-way is on, and only 'IPcm' tells.
        auto strip = MakeStrip();
        StandInPanel panel(*mWindow, *strip, data.get());
        WhenDialogShown("10.0.0.7");
        EXPECT_EQ(platform::clickControl(*mWindow, kTwoWay), platform::kToolkitOk);
        ExpectTwoWay(*strip, true);
        EXPECT_EQ(strip->GetIPAddress(), "10.0.0.7");
        EXPECT_EQ(Utf8(strip->GetAddressField()->text()), "10.0.0.7");
        EXPECT_EQ(Utf8(strip->GetDeviceName()), kMakeAndModel) << "no printer was chosen";
        EXPECT_EQ(panel.Commands(), Commands{"IPcm"});
        const Stored stored = ReadBack();
        EXPECT_EQ(stored.address, "10.0.0.7");
        EXPECT_TRUE(stored.enabled);
    }
}

TEST_F(AddressStripTest, TheOpenDialogIsNotOpenedASecondTime) {
    auto strip = MakeStrip();
    StandInPanel panel(*mWindow, *strip);
    UI_PrinterListDialog* open = nullptr;
    platform::FourCharCode second = 0;
    platform::whenWindowShown(UI_PrinterListDialog::kWindowName, [&](platform::Window& dialog) {
        open = strip->GetAddressDialog();
        // Code that runs inside the dialog's loop (a posted event, a timer) asks
        // for the dialog again.
        second = strip->ShowTwoWayCommuncationsDialog();
        EXPECT_EQ(strip->GetAddressDialog(), open);
        EXPECT_EQ(platform::modalLoopDepth(), 1);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(platform::typeText(dialog, kAddressField, "10.0.0.8"), platform::kToolkitOk);
        EXPECT_EQ(platform::clickControl(dialog, kOK), platform::kToolkitOk);
    });
    EXPECT_EQ(platform::clickControl(*mWindow, kConfigure), platform::kToolkitOk);
    EXPECT_NE(open, nullptr);
    EXPECT_EQ(second, kDialogCancel);
    EXPECT_EQ(strip->GetAddressDialog(), nullptr);
    EXPECT_EQ(strip->GetIPAddress(), "10.0.0.8");
    EXPECT_EQ(panel.Commands(), Commands{"IPcm"});
}

TEST_F(AddressStripTest, WithoutACheckBoxTwoWayFollowsTheAddress) {
    StoreAddress("10.0.0.7", false);
    auto strip = std::make_unique<UI_IPAddressPanel>(mWindow, mPane, kStripBounds, mSession.get(),
                                                     false, false, true);
    ASSERT_TRUE(strip->IsConstructed());
    EXPECT_EQ(strip->GetTwoWayControl()->kind(), platform::ControlKind::StaticText);
    EXPECT_EQ(Utf8(strip->GetTwoWayControl()->text()), BidiText("USE_BIDI"));
    EXPECT_EQ(mWindow->findControl(kTwoWay), nullptr);
    EXPECT_TRUE(strip->GetBidiMode());
    EXPECT_FALSE(strip->setCheckBoxState(false));
    EXPECT_TRUE(strip->GetBidiMode());

    UsePrinter("usb://KZO/CS900");
    StoreAddress("", false);
    auto without = std::make_unique<UI_IPAddressPanel>(mWindow, mPane, kStripBounds, mSession.get(),
                                                       false, false, true);
    EXPECT_FALSE(without->GetBidiMode()) << "no address: no two-way";
}

} // namespace
