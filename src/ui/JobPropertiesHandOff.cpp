#include "ui/JobPropertiesHandOff.h"

#include "ui/SegmentText.h"
#include "ui/SharedMemoryListPairs.h"

#include "pde/PDEData.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/MessagePort.h"

#include <string_view>
#include <thread>

namespace {

using namespace std::chrono_literals;

// How often a launch looks for the port of an application that is starting,
// and how often a poll asks whether an ended application's port is gone.
constexpr auto kPortLookInterval = 50ms;
constexpr auto kPortCheckInterval = 250ms;
// How long the teardown waits for an application that accepted "jpUnload" to
// end, so that it is reaped at once.
constexpr auto kUnloadExitWait = 1000ms;

const char* openMessage(JP_ACTIONS mode) {
    switch (mode) {
    case kJPMainUI:
        return JobPropertiesHandOff::kOpenMainUI;
    case kJPColorUI:
        return JobPropertiesHandOff::kOpenColorUI;
    case kJPMixedMediaUI:
        return JobPropertiesHandOff::kOpenMixedMediaUI;
    }
    return nullptr;
}

// The message text with its terminating NUL.
platform::DataRef messageData(const char* text) {
    return platform::Data::create(std::string_view(text, std::char_traits<char>::length(text) + 1));
}

} // namespace

JobPropertiesHandOff::JobPropertiesHandOff(std::unique_ptr<SharedMemoryList> segment)
    : mSegment(std::move(segment)) {}

std::unique_ptr<JobPropertiesHandOff>
JobPropertiesHandOff::Start(JobPropertiesSettings& settings, const std::string& ppdPath,
                            bool entryEnabled, const AddressStripState& strip,
                            const platform::String* customPageSize, int* error) {
    auto segment = SharedMemoryList::Create(error);
    if (!segment)
        return nullptr;
    std::unique_ptr<JobPropertiesHandOff> handOff(new JobPropertiesHandOff(std::move(segment)));
    // A path that does not fit is not written cut: a cut path names another file.
    if (ppdPath.size() < SharedMemoryList::kPPDPath.width)
        handOff->mPPDPath = ppdPath;
    handOff->mSegment->WriteText(SharedMemoryList::kPPDPath, handOff->mPPDPath);
    // The entry's switch decides here; the address is not resolved until a launch.
    handOff->WriteAddress(entryEnabled, strip.address);

    settings.GetWatermarks(*handOff->mSegment);
    if (auto list = settings.GetDefaultSettings(*handOff->mSegment, strip, customPageSize)) {
        Create_SharedMemoryList_From_SDMList(*handOff->mSegment, *list);
        FreeSDMList(std::move(list));
    }
    handOff->LoadHelperModule();
    return handOff;
}

JobPropertiesHandOff::~JobPropertiesHandOff() {
    Unload();
    // The segment goes with mSegment, its overflow segments with it.
}

std::string JobPropertiesHandOff::PortName() const {
    return std::to_string(mSegment->Id());
}

int32_t JobPropertiesHandOff::LoadHelperModule() {
    const int32_t status = mLauncher.LoadHelperModule(mSegment->Id());
    if (status == 0)
        mSegment->TrustCreator(mLauncher.ApplicationPid());
    return status;
}

bool JobPropertiesHandOff::WriteAddress(bool enabled, const std::string& address) {
    // A cut address names another host: one that does not fit whole is refused.
    auto text = enabled ? Utf8ToSegmentText(address) : std::nullopt;
    if (!text || text->size() >= SharedMemoryList::kPrinterAddress.width) {
        mSegment->WriteText(SharedMemoryList::kAddressEnabled, "0");
        return false;
    }
    mSegment->WriteText(SharedMemoryList::kAddressEnabled, "1");
    mSegment->WriteText(SharedMemoryList::kPrinterAddress, *text);
    return true;
}

JobPropertiesHandOff::LaunchResult JobPropertiesHandOff::LaunchJobProperties(
    JP_ACTIONS mode, JobPropertiesSettings& settings, const AddressStripState& strip,
    const platform::String* customPageSize, const std::function<bool(const std::string&)>& resolves,
    const std::function<void()>& beforeSend) {
    if (mOpen)
        return kLaunchBusy;
    const char* message = openMessage(mode);
    if (message == nullptr)
        return kLaunchNotSent;

    std::unique_ptr<SDMKeyValueList> list =
        settings.GetDefaultSettings(*mSegment, strip, customPageSize);
    settings.GetWatermarks(*mSegment);
    mSegment->WriteOpenStatus(mAddressChangedPending);
    mSegment->WriteText(SharedMemoryList::kPPDPath, mPPDPath);
    if (strip.twoWay) {
        const bool resolved = resolves ? resolves(strip.address) : !strip.address.empty();
        if (!resolved || !WriteAddress(true, strip.address)) {
            mSegment->RestoreStatus();
            return kLaunchInvalidAddress;
        }
    } else {
        WriteAddress(false, strip.address);
    }
    Create_SharedMemoryList_From_SDMList(*mSegment, *list);
    FreeSDMList(std::move(list));

    auto port = platform::RemoteMessagePort::lookup(PortName());
    if (!port) {
        // One that is still starting only needs the time to make its port. The
        // wait ends early when the application could not start or has ended.
        if (!mLauncher.ApplicationRunning())
            LoadHelperModule();
        const auto deadline = std::chrono::steady_clock::now() + kStartWait;
        while (!port && std::chrono::steady_clock::now() < deadline &&
               mLauncher.ApplicationRunning()) {
            std::this_thread::sleep_for(kPortLookInterval);
            port = platform::RemoteMessagePort::lookup(PortName());
        }
        if (!port) {
            mSegment->RestoreStatus();
            return kLaunchNoApplication;
        }
    }

    if (beforeSend)
        beforeSend();
    if (port->sendRequest(kMessageId, *messageData(message), kOpenSendTimeout, {}, nullptr) !=
        platform::MessagePortStatus::success) {
        mSegment->RestoreStatus();
        return kLaunchNotSent;
    }
    mOpen = true;
    mAddressChangedPending = false;
    mLastPortCheck = std::chrono::steady_clock::now();
    return kLaunchOpened;
}

int32_t JobPropertiesHandOff::PollStatus() {
    const int32_t status = mSegment->ReadStatus();
    if (status != kJPStatusOpen || !mOpen)
        return status;
    // An application that ended without a final status would leave the dialog
    // blocked for good. Its process having ended is not enough (a program may
    // hand over to another and exit), so its port must be gone too.
    const auto now = std::chrono::steady_clock::now();
    if (now - mLastPortCheck < kPortCheckInterval || mLauncher.ApplicationRunning())
        return status;
    mLastPortCheck = now;
    if (platform::RemoteMessagePort::lookup(PortName()))
        return status;
    return kJPStatusApplicationEnded;
}

JobPropertiesHandOff::ReturnResult
JobPropertiesHandOff::TakeReturn(int32_t status, JobPropertiesSettings& settings,
                                 const AddressStripState& strip) {
    EndOpen(status == kJPStatusApplicationEnded);
    if (status == kJPStatusInvalidAddress)
        return kReturnInvalidAddress;
    if (status != kJPStatusAccepted)
        return kReturnCancelled;
    settings.UpdateWatermarks(*mSegment);
    settings.JobData().SaveWatermarksToPreferences();
    auto list = Create_SDMList_From_SharedMemoryList(*mSegment);
    if (!list)
        return kReturnUnreadable;
    settings.SetUpdatedSettings(*list, strip);
    FreeSDMList(std::move(list));
    return kReturnApplied;
}

void JobPropertiesHandOff::DiscardReturn() {
    if (mOpen)
        EndOpen(mSegment->ReadStatus() == kJPStatusOpen);
}

void JobPropertiesHandOff::EndOpen(bool unanswered) {
    mOpen = false;
    mSegment->MarkClosed();
    if (unanswered)
        mSegment->RestoreStatus(); // no "-1" left for the next launch
    if (mAddressChangedPending)
        mSegment->WriteText(SharedMemoryList::kAddressChanged, "1");
}

void JobPropertiesHandOff::MarkAddressChanged() {
    mAddressChangedPending = true;
    if (!mOpen)
        mSegment->WriteText(SharedMemoryList::kAddressChanged, "1");
}

void JobPropertiesHandOff::Unload() {
    const auto unload = messageData(kUnload);
    auto port = platform::RemoteMessagePort::lookup(PortName());
    // No port and no process of ours: nobody to tell.
    if (!port && !mLauncher.ApplicationRunning())
        return;
    auto send = [&] {
        platform::DataRef reply;
        return port && port->sendRequest(kMessageId, *unload, kUnloadTimeout, kUnloadTimeout,
                                         &reply) == platform::MessagePortStatus::success;
    };
    bool sent = send();
    if (!sent) {
        // Once more after 2 s; an application still starting is sent to as soon
        // as its port is there.
        const auto deadline = std::chrono::steady_clock::now() + kStartWait;
        const bool starting = !port;
        do {
            std::this_thread::sleep_for(starting ? kPortLookInterval : kStartWait);
            port = platform::RemoteMessagePort::lookup(PortName());
        } while (starting && !port && std::chrono::steady_clock::now() < deadline &&
                 mLauncher.ApplicationRunning());
        sent = send();
    }
    if (sent)
        mLauncher.WaitForApplicationExit(kUnloadExitWait);
}
