#pragma once

// The panel's side of the job-properties hand-off, apart from its windows: the
// segment, the application's process and port, and the steps of a launch, a
// return and the teardown. The panel owns one per dialog and adds what needs
// the toolkit: the cursor, the blocker window, the 10 ms poll timer and the
// alert ("INVALID_IP_ADDRESS", "PRESS_OKAY" from "BidiStrings").
//
// Use, from the panel:
//   construction, after the PPD copy (null: the panel is not built):
//     mHandOff = JobPropertiesHandOff::Start(settings, ppdCopyPath, entryEnabled,
//                                            strip, customPageSize);
//   the Job Properties button (ignored while IsOpen()):
//     switch (mHandOff->LaunchJobProperties(kJPMainUI, settings, strip, customPageSize,
//                                           resolves, showBlocker)) {
//     case kLaunchOpened: SetTimerCheckForJPReturn(); break;
//     case kLaunchInvalidAddress: the alert; break;
//     case kLaunchNotSent: dispose the blocker; break;
//     default: break;   // no application, or busy: nothing to tell
//     }
//   the timer, every 10 ms:
//     status = mHandOff->PollStatus(); kJPStatusOpen: re-arm, else OnJPReturn
//   OnJPReturn: dispose the blocker, then
//     TakeReturn(status, settings, strip): kReturnApplied: CreateBasicPanel;
//     kReturnInvalidAddress: the alert
//   'IPcb' / 'IPcm': mHandOff->MarkAddressChanged();
//   destruction: remove the timer first, SaveWatermarksToPreferences, then
//     destroy the hand-off (it tells the application to unload and removes the
//     segments).

#include "ui/JobPropertiesLauncher.h"
#include "ui/JobPropertiesSettings.h"
#include "ui/SharedMemoryList.h"

#include "platform/foundation/String.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// Which user interface of the application a launch opens.
enum JP_ACTIONS : int32_t {
    kJPMainUI = 1,
    kJPColorUI = 2,
    kJPMixedMediaUI = 3,
};

// The status PollStatus answers when the application ended without writing
// one: like any status but 0 and 4096, a cancel.
constexpr int32_t kJPStatusApplicationEnded = -2;

class JobPropertiesHandOff {
public:
    // The messages of the application's port (sent with their NUL).
    static constexpr const char* kOpenMainUI = "jpOpenMainUI";
    static constexpr const char* kOpenColorUI = "jpOpenTintoraUI";
    static constexpr const char* kOpenMixedMediaUI = "jpOpenMixedMediaUI";
    static constexpr const char* kUnload = "jpUnload";
    static constexpr int32_t kMessageId = 0;

    static constexpr std::chrono::milliseconds kOpenSendTimeout{10000};
    static constexpr std::chrono::milliseconds kUnloadTimeout{5000};
    // How long a launch looks for the port of an application it (re)started, and
    // the pause before "jpUnload" is sent once more.
    static constexpr std::chrono::milliseconds kStartWait{2000};

    // The session start: makes the segment (status "0", address changed "0"),
    // writes the PPD path (ppdPath, the panel's copy of the PPD), the address
    // (when the printer's entry has two-way communication enabled), the
    // watermarks and the pair list, and starts the application. Null, with the
    // errno in *error, when the segment cannot be made: the panel is not built.
    static std::unique_ptr<JobPropertiesHandOff>
    Start(JobPropertiesSettings& settings, const std::string& ppdPath, bool entryEnabled,
          const AddressStripState& strip, const platform::String* customPageSize,
          int* error = nullptr);

    // Tells the application to unload (reply waited for up to 5 s without
    // running the main loop, once more after 2 s when that fails) and removes the
    // segment and the overflow segments of ours.
    ~JobPropertiesHandOff();

    JobPropertiesHandOff(const JobPropertiesHandOff&) = delete;
    JobPropertiesHandOff& operator=(const JobPropertiesHandOff&) = delete;

    enum LaunchResult {
        // The open message went out: block the dialog and poll.
        kLaunchOpened,
        // Two-way is on and the strip's address does not resolve (or does not fit
        // its field): show the alert. Nothing was sent.
        kLaunchInvalidAddress,
        // No application's port, even after a start and 2 s: given up silently.
        kLaunchNoApplication,
        // The open message could not be sent: the dialog must not stay blocked.
        kLaunchNotSent,
        // The application is open already.
        kLaunchBusy,
    };

    // A launch: builds the pair list and the watermarks anew, marks the status
    // open, writes the PPD path and the address, writes the list, finds the
    // application's port (starting the application again only when the one
    // started before has ended, then looking for its port for up to 2 s), calls
    // beforeSend (the panel shows its blocker there) and sends the open message
    // of mode without waiting for a reply. resolves tells whether an address
    // resolves (the strip's ResolveHostToAddrString); without it, any address
    // that is not empty does. A launch that does not open puts the status and
    // address-changed fields back as they were.
    LaunchResult LaunchJobProperties(JP_ACTIONS mode, JobPropertiesSettings& settings,
                                     const AddressStripState& strip,
                                     const platform::String* customPageSize,
                                     const std::function<bool(const std::string&)>& resolves = {},
                                     const std::function<void()>& beforeSend = {});

    // True from a launch that opened until its return is taken.
    bool IsOpen() const { return mOpen; }

    // One poll: kJPStatusOpen while the application is open, else its final
    // status; kJPStatusApplicationEnded when the application the hand-off
    // started has ended and its port is gone without a final status.
    int32_t PollStatus();

    enum ReturnResult {
        // Watermarks and pairs were applied: the panel rebuilds its rows.
        kReturnApplied,
        // Status 4096: show the alert; nothing was applied.
        kReturnInvalidAddress,
        // Any other status: nothing was applied.
        kReturnCancelled,
        // Status 0, but the pairs could not be read (the overflow segment); the
        // watermarks were applied.
        kReturnUnreadable,
    };

    // Ends the open state and applies the return of status: for 0, the
    // watermarks (saved to the printer's preferences) and the pairs.
    ReturnResult TakeReturn(int32_t status, JobPropertiesSettings& settings,
                            const AddressStripState& strip);

    // Ends the open state without applying anything (the model the return
    // would go to is gone); the segment is ready for the next launch.
    void DiscardReturn();

    // The user changed the printer address or its two-way switch: the
    // application learns it at the next launch (while it is open, the flag waits
    // for that launch, so that the open status stays intact).
    void MarkAddressChanged();

    SharedMemoryList& Segment() { return *mSegment; }
    JobPropertiesLauncher& Launcher() { return mLauncher; }

private:
    explicit JobPropertiesHandOff(std::unique_ptr<SharedMemoryList> segment);

    std::string PortName() const;
    int32_t LoadHelperModule();
    // Ends the open state; unanswered restores the status the launch replaced
    // (the application ended without writing one).
    void EndOpen(bool unanswered);
    // Address enabled "1" and the address, when enabled and the address fits
    // its field whole; else address enabled "0" (and false when enabled).
    bool WriteAddress(bool enabled, const std::string& address);
    void Unload();

    std::unique_ptr<SharedMemoryList> mSegment;
    JobPropertiesLauncher mLauncher;
    std::string mPPDPath;
    bool mOpen = false;
    bool mAddressChangedPending = false;
    std::chrono::steady_clock::time_point mLastPortCheck;
};
