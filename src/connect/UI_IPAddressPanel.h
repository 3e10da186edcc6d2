#pragma once

// The printer address strip below the basic panel's rows: a check box that turns
// two-way communication with the printer on or off ({'bidi', 10}, command
// 'bidi'), the printer's address (a host name or a dotted IPv4 address) with a
// button that opens the address dialog ({'conf', 10}, command 'conf'), and the
// printer's model name, all in a user pane embedded in the parent pane it is
// given. Its texts come from the strings table "BidiStrings".
//
// The strip tells its window what changed by posting commands to it (a later
// loop turn delivers them to the window's handlers):
//   kCommandTwoWayChanged 'IPcb'  the two-way switch changed after construction;
//   kCommandAddressChanged 'IPcm' an address was accepted in the address dialog.
// The window's handler (the panel's) writes the change into the address list
// through the job data; IPAddressHasChanged() answers once for each accepted
// address.
//
// Where the address comes from: the user's address list (the strip's own copy,
// read again at every lookup); for a printer the list does not have, the host of
// the printer's device URI when it reaches the printer over the network.
//
// Use (the panel):
//   mAddressPanel = std::make_unique<UI_IPAddressPanel>(window, parentPane,
//       placeholderBounds, session, false, true, true);
//   // in the panel's event handler, first:
//   int r = mAddressPanel->HandleIPAddressPanelEvent(call, event);
//   if (r != platform::kEventNotHandled) return r;
//   // on 'IPcm':
//   std::string address;
//   if (mAddressPanel->IPAddressHasChanged(&address))
//       data.SetCalvexPrinterAddress(nullptr, address.c_str(), mAddressPanel->GetBidiMode());
//
// Main thread only.

#include "connect/UI_PrinterListDialog.h"

#include "platform/foundation/String.h"
#include "platform/printing/PrintSession.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/FourCharCode.h"
#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/Window.h"

#include <cstdint>
#include <memory>
#include <string>

class KZOCalvexPrinterPList;

class UI_IPAddressPanel {
public:
    // The commands the strip posts to its window.
    static constexpr platform::FourCharCode kCommandTwoWayChanged = platform::fourCharCode("IPcb");
    static constexpr platform::FourCharCode kCommandAddressChanged = platform::fourCharCode("IPcm");
    // The commands of its controls, and their ids.
    static constexpr platform::FourCharCode kCommandTwoWay = platform::fourCharCode("bidi");
    static constexpr platform::FourCharCode kCommandConfigure = platform::fourCharCode("conf");
    static constexpr platform::ControlId kTwoWayCheckBoxId{platform::fourCharCode("bidi"), 10};
    static constexpr platform::ControlId kConfigureButtonId{platform::fourCharCode("conf"), 10};

    // The changed bits.
    static constexpr uint32_t kChangedAddress = 0x1;  // an address accepted in the dialog
    static constexpr uint32_t kChangedTwoWayOn = 0x2; // two-way communication turned on

    // The smallest strip that is built, after the inset.
    static constexpr int kMinimumWidth = 250;
    static constexpr int kMinimumHeight = 50;
    // What the rectangle is inset by on every side.
    static constexpr int kInset = 2;

    // Builds the strip in window (the dialog window), in a user pane embedded in
    // parentPane, at bounds inset by kInset, for the session's current printer.
    // twoWayOn given true turns two-way on exactly when the printer has an
    // address; showCheckBox false shows the check box's text alone, and two-way
    // is then always on. The container is shown when visible says so. A strip
    // narrower than kMinimumWidth or lower than kMinimumHeight, or without the
    // plug-in bundle, has no controls (IsConstructed() false, invisible).
    UI_IPAddressPanel(platform::WindowRef window, platform::ControlRef parentPane,
                      const platform::Rect& bounds, platform::PrintSession* session, bool twoWayOn,
                      bool showCheckBox, bool visible);
    // Disposes the strip's controls; an open address dialog goes with it.
    ~UI_IPAddressPanel();

    UI_IPAddressPanel(const UI_IPAddressPanel&) = delete;
    UI_IPAddressPanel& operator=(const UI_IPAddressPanel&) = delete;

    // Makes the strip's controls at the bounds; false when they could not be made.
    bool initialize();
    bool IsConstructed() const { return mConstructed; }

    void show();
    void hide();

    // Replaces the address (8-bit text in the application encoding; null or
    // empty clears it) and shows it; an open address dialog gets it in its
    // buffer.
    void setIPAddress(const char* address);
    // Keeps and shows the device name; null is ignored.
    void setDeviceName(const platform::StringRef& name);
    // Enables or disables the address and device name fields and their labels.
    void enableBidiUI(bool on);

    // Turns two-way communication on or off and answers the resulting state.
    // Turning it on without an address after construction opens the address
    // dialog; cancelling it unchecks the box and leaves two-way off. A change is
    // reported with 'IPcb' once construction has finished, except an address
    // accepted in the dialog, which is reported with 'IPcm'.
    bool switchBidiMode(bool on);
    // Follows the check box (or the fixed text: on): true, and the changed bit
    // kChangedTwoWayOn, when two-way ends up on. False without the control.
    bool handleBiDi();
    // Sets the check box and follows it (handleBiDi); false without a shown
    // check box.
    bool setCheckBoxState(bool on);

    // Runs the address dialog with the current address and answers its result,
    // kDialogOK or kDialogCancel. On OK the address and the chosen printer's name
    // are taken over, kChangedAddress is set and 'IPcm' posted. While the dialog
    // is open a second call answers kDialogCancel at once and leaves it alone.
    platform::FourCharCode ShowTwoWayCommuncationsDialog();

    // True once after an address was accepted in the dialog: address (when
    // given) receives it and the changed bits are cleared. Otherwise the bits are
    // cleared and the answer is false.
    bool IPAddressHasChanged(std::string* address);
    uint32_t ChangedState() const { return mChangedBits; }
    void ResetState() { mChangedBits = 0; }

    // The printer's address: the address list's entry for printerName (read
    // again from the file), else GetPrinterAddress(); null when there is none.
    // enabled, when given, receives the entry's two-way switch.
    platform::StringRef GetCalvexPrinterAddress(const platform::StringRef& printerName,
                                                bool* enabled);
    // The host of the current printer's device URI, read once, for network
    // connections only; null when there is none.
    platform::StringRef GetPrinterAddress();

    // The strip's part of the window's event handling, called first by the
    // panel's handler: a click or hit on the check box or the configure button
    // of a shown strip runs the strip (answers kEventHandled); a click released
    // outside the control answers kEventHandled with nothing done; anything else
    // answers kEventNotHandled.
    int HandleIPAddressPanelEvent(platform::EventHandlerCall& call, platform::Event& event);

    // Tracks a click (kind kEventControlClick) on a check box or push button in
    // the strip's window itself, for hosts that deliver only the click: released
    // inside, kind becomes kEventControlHit (a check box toggles); released
    // outside, result becomes kEventHandled. Anything else changes nothing.
    void MSWordWorkaround(platform::Control& control, platform::EventKind& kind, int& result);

    // --- What the panel reads ---
    // The address shown, 8-bit in the application encoding; empty for none.
    const std::string& GetIPAddress() const { return mAddress; }
    // Whether two-way communication is on.
    bool GetBidiMode() const { return mTwoWayOn; }
    const platform::StringRef& GetDeviceName() const { return mDeviceName; }
    const platform::StringRef& GetPrinterName() const { return mPrinterName; }
    // The address dialog while it is open, else null.
    UI_PrinterListDialog* GetAddressDialog() const { return mAddressDialog.get(); }
    // The container and its controls (null before initialize()).
    const platform::ControlRef& GetContainer() const { return mContainer; }
    const platform::ControlRef& GetTwoWayControl() const { return mTwoWayCheckBox; }
    const platform::ControlRef& GetAddressField() const { return mAddressField; }
    const platform::ControlRef& GetDeviceNameField() const { return mDeviceNameField; }
    const platform::ControlRef& GetConfigureButton() const { return mConfigureButton; }

private:
    // Posts command to the window (high priority, a later loop turn).
    void PostCommand(platform::FourCharCode command) const;
    // The address list's text as the strip's 8-bit address; empty when it cannot
    // be written in the application encoding.
    static std::string AddressBytes(const platform::StringRef& address);

    std::string mAddress;
    platform::StringRef mDeviceName;
    bool mTwoWayOn = false;
    bool mConstructed = false;
    platform::ControlRef mAddressField;
    platform::ControlRef mDeviceNameField;
    platform::ControlRef mTwoWayCheckBox;
    platform::ControlRef mAddressLabel;
    platform::ControlRef mDeviceLabel;
    platform::ControlRef mSeparator;
    platform::ControlRef mConfigureButton;
    platform::ControlRef mContainer;
    platform::Rect mBounds;
    platform::WindowRef mWindow;
    std::unique_ptr<UI_PrinterListDialog> mAddressDialog;
    uint32_t mChangedBits = 0;
    bool mShowCheckBox = true;
    std::unique_ptr<KZOCalvexPrinterPList> mAddressList;
    platform::PrintSession* mSession = nullptr;
    platform::StringRef mDeviceUriHost;
    bool mDeviceUriHostRead = false;
    platform::StringRef mPrinterName;
    platform::StringRef mLastAddress;
};
