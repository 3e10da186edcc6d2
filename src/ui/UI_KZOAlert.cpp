/*
 * Builds a message window from an interface file, runs it modally and hands back the command that
 * ended it. TellUser drives the whole life on a stack object: the constructor calls Build, then
 * show() and waitForUser() of the base class run the dialog, and the destructor disposes of the
 * window. Build stops at the first failing step and leaves mReady false, so nothing is shown.
 */
#include "ui/UI_KZOAlert.h"

#include "pde/PDEBundle.h"
#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/FontRecord.h"
#include "platform/toolkit/TextMetrics.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "ui/ControlUtils.h"

#include <string>

namespace {

constexpr std::string_view kAlertInterfaceFile = "AlertUI";
constexpr platform::FourCharCode kAlertTextSignature = platform::fourCharCode("alrt");
constexpr int32_t kMessageText = 1;
constexpr int32_t kInformativeText = 2;

// Puts text into the static text, in the small system font first when small.
void SetAlertText(platform::Control* control, const platform::StringRef& text, bool small) {
    // Without a text the control keeps what the interface file gave it; the one-line windows rely
    // on this for the informative text.
    if (control == nullptr || !text)
        return;
    if (small)
        UI_DialogWait::setFontInfo(control, platform::kSystemFontNumber,
                                   platform::kSmallSystemFontSize, platform::kFontStylePlain);
    SetControlTitle(control, text.get());
}

} // namespace

UI_KZOAlert::UI_KZOAlert(platform::StringRef message, platform::StringRef informative,
                         uint32_t options, platform::WindowRef parent,
                         const platform::StringRef& okTitle, const platform::StringRef& cancelTitle)
    : UI_DialogWait(std::move(parent)), mInformativeText(std::move(informative)),
      mMessage(std::move(message)), mOptions(options) {
    // Build reads the members and the base's parent window, so it runs in the body, once all of
    // them are set.
    if (mMessage)
        mReady = Build(okTitle, cancelTitle);
}

UI_KZOAlert::~UI_KZOAlert() {
    // The handler's user data is this object, so it goes while the window still exists. The window
    // may also be left from a Build that failed after making it.
    removeEventHandler();
    mNib.reset();
    if (mWindow)
        mWindow->dispose();
}

bool UI_KZOAlert::Build(const platform::StringRef& okTitle,
                        const platform::StringRef& cancelTitle) {
    const platform::BundleRef& bundle = PDEBundle::GetBundle();
    if (!PDEBundle::IsInitialized() || !bundle)
        return false;
    if (platform::InterfaceFile::open(*bundle, kAlertInterfaceFile, mNib) != platform::kToolkitOk)
        return false;
    // A sheet is not put on another sheet. With an ordinary parent and an informative text the
    // name becomes "Two Line Sheet"; with a sheet as parent it stays "Two Line".
    const bool sheet = mParentWindow && !platform::isSheetClass(mParentWindow->windowClass());
    std::string name = mInformativeText ? "Two Line" : "One Line";
    if (sheet)
        name += " Sheet";
    if (mNib->makeWindow(name, mWindow) != platform::kToolkitOk || !mWindow)
        return false;
    // Without the handler no button could end the modal loop, so this failure counts as a failed
    // build.
    if (installEventHandler(mWindow) != platform::kToolkitOk)
        return false;

    platform::ControlRef ok = getControlByID(platform::fourCharCode("ok  "), 0);
    platform::ControlRef cancel = getControlByID(platform::fourCharCode("canc"), 0);
    // Either standard bit wins over Yes/No: options 0x6 give "OK" and "Cancel". With none of the
    // three bits the titles of the interface file stay.
    if ((mOptions & (kAlertStandardTitlesCancelHidden | kAlertStandardTitles)) != 0) {
        setStandardButtonTitles();
        if ((mOptions & kAlertStandardTitlesCancelHidden) != 0 && cancel)
            cancel->setVisible(false);
    } else if ((mOptions & kAlertYesNoTitles) != 0) {
        SetControlTitle(ok.get(),
                        PDEBundle::CopyLocalizedCFStringFromFile("Yes", kDialogsTable).get());
        SetControlTitle(cancel.get(),
                        PDEBundle::CopyLocalizedCFStringFromFile("No", kDialogsTable).get());
    }
    // Applied after the option titles so that the caller's own titles win.
    if (okTitle)
        SetControlTitle(ok.get(), okTitle.get());
    if (cancelTitle)
        SetControlTitle(cancel.get(), cancelTitle.get());

    SetAlertText(getControlByID(kAlertTextSignature, kMessageText).get(), mMessage,
                 (mOptions & kAlertSmallMessage) != 0);
    SetAlertText(getControlByID(kAlertTextSignature, kInformativeText).get(), mInformativeText,
                 (mOptions & kAlertSmallInformative) != 0);
    // The window has no title: a screen reader announces it as an alert named by
    // its message.
    platform::setAccessibleName(*mWindow, mMessage);
    platform::setAccessibleRole(*mWindow, platform::AccessibleRole::Alert);
    return true;
}

platform::FourCharCode UI_KZOAlert::TellUser(platform::StringRef message,
                                             platform::StringRef informative, uint32_t options,
                                             platform::WindowRef parent,
                                             platform::StringRef okTitle,
                                             platform::StringRef cancelTitle) {
    UI_KZOAlert alert(std::move(message), std::move(informative), options, std::move(parent),
                      okTitle, cancelTitle);
    // Returns before show(), as there may be no window. The answer 'canc' differs from 'not!', so
    // a caller can tell an alert that never appeared from one the user cancelled.
    if (!alert.IsReady())
        return kAlertNotShown;
    alert.show();
    alert.waitForUser();
    return alert.ResultCommand();
}
