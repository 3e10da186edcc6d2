// The panel's side of the job-properties hand-off that needs the toolkit: the
// launch with its cursor and blocker window, the 10 ms poll timer, the return
// and the invalid-address alert.

#include "ui/UI_Panel.h"

#include "connect/HostAddress.h"
#include "pde/PDEBundle.h"
#include "pde/PDEData.h"
#include "ui/UI_KZOAlert.h"

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Feedback.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitSettings.h"
#include "platform/toolkit/ToolkitStatus.h"

#include <chrono>
#include <string>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(10);
// Above this minor version the host's dialogs have sheets.
constexpr int kSheetsFromMinorVersion = 5;
constexpr const char* kBidiStrings = "BidiStrings";

// The watch while a launch runs; the arrow again when it ends, unless the
// application opened (the watch then stays until its answer).
struct WatchCursor {
    WatchCursor() { platform::setCursor(platform::Cursor::Watch); }
    ~WatchCursor() {
        if (!keep)
            platform::setCursor(platform::Cursor::Arrow);
    }
    WatchCursor(const WatchCursor&) = delete;
    WatchCursor& operator=(const WatchCursor&) = delete;
    bool keep = false;
};

} // namespace

void UI_Panel::LaunchJobProperties(JP_ACTIONS mode) {
    if (!mHandOff || mPPD == nullptr || mJobData == nullptr || mHandOff->IsOpen())
        return;
    WatchCursor cursor;
    JobPropertiesSettings settings(*mPPD, *mJobData);
    const auto resolves = [](const std::string& address) {
        std::string resolved;
        return ResolveHostToAddrString(address.c_str(), resolved);
    };
    switch (mHandOff->LaunchJobProperties(mode, settings, StripState(), mCustomPageSizeValue.get(),
                                          resolves, [this] { ShowJobPropertiesBlocker(); })) {
    case JobPropertiesHandOff::kLaunchOpened:
        cursor.keep = true;
        SetTimerCheckForJPReturn();
        break;
    case JobPropertiesHandOff::kLaunchInvalidAddress:
        TellInvalidAddress();
        break;
    case JobPropertiesHandOff::kLaunchNotSent:
        // The blocker is up already; without the message no answer will come.
        DisposeJobPropertiesBlocker();
        break;
    case JobPropertiesHandOff::kLaunchNoApplication:
    case JobPropertiesHandOff::kLaunchBusy:
        break;
    }
}

void UI_Panel::SetTimerCheckForJPReturn() {
    gIgnoreButtonEvents = true;
    if (mJPTimer)
        mJPTimer->remove();
    mJPTimer = platform::Timer::install(
        kPollInterval, [this](platform::Timer& timer) { TimerCheckForJPReturn(timer); });
}

void UI_Panel::TimerCheckForJPReturn(platform::Timer& timer) {
    timer.remove();
    if (!mHandOff)
        return;
    const int32_t status = mHandOff->PollStatus();
    if (status == kJPStatusOpen) {
        SetTimerCheckForJPReturn();
        return;
    }
    StopPolling();
    OnJPReturn(status);
}

void UI_Panel::StopPolling() {
    if (mJPTimer)
        mJPTimer->remove();
    mJPTimer.reset();
    gIgnoreButtonEvents = false;
}

void UI_Panel::OnJPReturn(int32_t status) {
    DisposeJobPropertiesBlocker();
    platform::activateApplication();
    if (mOwnerWindow) {
        mOwnerWindow->show();
        mOwnerWindow->select();
    }
    if (!mHandOff) {
        platform::setCursor(platform::Cursor::Arrow);
        return;
    }
    if (mPPD == nullptr || mJobData == nullptr) {
        // The model went while the application was open: nothing to apply to,
        // but the segment is ready for the next launch.
        mHandOff->DiscardReturn();
        platform::setCursor(platform::Cursor::Arrow);
        return;
    }
    JobPropertiesSettings settings(*mPPD, *mJobData);
    switch (mHandOff->TakeReturn(status, settings, StripState())) {
    case JobPropertiesHandOff::kReturnApplied:
        CreateBasicPanel();
        break;
    case JobPropertiesHandOff::kReturnInvalidAddress:
        TellInvalidAddress();
        break;
    case JobPropertiesHandOff::kReturnUnreadable:
    case JobPropertiesHandOff::kReturnCancelled:
        break;
    }
    platform::setCursor(platform::Cursor::Arrow);
}

void UI_Panel::TellInvalidAddress() {
    const platform::StringRef message = PDEBundle::CopyLocalizedCFStringFromFile(
        platform::String::fromUtf8("INVALID_IP_ADDRESS").get(), kBidiStrings);
    const platform::StringRef informative = PDEBundle::CopyLocalizedCFStringFromFile(
        platform::String::fromUtf8("PRESS_OKAY").get(), kBidiStrings);
    UI_KZOAlert::TellUser(message, informative, kAlertUsualOptions, nullptr);
}

void UI_Panel::ShowJobPropertiesBlocker() {
    DisposeJobPropertiesBlocker();
    const bool sheets = platform::systemMinorVersion() >= kSheetsFromMinorVersion;
    if (sheets && mOwnerWindow) {
        platform::WindowRef sheet;
        if (platform::Window::create(platform::WindowClass::Sheet, platform::Rect{}, sheet) ==
                platform::kToolkitOk &&
            sheet->showSheet(*mOwnerWindow) == platform::kToolkitOk) {
            NameJobPropertiesBlocker(*sheet);
            mJobPropertiesBlocker = std::move(sheet);
            return;
        }
        // A dialog that is a sheet itself takes no sheet: the modal form below.
        if (sheet)
            sheet->dispose();
    }
    platform::WindowRef blocker;
    if (platform::Window::create(platform::WindowClass::MovableModal, platform::Rect{}, blocker) !=
        platform::kToolkitOk)
        return;
    NameJobPropertiesBlocker(*blocker);
    blocker->select();
    blocker->show();
    mJobPropertiesBlocker = std::move(blocker);
}

void UI_Panel::NameJobPropertiesBlocker(platform::Window& blocker) const {
    // A screen reader that lands on the blocker says what the dialog waits for:
    // the window the Job Properties button opened.
    platform::setAccessibleRole(blocker, platform::AccessibleRole::Dialog);
    if (mJobPropertiesButton)
        platform::setAccessibleName(blocker, mJobPropertiesButton->title());
}

void UI_Panel::DisposeJobPropertiesBlocker() {
    if (mJobPropertiesBlocker)
        mJobPropertiesBlocker->dispose();
    mJobPropertiesBlocker.reset();
}
