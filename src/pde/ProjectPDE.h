#pragma once

// One dialog's extension: made at prologue, driven by the host through initialise,
// open, close, sync and summary text, destroyed at terminate. It owns the option
// model, the job data and the panel; the job data links the model, and the panel
// shows it. Start here for the plug-in entry: the factory and the host's tables
// are in PDEPlugInFactory.h and PDEDialogExtension.h.
//
// Teardown order: the panel goes before the model (its rows hold the model's
// controls), and whenever the model is discarded while the panel stays, the panel
// is told to forget it first (UI_Panel::ForgetModel) and the job data's link is
// cleared.

#include "platform/foundation/Array.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/String.h"
#include "platform/printing/PrintSession.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/InterfaceFile.h"

#include <cstdint>
#include <memory>

class KZOJobTicket;
class KZOPPD;
class PDEData;
class UI_Panel;

class ProjectPDE {
public:
    // Initialize's and Sync's own failure.
    static constexpr int32_t kPDEFailed = 1;

    // Finds the plug-in's bundle (GetBundleRef), makes it the default of every
    // strings lookup, installs the settings of the usual order with the bundle's
    // Resources/Settings.plist as the last resort, opens its own reference to the
    // interface file "PDEProject" and reads the localized panel title. Constructed
    // ok only when the bundle was found and the file opened.
    ProjectPDE();
    virtual ~ProjectPDE();

    ProjectPDE(const ProjectPDE&) = delete;
    ProjectPDE& operator=(const ProjectPDE&) = delete;

    bool IsConstructedOK() const { return mConstructedOK; }
    bool IsInitializedOK() const { return mInitializedOK; }

    // Builds the client identifier, the model of the printer's PPD with the saved
    // values, the job data and the panel in parentPane. 0, or kPDEFailed: no session
    // or printer-info ticket (nothing changes then), no make and model, no
    // compiled-PPD item, no PPD, no printer list or accepted names, a PPD file
    // name not accepted, job data not valid, a panel not built. A failure leaves
    // no model, job data or panel behind. An earlier dialog state is dropped first.
    int32_t Initialize(uint32_t* flags, void* reference, platform::Control* parentPane,
                       platform::PrintSession* session);

    // A committing sync (reinitialize false) commits the panel's edits and the job
    // (CommitJob): 0 or the status of the first step that failed; without a model
    // 0 with nothing written. A failed PostScript output discards the model (later
    // committing syncs answer 0 until a re-initialising one); a later failure keeps
    // it. A re-initialising sync rebuilds panel, model and job data from the
    // tickets: 0, the status of restoring the settings beyond the options (the model
    // is kept only for 0), or platform::kOutOfMemory when no model, valid job data
    // or built panel could be made. kPDEFailed without a session or when the job
    // ticket cannot be set up (the model is discarded); kOutOfMemory when the
    // PostScript data key cannot be made.
    int32_t Sync(platform::PrintSession* session, bool reinitialize);

    // The job data's summary lines: both out arrays null when there are none (or no
    // job data), else both set (the caller's). 0, platform::kOutOfMemory when an
    // array cannot be made, platform::kBadParameter for a null out.
    int32_t GetSummaryText(platform::MutableArrayRef* titles, platform::MutableArrayRef* summaries);

    // Shows and hides the panel, when there is one. 0.
    int32_t Open();
    int32_t Close();

    // The pane the panel needs: 525 by 200.
    static void PaneSize(float* width, float* height);

    // Builds the model (the caller destroyed any earlier one) and restores the
    // values saved under clientIdentifier into it; restored tells whether they
    // were found. The job data, when there is one, links the new model (or null).
    // Always true.
    bool SetupPPD(KZOJobTicket& jobTicket, bool& restored,
                  const platform::StringRef& clientIdentifier);

    const platform::StringRef& GetTitle() const { return mTitle; }
    const platform::StringRef& GetClientIdentifier() const { return mClientID; }
    int32_t GetNibStatus() const { return mNibStatus; }
    KZOPPD* GetModel() const { return mPPD.get(); }
    PDEData* GetJobData() const { return mJobData.get(); }
    UI_Panel* GetPanel() const { return mPanel.get(); }
    platform::Control* GetParentPane() const { return mParentPane; }

    // Whether object is a ProjectPDE that lives now (for callers that get one back
    // as an opaque context).
    static bool IsLive(const void* object);

private:
    // Tells the panel to forget the model, clears the job data's link, destroys it.
    void DestroyModel();
    // The panel, then the model, then the job data.
    void DestroyDialogState();
    // A new panel over the own nib, the parent pane and the job data.
    std::unique_ptr<UI_Panel> MakePanel();

    std::unique_ptr<KZOPPD> mPPD;
    platform::PrintSession* mPrintSession = nullptr;
    platform::Control* mParentPane = nullptr;
    platform::BundleRef mBundle;
    platform::InterfaceFileRef mNib;
    int32_t mNibStatus = 0;
    bool mConstructedOK = false;
    bool mInitializedOK = false;
    std::unique_ptr<UI_Panel> mPanel;
    platform::StringRef mTitle;
    platform::StringRef mClientID;
    std::unique_ptr<PDEData> mJobData;
};
