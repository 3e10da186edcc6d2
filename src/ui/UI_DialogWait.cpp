/*
 * Runs a dialog window modally and turns its OK and Cancel commands into a result. CommandHandler
 * receives the commands and asks validateInput about an OK; onOK or onCancel then hides the
 * window, stores the result and quits the loop that waitForUser is running. The handler therefore
 * has to be installed before waitForUser is called. Without a window the methods do nothing or
 * answer a null or an error status.
 */
#include "ui/UI_DialogWait.h"

#include "pde/PDEBundle.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "ui/ControlUtils.h"

UI_DialogWait::UI_DialogWait(platform::WindowRef parent) : mParentWindow(std::move(parent)) {}

UI_DialogWait::~UI_DialogWait() {
    // The handler holds this object as its user data, so it must not stay installed after the
    // object is gone.
    removeEventHandler();
}

namespace {

// A signature has four characters, so the two spaces are part of it and a lookup without them
// would not match.
const platform::ControlId kOKButton = platform::makeControlId("ok  ", 0);
const platform::ControlId kCancelButton = platform::makeControlId("canc", 0);

void enableButton(const platform::WindowRef& window, platform::ControlId id, bool on) {
    if (!window)
        return;
    if (platform::ControlRef button = window->findControl(id))
        button->setEnabled(on);
}

} // namespace

void UI_DialogWait::enableOK(bool on) {
    enableButton(mWindow, kOKButton, on);
}

void UI_DialogWait::enableCancel(bool on) {
    enableButton(mWindow, kCancelButton, on);
}

void UI_DialogWait::onCancel() {
    hide();
    // Stored before the loop is told to quit, so the result is in place when waitForUser returns.
    mResultCommand = kDialogCancel;
    if (mWindow)
        platform::quitModalLoop(*mWindow);
}

void UI_DialogWait::onOK() {
    hide();
    mResultCommand = kDialogOK;
    if (mWindow)
        platform::quitModalLoop(*mWindow);
}

bool UI_DialogWait::IsSheet() const {
    return mWindow && platform::isSheetClass(mWindow->windowClass());
}

void UI_DialogWait::show() {
    if (!mWindow)
        return;
    // A sheet needs a parent it can be shown on; otherwise it is shown on its own.
    if (IsSheet() && mParentWindow && mWindow->showSheet(*mParentWindow) == platform::kToolkitOk)
        return;
    // Reached by a plain window, by a sheet without a parent and by a sheet that showSheet could
    // not show.
    mWindow->select();
    mWindow->show();
}

void UI_DialogWait::hide() {
    if (!mWindow)
        return;
    if (IsSheet())
        mWindow->hideSheet();
    // Also done for a sheet, because show() may have put it up as a window of its own.
    mWindow->hide();
}

int UI_DialogWait::installEventHandler(const platform::WindowRef& window) {
    // A second call keeps the handler already installed, so a command is not handled twice.
    if (mHandler)
        return platform::kToolkitOk;
    if (!window)
        return platform::kToolkitBadParameter;
    return window->installEventHandler(
        &CommandHandler, {{platform::kEventClassCommand, platform::kEventCommandProcess}}, this,
        &mHandler);
}

void UI_DialogWait::removeEventHandler() {
    if (mHandler)
        platform::removeEventHandler(mHandler);
    // Clearing the reference makes a second removal do nothing and lets installEventHandler
    // install again.
    mHandler.reset();
}

int UI_DialogWait::waitForUser() {
    if (!mWindow)
        return platform::kToolkitBadParameter;
    // Does not return until the modal loop ends. The answer is the loop's status; the user's
    // choice is in mResultCommand.
    return platform::runModalLoop(*mWindow);
}

platform::ControlRef UI_DialogWait::getControlByID(platform::FourCharCode signature,
                                                   int32_t id) const {
    return mWindow ? mWindow->findControl(platform::ControlId{signature, id}) : nullptr;
}

int UI_DialogWait::setFontInfo(platform::Control* control, int font, int size, int style) {
    if (control == nullptr)
        return platform::kToolkitBadParameter;
    // Starts from the control's present record, so whatever applyFontFields leaves alone is kept.
    platform::FontRecord record = control->fontRecord();
    applyFontFields(record, font, size, style);
    control->setFontRecord(record);
    return 0;
}

// Each button is looked up on its own, so a dialog with only one of them still gets that one
// titled. The title is set before SizeControl is called.
void UI_DialogWait::setStandardButtonTitles() {
    if (platform::ControlRef ok = getControlByID(kOKButton.signature, kOKButton.id)) {
        SetControlTitle(ok.get(),
                        PDEBundle::CopyLocalizedCFStringFromFile("OK", kDialogsTable).get());
        SizeControl(ok.get(), mWindow.get(), true);
    }
    if (platform::ControlRef cancel = getControlByID(kCancelButton.signature, kCancelButton.id)) {
        SetControlTitle(cancel.get(),
                        PDEBundle::CopyLocalizedCFStringFromFile("Cancel", kDialogsTable).get());
        SizeControl(cancel.get(), mWindow.get(), false);
    }
}

int UI_DialogWait::CommandHandler(platform::EventHandlerCall&, platform::Event& event,
                                  void* userData) {
    auto* dialog = static_cast<UI_DialogWait*>(userData);
    if (dialog == nullptr || event.eventClass() != platform::kEventClassCommand ||
        event.kind() != platform::kEventCommandProcess)
        return platform::kEventNotHandled;
    const std::optional<platform::CommandRecord> command = event.commandRecord();
    if (!command)
        return platform::kEventNotHandled;
    // Cancel closes the dialog without asking validateInput, so wrong input cannot keep the user
    // in it.
    if (command->commandId == kDialogCancel) {
        dialog->onCancel();
        return platform::kEventHandled;
    }
    if (command->commandId == kDialogOK) {
        // The subclass or base check has three outcomes: it can turn an OK into a cancel, accept
        // it, or leave the loop running with no result stored.
        switch (dialog->validateInput()) {
        case kInputCancels:
            dialog->onCancel();
            break;
        case kInputAccepted:
            dialog->onOK();
            break;
        default: // the dialog stays open for the input to be corrected
            break;
        }
        // An OK counts as handled even when the input was refused, so that it does not travel on
        // to other handlers.
        return platform::kEventHandled;
    }
    // Other commands are left to the handlers that come after this one.
    return platform::kEventNotHandled;
}
