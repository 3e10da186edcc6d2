#pragma once

// What the tests of the printer address strip and the address dialog share: a
// window standing in for the host's print dialog, with a 525 x 200 user pane as
// the parent pane the panel embeds into; a real print session whose printer has
// a device URI and a printer-info ticket; a home folder of the test's own (the
// user's address list lives there); and the panel's side of the strip, stood in
// by StandInPanel. The plug-in fixture (PluginBundleFixture.h) starts the
// toolkit once per program, makes the plug-in bundle the build assembles the
// default bundle, and takes every window and queued input after each test.

#include "AddressListRecords.h"
#include "Fixtures.h"
#include "PluginBundleFixture.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include "connect/UI_IPAddressPanel.h"
#include "core/CString.h"
#include "pde/JobTicket.h"
#include "pde/PDEBundle.h"
#include "pde/PDEData.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "platform/foundation/Timer.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Ticket.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Input.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kzotest {

// A text of the strip's and the address dialog's strings table ("BidiStrings").
inline std::string BidiText(const char* key) {
    return Utf8(PDEBundle::CopyLocalizedCFStringFromFile(key, "BidiStrings"));
}

// The panel's side of the strip, as the panel does it: its event handler, on the
// window and on the strip's check box, hands every event to the strip first; the
// commands the strip posts are recorded as they arrive and answered through the
// job data (when given): 'IPcb' saves the two-way switch, 'IPcm' the address the
// strip accepted together with the switch.
class StandInPanel {
public:
    StandInPanel(platform::Window& window, UI_IPAddressPanel& strip, PDEData* data = nullptr)
        : mStrip(strip), mData(data) {
        const std::vector<platform::EventType> controlEvents = {
            {platform::kEventClassControl, platform::kEventControlHit},
            {platform::kEventClassControl, platform::kEventControlClick}};
        std::vector<platform::EventType> windowEvents = controlEvents;
        windowEvents.push_back({platform::kEventClassCommand, platform::kEventCommandProcess});
        window.installEventHandler(&EventHandler, windowEvents, this, &mWindowHandler);
        if (strip.GetTwoWayControl())
            strip.GetTwoWayControl()->installEventHandler(&EventHandler, controlEvents, this,
                                                          &mCheckBoxHandler);
    }
    ~StandInPanel() {
        for (const platform::EventHandlerRef& handler : {mWindowHandler, mCheckBoxHandler}) {
            if (handler)
                platform::removeEventHandler(handler);
        }
    }
    StandInPanel(const StandInPanel&) = delete;
    StandInPanel& operator=(const StandInPanel&) = delete;

    // 'IPcb' and 'IPcm' as they reached the window, in order.
    std::vector<std::string> Commands() const { return mCommands; }
    // The addresses IPAddressHasChanged handed over on 'IPcm'.
    std::vector<std::string> AcceptedAddresses() const { return mAccepted; }

private:
    static int EventHandler(platform::EventHandlerCall& call, platform::Event& event,
                            void* userData) {
        auto* panel = static_cast<StandInPanel*>(userData);
        const int handled = panel->mStrip.HandleIPAddressPanelEvent(call, event);
        if (handled != platform::kEventNotHandled)
            return handled;
        if (event.eventClass() == platform::kEventClassCommand)
            panel->Command(event.commandRecord()->commandId);
        return platform::kEventNotHandled;
    }

    void Command(platform::FourCharCode command) {
        if (command == UI_IPAddressPanel::kCommandTwoWayChanged) {
            mCommands.push_back("IPcb");
            if (mData != nullptr)
                mData->SetIPAddressEnabled(mStrip.GetBidiMode());
        } else if (command == UI_IPAddressPanel::kCommandAddressChanged) {
            mCommands.push_back("IPcm");
            std::string address;
            if (mStrip.IPAddressHasChanged(&address)) {
                mAccepted.push_back(address);
                if (mData != nullptr)
                    mData->SetCalvexPrinterAddress(nullptr, CString(address.c_str()),
                                                   mStrip.GetBidiMode());
            }
        }
    }

    UI_IPAddressPanel& mStrip;
    PDEData* mData;
    platform::EventHandlerRef mWindowHandler;
    platform::EventHandlerRef mCheckBoxHandler;
    std::vector<std::string> mCommands;
    std::vector<std::string> mAccepted;
};

class AddressStripHost : public PluginBundleFixture {
protected:
    // The printer of every test, and what the print system knows of it.
    static constexpr const char* kPrinterName = "Sample";
    static constexpr const char* kMakeAndModel = "KZO CS900 PS";
    // The host's pane in its window, and the strip's rectangle in it, where the
    // panel's placeholder puts it: below the rows, across the pane.
    static constexpr platform::Rect kPaneBounds{20, 20, 220, 545};
    static constexpr platform::Rect kStripBounds{145, 20, 220, 545};

    // How long a test may wait in dialogs before the watchdog ends them.
    static constexpr std::chrono::seconds kWatchdogDelay{40};

    void SetUp() override {
        PluginBundleFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(platform::Window::create(platform::WindowClass::Document,
                                           platform::makeRect(120, 120, 565, 240), mWindow),
                  platform::kToolkitOk);
        mWindow->setName("Print");
        mPane = platform::Control::createUserPane(*mWindow, kPaneBounds);
        ASSERT_TRUE(mPane);
        mWindow->show();
        mSession = platform::PrintSession::create();
        UsePrinter("ipp://printer-1.local:631/ipp/print");
        platform::runUntilIdle();
        // A dialog or alert that waits for input the test never gives would wait
        // for ever: its window goes, which ends its loop, and the test fails.
        mWatchdog = platform::Timer::install(kWatchdogDelay, [](platform::Timer&) {
            ADD_FAILURE() << "a dialog waited for input the test did not give";
            for (const auto& window : platform::allWindows()) {
                if (window->name() != "Print")
                    window->dispose();
            }
        });
    }

    void TearDown() override {
        if (mWatchdog)
            mWatchdog->remove();
        PluginBundleFixture::TearDown();
    }

    // Makes the session's printer "Sample" reached at deviceUri (null for none),
    // with a printer-info ticket that names its make and model.
    void UsePrinter(const char* deviceUri) {
        mSession->setCurrentPrinter(platform::Printer::create(
            platform::String::fromUtf8(kPrinterName),
            deviceUri != nullptr ? platform::Url::parse(deviceUri) : nullptr, nullptr));
        platform::TicketRef info =
            platform::Ticket::create(std::string(platform::kPrinterInfoTicketKind));
        info->setString("com.apple.print.pm", PrinterInfoTicket::kMakeAndModelKey,
                        platform::String::fromUtf8(kMakeAndModel));
        mSession->setTicket(kPMPrinterInfoTicket, info);
    }

    // The strip as the panel makes it: two-way off, check box shown, visible.
    std::unique_ptr<UI_IPAddressPanel> MakeStrip(const platform::Rect& bounds = kStripBounds) {
        return std::make_unique<UI_IPAddressPanel>(mWindow, mPane, bounds, mSession.get(), false,
                                                   true, true);
    }

    // Another dialog stores the printer's entry in the user's address list.
    static void StoreAddress(const char* address, bool enabled) {
        AddressListRecords::StoreAddressRecord(kPrinterName, address, enabled);
    }

    // The printer's entry as the file holds it now.
    struct Stored {
        bool found = false;
        std::string address;
        bool enabled = false;
    };
    static Stored ReadBack() {
        KZOCalvexPrinterPList list;
        const platform::StringRef name = platform::String::fromUtf8(kPrinterName);
        Stored stored;
        list.Exists(name, stored.found);
        stored.address = Utf8(list.Find(name));
        stored.enabled = list.getIPEnabled(name);
        return stored;
    }

    platform::WindowRef mWindow;
    platform::ControlRef mPane;
    platform::PrintSessionRef mSession;
    TemporaryFolder mHomeFolder{"address-strip-home"};
    ScopedEnvironment mHome{"HOME", mHomeFolder.Path()};
    platform::TimerRef mWatchdog;
};

// The same host where the address dialog must not browse the machine's network:
// the system bus it is given is a socket that does not exist, so browsing fails
// at once (the dialog lists nothing) and never reaches a daemon of the machine.
class OfflineAddressStripHost : public AddressStripHost {
protected:
    ScopedEnvironment mNoSystemBus{"DBUS_SYSTEM_BUS_ADDRESS",
                                   "unix:path=" + mHomeFolder.File("no-system-bus")};
};

} // namespace kzotest
