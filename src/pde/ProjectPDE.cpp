/*
 * Runs one dialog from construction to destruction. The constructor finds the bundle and opens the
 * interface file; Initialize then builds the option model, the job data over it and the panel over
 * that. Sync either rebuilds these from the tickets or commits the user's values to them, and
 * discards the model when the outcome does not allow keeping it. Open and Close only show and hide
 * the panel. The parts point at each other, so the order of teardown matters.
 */
#include "pde/ProjectPDE.h"

#include "pde/JobTicket.h"
#include "pde/KZOJobTicket.h"
#include "pde/PDEBundle.h"
#include "pde/PDECommit.h"
#include "pde/PDEData.h"
#include "pde/PDEIdentity.h"
#include "pde/PDEPPDSetup.h"
#include "pde/PDEPlugInBundle.h"

#include "PPDX/KZOPPD.h"
#include "storage/PrinterListFile.h"
#include "ui/UI_Panel.h"

#include "platform/foundation/HostStatus.h"
#include "platform/foundation/Settings.h"
#include "platform/printing/HostItems.h"

#include <set>
#include <string>

namespace {

// The summary lines asked for at most; the job data never answers more than none.
constexpr int kSummaryLineLimit = 256;

// The set holds addresses only and owns nothing. As a local static it is created on first use,
// whatever the order of other static objects.
std::set<const void*>& liveSessions() {
    static std::set<const void*> sessions;
    return sessions;
}

} // namespace

ProjectPDE::ProjectPDE() {
    // The address is entered before anything can fail, so IsLive says only that the object exists,
    // not that it was constructed ok.
    liveSessions().insert(this);
    mBundle = GetBundleRef();
    if (!mBundle)
        return;
    PDEBundle::InitBundle(mBundle);
    platform::Settings::setCurrent(platform::Settings::loadForBundle(*mBundle));
    mNibStatus = platform::InterfaceFile::open(*mBundle, kPDENIBFileName, mNib);
    if (mNibStatus != 0)
        return;
    mTitle = PDEBundle::CopyLocalizedCFString(kPDEPanelTitleKey);
    mConstructedOK = true;
}

ProjectPDE::~ProjectPDE() {
    // The panel was made from the interface file's bare pointer, so it has to go before that
    // reference is dropped.
    DestroyDialogState();
    mNib.reset();
    liveSessions().erase(this);
}

bool ProjectPDE::IsLive(const void* object) {
    // Only the address is compared and nothing is read through it, so a pointer to a destroyed
    // dialog can be asked about.
    return object != nullptr && liveSessions().contains(object);
}

void ProjectPDE::DestroyModel() {
    if (!mPPD)
        return;
    // The panel and the job data can outlive the model, as after a failed commit in Sync, so both
    // let go of it before it is freed.
    if (mPanel)
        mPanel->ForgetModel();
    if (mJobData)
        mJobData->SetModel(nullptr);
    mPPD.reset();
}

void ProjectPDE::DestroyDialogState() {
    // The panel goes first because it holds a bare pointer to the job data. The job data goes last
    // so that DestroyModel can still clear its model pointer.
    mPanel.reset();
    DestroyModel();
    mJobData.reset();
}

std::unique_ptr<UI_Panel> ProjectPDE::MakePanel() {
    // The interface file is never changed; the panel takes it unqualified.
    auto* nib = const_cast<platform::InterfaceFile*>(mNib.get());
    // The panel receives bare pointers, so the interface file and the job data must stay alive as
    // long as it does. Drop the panel before replacing mJobData.
    return std::make_unique<UI_Panel>(nib, mParentPane, mJobData.get());
}

int32_t ProjectPDE::Initialize(uint32_t* flags, void* /*reference*/, platform::Control* parentPane,
                               platform::PrintSession* session) {
    PrinterInfoTicket printerInfo(session);
    // This test comes before anything is torn down, so a refused session leaves an earlier dialog
    // state as it was.
    if (session == nullptr || !printerInfo.IsValid())
        return kPDEFailed;

    if (flags != nullptr)
        *flags = 0;
    // Initialize may run again on the same object, so the state of the earlier session is dropped
    // before its session and pane are replaced.
    DestroyDialogState();
    mInitializedOK = false;
    mPrintSession = session;
    mParentPane = parentPane;

    // From here on each failure goes through this function, which removes whatever has been built
    // so far.
    auto fail = [this] {
        mInitializedOK = false;
        DestroyDialogState();
        return kPDEFailed;
    };

    // Without a make and model there is no client identifier to file values under.
    const platform::StringRef makeAndModel = printerInfo.GetPrinterMakeAndModel();
    mClientID = CreateClientIdentifier(makeAndModel.get());
    if (!mClientID)
        return fail();

    platform::Ticket* infoTicket = printerInfo.GetTicket();
    // The item only has to be present: its status is tested and no value is taken from it.
    if (infoTicket == nullptr || infoTicket->getItem(platform::kCompiledPPDItem) != 0)
        return fail();

    const platform::StringRef dataKey = CreatePostscriptDataFileKey();
    if (!dataKey)
        return fail();
    PrintSettingsTicket printSettings(session);
    // The job ticket is given the address of printSettings, which is declared first and therefore
    // destroyed after it.
    KZOJobTicket jobTicket(&printSettings, dataKey);

    platform::UrlRef ppdURL;
    std::string ppdPath;
    if (GetPPDFile(session, ppdURL, ppdPath) != 0)
        return fail();

    const platform::UrlRef contents = CreatePDEContentsURL(GetBundleID());
    if (!contents)
        return fail();
    const PrinterListFile printerList(contents);
    if (!printerList.IsValid())
        return fail();
    // The name is checked before the PPD is parsed. The path serves only this check, as SetupPPD
    // locates the file again.
    if (!KZOPPD::ValidateFileName(ppdPath, printerList.GetAcceptedNames().get()))
        return fail();

    bool restored = false;
    SetupPPD(jobTicket, restored, mClientID);
    // The result is read from mPPD because the member SetupPPD returns true even when no model was
    // made.
    if (!mPPD)
        return fail();

    mJobData = std::make_unique<PDEData>(session, mPPD.get(), this);
    mJobData->SetModel(mPPD.get());
    mJobData->mValuesRestored = restored;
    if (!mJobData->mValid)
        return fail();

    // The saved settings are restored before the panel is made, so the panel is built over job
    // data that already holds them.
    mJobData->RestoreNonPSSettings(printSettings);

    mPanel = MakePanel();
    if (!mPanel->IsBuilt())
        return fail();

    mInitializedOK = true;
    return 0;
}

bool ProjectPDE::SetupPPD(KZOJobTicket& jobTicket, bool& restored,
                          const platform::StringRef& clientIdentifier) {
    restored = false;
    const platform::StringRef bundleID = platform::String::fromUtf8(GetBundleID());
    // The leading :: selects the free function; without it the name would mean this method.
    mPPD = ::SetupPPD(mPrintSession, bundleID.get(), clientIdentifier.get());
    if (mPPD) {
        jobTicket.RestorePPDForAllKeys(mPPD.get(), bundleID, clientIdentifier);
        // A failed restore does not drop the model; it is only reported through restored.
        restored = jobTicket.GetLastStatus() == 0;
    }
    // Initialize and Sync drop the job data before calling, so this matters only when job data is
    // still there and would point at the replaced model.
    if (mJobData)
        mJobData->SetModel(mPPD.get());
    return true;
}

int32_t ProjectPDE::Sync(platform::PrintSession* session, bool reinitialize) {
    const JobTicket sessionTicket(session);
    // An invalid session ticket returns with the model untouched; the failures that follow discard
    // it.
    if (!sessionTicket.IsValid())
        return kPDEFailed;

    // The flag starts false, so a path below that does not set it ends with the model discarded.
    bool keepModel = false;
    int32_t result = 0;
    const platform::StringRef dataKey = CreatePostscriptDataFileKey();
    if (!dataKey) {
        result = platform::kOutOfMemory;
        DestroyModel();
        return result;
    }
    PrintSettingsTicket printSettings(session);
    KZOJobTicket jobTicket(&printSettings, dataKey);
    if (!jobTicket.IsValid()) {
        DestroyModel();
        return kPDEFailed;
    }

    if (reinitialize) {
        // The old state goes before the new one is known to work, so a failed rebuild leaves no
        // panel behind.
        DestroyDialogState();
        if (session != nullptr)
            mPrintSession = session;
        bool restored = false;
        SetupPPD(jobTicket, restored, mClientID);
        if (!mPPD) {
            // The PPD is gone: there is nothing to make job data or a panel for.
            result = platform::kOutOfMemory;
        } else {
            mJobData = std::make_unique<PDEData>(mPrintSession, mPPD.get(), this);
            mJobData->SetModel(mPPD.get());
            mJobData->mReinitialized = true;
            if (!mJobData->mValid) {
                result = platform::kOutOfMemory;
            } else {
                // A status other than 0 does not stop the panel from being made and shown, but it
                // makes the method discard the model at the end.
                result = mJobData->RestoreNonPSSettings(printSettings);
                std::unique_ptr<UI_Panel> panel = MakePanel();
                if (!panel->IsBuilt()) {
                    // A panel that was not built is no panel: Initialize refuses it too.
                    result = platform::kOutOfMemory;
                } else {
                    // The panel is stored only once it is known to be built. It is shown here if
                    // the pane is already visible; otherwise it waits for Open.
                    mPanel = std::move(panel);
                    if (mParentPane != nullptr && mParentPane->isVisible())
                        mPanel->Show();
                }
                keepModel = result == 0;
            }
        }
    } else if (mPPD && mJobData) {
        // The panel's pending edits have to be taken over before CommitJob runs, or the commit
        // would miss them.
        if (mPanel)
            mPanel->CommitUserChanges();
        const CommitResult committed = CommitJob(*mJobData, jobTicket, mClientID);
        result = committed.status;
        // Only a failure in the PostScript output step costs the model. Any other failed step
        // returns its status and keeps the model for another attempt.
        keepModel = committed.failedStep != CommitStep::kPostScriptOutput;
    } else {
        // No model (a failed Initialize or a discarded model): nothing is written.
        return 0;
    }

    if (!keepModel)
        DestroyModel();
    return result;
}

int32_t ProjectPDE::GetSummaryText(platform::MutableArrayRef* titles,
                                   platform::MutableArrayRef* summaries) {
    if (titles == nullptr || summaries == nullptr)
        return platform::kBadParameter;
    platform::MutableArrayRef titleLines = platform::MutableArray::create();
    platform::MutableArrayRef summaryLines = platform::MutableArray::create();
    // The outputs are cleared only after this test, so they keep their old values when an array
    // cannot be made.
    if (!titleLines || !summaryLines)
        return platform::kOutOfMemory;
    *titles = nullptr;
    *summaries = nullptr;
    if (!mJobData)
        return 0;

    bool any = false;
    for (int line = 0; line < kSummaryLineLimit; ++line) {
        platform::StringRef title = platform::String::fromUtf8("");
        platform::StringRef summary = platform::String::fromUtf8("");
        bool valid = true;
        // A false answer ends the list, while valid = false skips just that line. Valid, invalid,
        // valid, then false gives two entries in each array, still matched by index.
        if (!mJobData->GetSummaryLine(title, summary, valid))
            break;
        if (valid) {
            titleLines->append(title);
            summaryLines->append(summary);
            any = true;
        }
    }
    // Without a valid line both outputs stay null instead of becoming empty arrays, so the caller
    // must allow for null with status 0.
    if (any) {
        *titles = std::move(titleLines);
        *summaries = std::move(summaryLines);
    }
    return 0;
}

int32_t ProjectPDE::Open() {
    // A dialog without a panel is not an error here: the answer is still 0.
    if (mPanel)
        mPanel->Show();
    return 0;
}

int32_t ProjectPDE::Close() {
    if (mPanel)
        mPanel->Hide();
    return 0;
}

void ProjectPDE::PaneSize(float* width, float* height) {
    // Either pointer may be null; the other measure is still given.
    if (width != nullptr)
        *width = kPDEPaneWidth;
    if (height != nullptr)
        *height = kPDEPaneHeight;
}
