#pragma once

// The address dialog: the user types the printer's address (a host name or a
// dotted IPv4 address) into the field {'paed', 0}, or picks one of the printers
// that announce themselves on the network from the list {'ppls', 0}
// (BonjourListView). It is the window "PrinterListDialog" of the interface file
// "BidiUI"; its texts come from the strings table "BidiStrings", its buttons'
// titles from "Dialogs".
//
// OK accepts an address made only of ASCII letters, digits, '-' and '.' and at
// most kAddressLimit bytes long (an empty one only when the dialog allows it).
// Other input gets an alert on the dialog and the dialog stays open for a
// correction, unless the user cancels the alert, which cancels the dialog:
//   - an empty address: a beep and "IP_NOT_CONFIG";
//   - a character that is not allowed, an address longer than kAddressLimit (it
//     is refused, never cut), or a text the application encoding cannot hold:
//     "INVALID_IP_ADDRESS".
// On OK the address is also looked up among the listed printers, so a typed
// address of a listed printer chooses that printer's name.
//
// Use (the address strip):
//   UI_PrinterListDialog dialog(window, "10.0.0.5", false);
//   std::string address;
//   if (dialog.IsReady() && dialog.waitforResults(address) == kDialogOK)
//       name = dialog.GetDeviceName();   // the chosen printer's name, or null
//
// Browsing starts when the dialog is made and runs in its modal loop. Main
// thread only.

#include "connect/BonjourListView.h"
#include "ui/UI_DialogWait.h"

#include "platform/foundation/String.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/Window.h"

#include <cstddef>
#include <memory>
#include <string>

class UI_PrinterListDialog : public UI_DialogWait {
public:
    // The longest address the dialog takes, in bytes: what its buffer of 256
    // bytes holds with the terminating zero.
    static constexpr std::size_t kAddressLimit = 255;

    // The interface file, its window and the strings table of the texts.
    static constexpr const char* kInterfaceFile = "BidiUI";
    static constexpr const char* kWindowName = "PrinterListDialog";
    static constexpr const char* kStringsTable = "BidiStrings";

    // Builds the dialog on parent (may be null) from the plug-in bundle
    // (PDEBundle), hidden, with address (8-bit text in the application encoding;
    // null is an empty text) in its buffer; browsing starts. IsReady() tells
    // whether the window and its address field and list could be made.
    UI_PrinterListDialog(platform::WindowRef parent, const char* address, bool emptyAddressAllowed);
    // Disposes of the window and stops browsing.
    ~UI_PrinterListDialog() override;

    bool IsReady() const { return mReady; }

    // Shows the dialog and runs it until OK or Cancel ends it; answers kDialogOK
    // or kDialogCancel (0 when the dialog is not ready or its loop could not run).
    // On kDialogOK, address receives the address entered; otherwise it is left
    // as it was.
    platform::FourCharCode waitforResults(std::string& address);

    // The service name of the printer chosen in the list or by its typed
    // address; null when none was chosen, an empty string without a list.
    platform::StringRef GetDeviceName() const;

    // The address buffer: what the field shows when the dialog is shown, and
    // after OK the address entered. The strip replaces it while the dialog exists.
    const std::string& GetAddressBuffer() const { return mAddressBuffer; }
    void SetAddressBuffer(const char* address);

    // True when text is not null and every character is an ASCII letter, an
    // ASCII digit, '-' or '.' (an empty text passes). Says nothing of length.
    static bool validateAddress(const char* text);

    // --- UI_DialogWait ---
    // kInputAccepted for an allowed address; else the alert (see above), then
    // kInputCancels when the user cancelled it, kInputNeedsCorrection otherwise.
    int validateInput() override;
    // Cancel: result 'not!', the dialog hides and its loop ends.
    void onCancel() override;
    // OK: the field's address goes into the buffer and chooses a listed printer
    // with that address; result 'ok  ', the dialog hides and its loop ends.
    void onOK() override;
    // The buffer goes into the address field, which takes the keyboard focus.
    void show() override;

private:
    bool InitializeUI();
    // The static texts that the window has, in the small system font where the
    // dialog wants it.
    void initializeStrings();

    // The buffer's text becomes the field's (an empty text when it does not
    // decode in the application encoding).
    void WriteAddressField(const std::string& address);
    // Reads the field's text, as bytes in the application encoding, into buffer
    // and answers its length. An empty text when an empty address is not allowed
    // answers 0 and leaves buffer as it was. A text the application encoding
    // cannot hold answers platform::kTextNotEncodable and leaves buffer as it was.
    int ReadAddressField(std::string& buffer) const;

    // Shows the alert with message (a key of "BidiStrings") on the dialog and
    // answers what validateInput answers after it.
    int TellUserAndWait(const char* messageKey) const;

    platform::ControlRef mAddressField;
    platform::ControlRef mPrinterList;
    platform::InterfaceFileRef mNib;
    std::string mAddressBuffer;
    bool mReady = false;
    bool mEmptyAddressAllowed = false;
    std::unique_ptr<BonjourListView> mPrinterBrowser;
};
