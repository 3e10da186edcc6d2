/*
 * Runs a modal dialog that edits one printer address held in a byte buffer. The buffer is copied
 * into the text field whenever the dialog is shown and is refilled from the field when OK is
 * handled, so the two can differ while the user types. The input check reads the field into a
 * local string and leaves the buffer alone. OK and Cancel record their result command before the
 * loop ends, and waitforResults() hands that command, and the address after OK, to its caller.
 */
#include "connect/UI_PrinterListDialog.h"

#include "pde/PDEBundle.h"
#include "ui/ControlUtils.h"
#include "ui/UI_KZOAlert.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/toolkit/Feedback.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <algorithm>

namespace {

const platform::ControlId kAddressFieldId = platform::makeControlId("paed", 0);
const platform::ControlId kPrinterListId = platform::makeControlId("ppls", 0);

// The dialog's static texts, in the order they are set, with their keys and
// whether they are drawn in the small system font.
struct StaticText {
    const char* signature;
    const char* key;
    bool small;
};
// Each signature is looked up with control id 0; a text whose control the window lacks is skipped.
constexpr StaticText kStaticTexts[] = {
    {"pncp", "PRINTER_NAME", false},  {"pacp", "PRINTER_ADDR", false},
    {"pdcp", "IP_OR_DNS_NAME", true}, {"ptit", "ENTER_TWO_WAY", false},
    {"pres", "NO_IP_ADDRESS", true},
};

platform::StringRef BidiString(const char* key) {
    return PDEBundle::CopyLocalizedCFStringFromFile(key, UI_PrinterListDialog::kStringsTable);
}

// Explicit ranges keep the test independent of the locale, and bytes above 0x7F fail whether char
// is signed or not.
bool isAllowedAddressCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.';
}

// Every byte of text, a zero byte included, is an allowed character.
bool isAllowedAddress(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isAllowedAddressCharacter);
}

} // namespace

UI_PrinterListDialog::UI_PrinterListDialog(platform::WindowRef parent, const char* address,
                                           bool emptyAddressAllowed)
    : UI_DialogWait(std::move(parent)), mEmptyAddressAllowed(emptyAddressAllowed) {
    SetAddressBuffer(address);
    mReady = InitializeUI();
}

// The handler is removed while its window still exists, and the browser is released after the
// window. The window is tested because InitializeUI() can fail before making one.
UI_PrinterListDialog::~UI_PrinterListDialog() {
    removeEventHandler();
    mNib.reset();
    if (mWindow)
        mWindow->dispose();
    mPrinterBrowser.reset();
}

void UI_PrinterListDialog::SetAddressBuffer(const char* address) {
    // A std::string must not be assigned a null pointer, so null becomes the empty text.
    mAddressBuffer = address != nullptr ? address : "";
}

// Any false return leaves mReady false, which makes waitforResults() answer 0 without showing
// anything; whatever was already made stays for the destructor.
bool UI_PrinterListDialog::InitializeUI() {
    const platform::BundleRef& bundle = PDEBundle::GetBundle();
    if (!PDEBundle::IsInitialized() || !bundle)
        return false;
    if (platform::InterfaceFile::open(*bundle, kInterfaceFile, mNib) != platform::kToolkitOk ||
        mNib->makeWindow(kWindowName, mWindow) != platform::kToolkitOk || !mWindow)
        return false;
    setStandardButtonTitles();

    mAddressField = getControlByID(kAddressFieldId.signature, kAddressFieldId.id);
    mPrinterList = getControlByID(kPrinterListId.signature, kPrinterListId.id);
    if (!mAddressField || !mPrinterList || mPrinterList->listView() == nullptr)
        return false;

    if (const platform::StringRef title = BidiString("TWO_WAY_TITLE"))
        mWindow->setTitle(*title);

    // Needs both controls, so it comes after the check above.
    mPrinterBrowser = std::make_unique<BonjourListView>(mAddressField, mPrinterList);

    if (installEventHandler(mWindow) != platform::kToolkitOk)
        return false;
    initializeStrings();
    return true;
}

void UI_PrinterListDialog::initializeStrings() {
    for (const StaticText& text : kStaticTexts) {
        const platform::ControlRef control =
            getControlByID(platform::fourCharCode(text.signature), 0);
        if (!control)
            continue;
        if (text.small)
            setFontInfo(control.get(), platform::kSystemFontNumber, platform::kSmallSystemFontSize,
                        platform::kFontStylePlain);
        SetControlTitle(control.get(), BidiString(text.key).get());
    }
}

platform::FourCharCode UI_PrinterListDialog::waitforResults(std::string& address) {
    // Cleared so that a second run cannot report the result of the previous one.
    mResultCommand = 0;
    if (!mReady)
        return mResultCommand;
    show();
    // When the loop fails, neither onOK() nor onCancel() has necessarily hidden the window, so it
    // is hidden here.
    if (waitForUser() != platform::kToolkitOk) {
        hide();
        return mResultCommand;
    }
    if (mResultCommand == kDialogOK)
        address = mAddressBuffer;
    return mResultCommand;
}

platform::StringRef UI_PrinterListDialog::GetDeviceName() const {
    if (!mPrinterBrowser)
        return platform::String::create();
    return mPrinterBrowser->List().GetPrinterName();
}

bool UI_PrinterListDialog::validateAddress(const char* text) {
    // The view made from text ends at its first zero byte, whereas validateInput() passes a
    // std::string and so also tests embedded zeros.
    return text != nullptr && isAllowedAddress(text);
}

void UI_PrinterListDialog::WriteAddressField(const std::string& address) {
    if (!mAddressField)
        return;
    platform::StringRef text =
        platform::String::fromBytes(address, platform::applicationEncoding());
    mAddressField->setText(text ? *text : *platform::String::create());
    mAddressField->redraw();
}

// Lengths and status codes share the return value; validateInput() takes a negative one as a
// failed read.
int UI_PrinterListDialog::ReadAddressField(std::string& buffer) const {
    if (!mAddressField)
        return platform::kToolkitBadParameter;
    std::string text;
    const int status = mAddressField->textBytes(text);
    if (status != platform::kToolkitOk)
        return status;
    if (text.empty() && !mEmptyAddressAllowed)
        return 0;
    buffer = std::move(text);
    return static_cast<int>(buffer.size());
}

int UI_PrinterListDialog::TellUserAndWait(const char* messageKey) const {
    const platform::FourCharCode answer = UI_KZOAlert::TellUser(
        BidiString(messageKey), BidiString("PRESS_OKAY"), kAlertUsualOptions, mWindow);
    return answer == kDialogCancel ? kInputCancels : kInputNeedsCorrection;
}

int UI_PrinterListDialog::validateInput() {
    std::string typed;
    const int length = ReadAddressField(typed);
    if (length < 0) {
        // Characters the application encoding cannot hold are not ASCII, so the
        // text is no address; it is never taken as an empty one.
        return TellUserAndWait("INVALID_IP_ADDRESS");
    }
    // Also reached when ReadAddressField() answered 0 without writing, since typed starts out
    // empty.
    if (typed.empty()) {
        if (mEmptyAddressAllowed)
            return kInputAccepted;
        platform::beep();
        return TellUserAndWait("IP_NOT_CONFIG");
    }
    // Longer than the buffer: refused like a bad character, never cut.
    if (typed.size() <= kAddressLimit && isAllowedAddress(typed))
        return kInputAccepted;
    return TellUserAndWait("INVALID_IP_ADDRESS");
}

void UI_PrinterListDialog::onOK() {
    mResultCommand = kDialogOK;
    // If the field cannot be read, the buffer keeps its earlier text, and the lookup below uses
    // that.
    ReadAddressField(mAddressBuffer);
    if (mPrinterBrowser)
        mPrinterBrowser->List().SetPrinterNameWithHostName(mAddressBuffer.c_str());
    hide();
    UI_DialogWait::onOK();
}

void UI_PrinterListDialog::onCancel() {
    mResultCommand = kDialogCancel;
    hide();
    UI_DialogWait::onCancel();
}

void UI_PrinterListDialog::show() {
    // The field is filled before the window appears, replacing whatever was typed in an earlier
    // showing; focus is set once the window is shown.
    WriteAddressField(mAddressBuffer);
    if (mAddressField)
        mAddressField->activate();
    UI_DialogWait::show();
    if (mAddressField)
        mAddressField->setKeyboardFocus();
}
