/*
 * Builds and runs the strip that shows a printer's address and device name and switches two-way
 * communication. The constructor finds the address, makes the controls in a hidden container and
 * fills them. After that, control events lead either to the address dialog or to handleBiDi, and
 * changes are announced by posted commands. The address, the two-way flag and the changed bits are
 * the shared state: two-way stays on after construction only with an address, and the bits collect
 * until IPAddressHasChanged reads them.
 */
#include "connect/UI_IPAddressPanel.h"

#include "connect/DeviceUriAddress.h"
#include "pde/JobTicket.h"
#include "pde/PDEBundle.h"
#include "pde/PDESession.h"
#include "storage/KZOCalvexPrinterPList.h"
#include "ui/ControlUtils.h"
#include "ui/CustomCarbonEvent.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <optional>

namespace {

constexpr const char* kStringsTable = "BidiStrings";

// The strip's rows, from the top of its bounds: the check box row, the address
// row and the device name row.
constexpr int kRowHeight = 20;
// The check box row ends at 20, which leaves a gap of 5 before this row; this row ends at 25 + 20
// = 45, where the device name row begins.
constexpr int kAddressRowTop = 25;
constexpr int kDeviceRowTop = 45;
// The room at the right of the address and device name fields: the configure
// button's column.
constexpr int kButtonColumnWidth = 140;
// The gap between a label (or the check box) and what follows it on its row.
constexpr int kGap = 5;
// The separator's line, centred in the check box row.
constexpr int kSeparatorThickness = 2;

// The text of key in "BidiStrings"; an empty text without one.
platform::StringRef BidiString(const char* key) {
    // The answer is never null, so callers can dereference it directly even when the string table
    // lacks the key.
    platform::StringRef text = PDEBundle::CopyLocalizedCFStringFromFile(key, kStringsTable);
    return text ? text : platform::String::create();
}

// A field of the strip is read by its text (the address, the printer's name),
// with its label related to it; an empty field is read by its label.
void RelateField(const platform::ControlRef& field, const platform::ControlRef& label) {
    if (field && label)
        platform::setAccessibleLabel(*field, *label);
}

void NameFieldByText(const platform::ControlRef& field) {
    // The name is taken from the field's present text, so this must be called again after each
    // change of that text.
    if (field)
        platform::setAccessibleName(*field, field->text());
}

void Embed(const platform::ControlRef& control, platform::Control& container) {
    if (control)
        control->embedInto(container);
}

} // namespace

UI_IPAddressPanel::UI_IPAddressPanel(platform::WindowRef window, platform::ControlRef parentPane,
                                     const platform::Rect& bounds, platform::PrintSession* session,
                                     bool twoWayOn, bool showCheckBox, bool visible)
    : mTwoWayOn(twoWayOn), mBounds(platform::insetRect(bounds, kInset, kInset)),
      mWindow(std::move(window)), mShowCheckBox(showCheckBox), mSession(session) {
    // The name is needed first, because the address is looked up by it. This happens even when
    // there is no window and the constructor stops right after.
    mPrinterName = GetCurrentPrinterName(session);
    if (!mWindow)
        return;
    mContainer = platform::Control::createUserPane(*mWindow, mBounds);
    if (!mContainer)
        return;
    if (parentPane)
        mContainer->embedInto(*parentPane);
    mContainer->setVisible(false);

    // The address is found before the controls are made, since the check box takes its first value
    // from mTwoWayOn. Two-way asked for without an address starts switched off.
    const std::string address = AddressBytes(GetCalvexPrinterAddress(mPrinterName, nullptr));
    if (twoWayOn)
        mTwoWayOn = !address.empty();

    // A strip that fails here keeps its container hidden and mConstructed false; the destructor
    // disposes of whatever was made.
    if (!initialize())
        return;

    PrinterInfoTicket printerInfo(session);
    if (printerInfo.IsValid())
        setDeviceName(printerInfo.GetPrinterMakeAndModel());

    // Without a check box, initialize switches the flag on whatever the address is, so it is taken
    // back here when there is none.
    if (!address.empty())
        setIPAddress(address.c_str());
    else
        mTwoWayOn = false;

    mContainer->setVisible(visible);
    // Set last: until then switchBidiMode neither opens the dialog nor posts a command, so
    // building the strip is silent.
    mConstructed = true;
}

UI_IPAddressPanel::~UI_IPAddressPanel() {
    // The dialog goes before the controls, and the container comes last in the list, after the
    // controls embedded in it.
    mAddressDialog.reset();
    for (const platform::ControlRef& control :
         {mAddressField, mDeviceNameField, mTwoWayCheckBox, mAddressLabel, mDeviceLabel, mSeparator,
          mConfigureButton, mContainer}) {
        if (control)
            control->dispose();
    }
}

bool UI_IPAddressPanel::initialize() {
    if (!PDEBundle::IsInitialized() || !PDEBundle::GetBundle() || !mWindow || !mContainer)
        return false;
    const int top = mBounds.top;
    const int left = mBounds.left;
    const int bottom = mBounds.bottom;
    const int right = mBounds.right;
    const int width = right - left;
    // The bounds were already inset by kInset on each side, so the minimum applies to the room
    // that is left, not to the rectangle the caller gave.
    if (width < kMinimumWidth || bottom - top < kMinimumHeight)
        return false;
    platform::Window& window = *mWindow;
    platform::Control& container = *mContainer;
    // Each control goes into the hidden container as soon as it is made, so a
    // strip that fails half way shows nothing.
    auto made = [&container](platform::ControlRef control) {
        // Embed passes over a null control, so a failed creation comes back as null and is caught
        // by the checks further down.
        Embed(control, container);
        return control;
    };

    // Row 1: the two-way check box (or its text alone) and a separator to the
    // right edge.
    const platform::Rect twoWayBounds{top, left, top + kRowHeight, left + width / 2};
    const platform::StringRef useBidi = BidiString("USE_BIDI");
    if (mShowCheckBox) {
        mTwoWayCheckBox = made(
            platform::Control::createCheckBox(window, twoWayBounds, *useBidi, mTwoWayOn ? 1 : 0));
        if (mTwoWayCheckBox) {
            mTwoWayCheckBox->setId(kTwoWayCheckBoxId);
            mTwoWayCheckBox->setCommand(kCommandTwoWay);
        }
    } else {
        // The plain text takes the check box's place in the same member, so code that reads or
        // sets the value must look at mShowCheckBox first. With no box to clear, two-way counts as
        // on.
        mTwoWayCheckBox = made(platform::Control::createStaticText(window, twoWayBounds, *useBidi));
        mTwoWayOn = true;
    }
    if (!mTwoWayCheckBox)
        return false;
    // The size is fitted before the separator is made, because the separator starts at the
    // control's final right edge.
    SizeControl(mTwoWayCheckBox.get(), &window, true);
    // This puts the line (20 - 2) / 2 = 9 below the top of the row.
    const int separatorTop = top + (kRowHeight - kSeparatorThickness) / 2;
    mSeparator = made(platform::Control::createSeparator(
        window, platform::Rect{separatorTop, mTwoWayCheckBox->bounds().right + kGap,
                               separatorTop + kSeparatorThickness, right}));

    // Row 2: the address with its label and the configure button.
    const int labelRight = left + width / 3;
    // With a width of 480, the label ends at 160, the field runs from 165 to 340 and the button's
    // column takes the last 140, all counted from the left edge.
    const int fieldLeft = labelRight + kGap;
    const int fieldRight = right - kButtonColumnWidth;
    const int addressTop = top + kAddressRowTop;
    mAddressLabel = made(platform::Control::createStaticText(
        window, platform::Rect{addressTop, left, addressTop + kRowHeight, labelRight},
        *BidiString("PRINTER_ADDR")));
    mAddressField = made(platform::Control::createStaticText(
        window, platform::Rect{addressTop, fieldLeft, addressTop + kRowHeight, fieldRight},
        *platform::String::create()));
    mConfigureButton = made(platform::Control::createPushButton(
        window, platform::Rect{addressTop, fieldRight, addressTop + kRowHeight, right},
        *BidiString("CONFIG_BTN")));
    if (mConfigureButton) {
        SizeControl(mConfigureButton.get(), &window, false);
        mConfigureButton->setId(kConfigureButtonId);
        mConfigureButton->setCommand(kCommandConfigure);
    }

    // Row 3: the device name, in the small system font, down to the bottom.
    const int deviceTop = top + kDeviceRowTop;
    mDeviceLabel = made(platform::Control::createStaticText(
        window, platform::Rect{deviceTop, left, deviceTop + kRowHeight, labelRight},
        *BidiString("PRINTER_NAME")));
    mDeviceNameField = made(platform::Control::createStaticText(
        window, platform::Rect{deviceTop, fieldLeft, bottom, fieldRight},
        *platform::String::create()));
    if (mDeviceNameField)
        UI_DialogWait::setFontInfo(mDeviceNameField.get(), platform::kSystemFontNumber,
                                   platform::kSmallSystemFontSize, platform::kFontStylePlain);

    // These controls are checked together. Those that were made are already members, so a failure
    // here leaks none of them.
    if (!mSeparator || !mAddressLabel || !mAddressField || !mConfigureButton || !mDeviceLabel ||
        !mDeviceNameField)
        return false;
    RelateField(mAddressField, mAddressLabel);
    RelateField(mDeviceNameField, mDeviceLabel);
    // Comes after all fields exist, because it enables or disables them to match the check box.
    handleBiDi();
    return true;
}

void UI_IPAddressPanel::show() {
    if (mContainer)
        mContainer->setVisible(true);
}

void UI_IPAddressPanel::hide() {
    if (mContainer)
        mContainer->setVisible(false);
}

void UI_IPAddressPanel::setIPAddress(const char* address) {
    mAddress = address != nullptr ? address : "";
    // If the bytes cannot be shown as text, the field is emptied, but mAddress keeps them and
    // two-way still counts as having an address.
    if (mAddressField && mAddressField->setTextBytes(mAddress) != platform::kToolkitOk)
        mAddressField->setText(*platform::String::create());
    NameFieldByText(mAddressField);
    // A dialog that is open at this moment gets the new address too, so its buffer does not fall
    // behind the strip.
    if (mAddressDialog)
        mAddressDialog->SetAddressBuffer(mAddress.c_str());
}

void UI_IPAddressPanel::setDeviceName(const platform::StringRef& name) {
    // A null name keeps the old one, so a dialog that knows no device name does not wipe the
    // field.
    if (!name)
        return;
    mDeviceName = name;
    if (mDeviceNameField)
        mDeviceNameField->setText(*name);
    NameFieldByText(mDeviceNameField);
}

void UI_IPAddressPanel::enableBidiUI(bool on) {
    // The check box and the configure button are left out, so the user can still switch two-way on
    // or give an address while the fields are disabled.
    for (const platform::ControlRef& control :
         {mAddressField, mDeviceNameField, mAddressLabel, mDeviceLabel}) {
        if (control)
            control->setEnabled(on);
    }
}

bool UI_IPAddressPanel::switchBidiMode(bool on) {
    // The wish is stored at once and replaced by the outcome below. Switching off always succeeds
    // and answers false; switching on succeeds with an address, or during construction, and
    // otherwise depends on the dialog.
    mTwoWayOn = on;
    bool result = false;
    bool report = true;
    if (on && (!mAddress.empty() || !mConstructed)) {
        result = true;
    } else if (on) {
        // No address to talk to: the user gives one, or two-way stays off.
        if (ShowTwoWayCommuncationsDialog() == kDialogOK) {
            result = true;
            report = false; // the dialog reported the address with 'IPcm'
        } else if (mShowCheckBox && mTwoWayCheckBox) {
            // The user's click has already ticked the box, so it is cleared again when the dialog
            // gives no address.
            mTwoWayCheckBox->setValue(0);
        }
    }
    mTwoWayOn = result;
    enableBidiUI(result);
    // A dialog that was cancelled still leads to the two-way command, as does every plain switch
    // after construction.
    if (report && mConstructed)
        PostCommand(kCommandTwoWayChanged);
    return result;
}

bool UI_IPAddressPanel::handleBiDi() {
    if (!mTwoWayCheckBox)
        return false;
    // The plain text that stands in for the check box always counts as on.
    const bool on = !mShowCheckBox || mTwoWayCheckBox->value() != 0;
    // False means that two-way is off now, whether it was switched off or could not be switched
    // on. The changed bit is set only when it ends up on.
    if (!switchBidiMode(on))
        return false;
    mChangedBits |= kChangedTwoWayOn;
    return true;
}

bool UI_IPAddressPanel::setCheckBoxState(bool on) {
    if (!mShowCheckBox || !mTwoWayCheckBox)
        return false;
    // Setting the value and then calling handleBiDi takes the same way as a click, so switching on
    // without an address can open the modal dialog here as well.
    mTwoWayCheckBox->setValue(on ? 1 : 0);
    return handleBiDi();
}

platform::FourCharCode UI_IPAddressPanel::ShowTwoWayCommuncationsDialog() {
    // A dialog already in its modal loop is never run a second time.
    if (mAddressDialog)
        return kDialogCancel;
    // The dialog is held in a member so that a second call during its modal loop can see it and
    // turn back, and so that setIPAddress can reach it.
    mAddressDialog = std::make_unique<UI_PrinterListDialog>(mWindow, mAddress.c_str(), false);
    platform::FourCharCode result = kDialogCancel;
    if (mAddressDialog->IsReady()) {
        std::string address;
        if (mAddressDialog->waitforResults(address) == kDialogOK) {
            result = kDialogOK;
            // Name and address are taken over before the dialog is destroyed below, and the
            // changed bit is set before the command goes out, so a receiver that asks
            // IPAddressHasChanged finds the new address.
            setDeviceName(mAddressDialog->GetDeviceName());
            setIPAddress(address.c_str());
            mChangedBits |= kChangedAddress;
            PostCommand(kCommandAddressChanged);
        }
    }
    mAddressDialog.reset();
    return result;
}

bool UI_IPAddressPanel::IPAddressHasChanged(std::string* address) {
    const bool changed = (mChangedBits & kChangedAddress) != 0;
    // The caller's string is written only when the address has changed.
    if (changed && address != nullptr)
        *address = mAddress;
    // Asking clears every bit, the two-way one included, so a second call answers false until the
    // dialog gives an address again.
    mChangedBits = 0;
    return changed;
}

// An address saved in the printer list wins; the host of the device URI is used only when the list
// has none or an empty one. The enabled answer comes from the list in either case.
platform::StringRef
UI_IPAddressPanel::GetCalvexPrinterAddress(const platform::StringRef& printerName, bool* enabled) {
    // Another dialog may have saved the list since: read it again.
    mAddressList.reset();
    mAddressList = std::make_unique<KZOCalvexPrinterPList>();
    mLastAddress = mAddressList->Find(printerName);
    if (enabled != nullptr)
        *enabled = mAddressList->getIPEnabled(printerName);
    if (mLastAddress && !mLastAddress->empty())
        return mLastAddress;
    return GetPrinterAddress();
}

platform::StringRef UI_IPAddressPanel::GetPrinterAddress() {
    // A flag of its own marks the host as read, because null is a valid result; testing the host
    // alone would ask the session again on every call for a printer without one.
    if (!mDeviceUriHostRead) {
        mDeviceUriHostRead = true;
        if (!isAppleTalkPrinterConnection(mSession))
            mDeviceUriHost = CopyDeviceUriHostAddress(mSession);
    }
    return mDeviceUriHost;
}

int UI_IPAddressPanel::HandleIPAddressPanelEvent(platform::EventHandlerCall&,
                                                 platform::Event& event) {
    if (!mContainer || !mContainer->isVisible() ||
        event.eventClass() != platform::kEventClassControl)
        return platform::kEventNotHandled;
    const platform::ControlRef control = event.control();
    // The null test comes first, since an event without a control would otherwise equal a member
    // that is null.
    if (!control || (control != mTwoWayCheckBox && control != mConfigureButton))
        return platform::kEventNotHandled;
    const platform::ControlId id = control->id();
    if (id != kTwoWayCheckBoxId && id != kConfigureButtonId)
        return platform::kEventNotHandled;

    platform::EventKind kind = event.kind();
    int result = platform::kEventNotHandled;
    // This may turn the event into a hit and change the result, so the kind is tested only
    // afterwards and the result is passed on when it is still no hit.
    MSWordWorkaround(*control, kind, result);
    if (kind != platform::kEventControlHit)
        return result;
    if (id == kConfigureButtonId)
        ShowTwoWayCommuncationsDialog();
    else
        handleBiDi();
    // A hit counts as handled even when the dialog was cancelled or two-way stayed off.
    return platform::kEventHandled;
}

void UI_IPAddressPanel::MSWordWorkaround(platform::Control& control, platform::EventKind& kind,
                                         int& result) {
    if (mWindow)
        TrackClickAsHit(*mWindow, control, kind, result);
}

void UI_IPAddressPanel::PostCommand(platform::FourCharCode command) const {
    // The event carries only the command and no address, so receivers have to ask the strip for
    // its new state.
    CustomCarbonEvent event(platform::CommandRecord{0, command}, mWindow,
                            platform::kEventClassCommand, platform::kEventCommandProcess);
    event.send(platform::EventPriority::High);
}

std::string UI_IPAddressPanel::AddressBytes(const platform::StringRef& address) {
    if (!address)
        return {};
    // An address that cannot be written in the application's encoding becomes empty, which the
    // constructor treats as having no address.
    const std::optional<std::string> bytes = address->toBytes(platform::applicationEncoding());
    return bytes.value_or(std::string());
}
