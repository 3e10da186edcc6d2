#pragma once

// PLACEHOLDER for the basic panel: it stands in for the real UI_Panel, which
// replaces this file pair with the shortcut rows, the address strip and the
// job-properties hand-off, keeping this interface. It builds one empty user pane
// ({'UseR', 1000}) over the parent pane, embedded in it, and reports itself built,
// so that the session, the host window and scripted runs work end to end. Like
// the real panel's start of the job-properties hand-off it reads the printer's
// watermarks into the job data (PDEData::GetWatermarksFromPreferences).
//
// Like the real panel's rows it keeps a plain pointer to the model its job data
// links at construction (and at ResetUI), and reaches it in Show, Hide,
// CommitUserChanges and its destructor; ForgetModel drops it. So a session that
// destroys the model first, or keeps the panel past a discarded model without
// ForgetModel, reaches freed memory here just as it would with the real panel.

#include "platform/foundation/String.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/InterfaceFile.h"

#include <cstdint>

class KZOPPD;
class PDEData;

class UI_Panel {
public:
    // The pane's id in the host's window.
    static constexpr const char* kPaneSignature = "UseR";
    static constexpr int kPaneNumber = 1000;

    // Builds the pane in parentPane's window over parentPane (not owned). Not built
    // when any argument is null or parentPane's window is gone.
    UI_Panel(platform::InterfaceFile* nib, platform::Control* parentPane, PDEData* jobData);
    virtual ~UI_Panel();

    UI_Panel(const UI_Panel&) = delete;
    UI_Panel& operator=(const UI_Panel&) = delete;

    bool IsBuilt() const { return mBuilt; }

    // Shows the pane (only while the panel has a model: without one it shows no
    // rows), hides it.
    void Show();
    void Hide();
    // Puts pending edits into the model; the placeholder has none.
    void CommitUserChanges();

    // Always 0 in the placeholder.
    int32_t SyncUI();
    int32_t ValidateUISettings(platform::StringRef text);
    // Takes jobData (and the model it links) as the panel's from now on: 0.
    int32_t ResetUI(PDEData* jobData);

    // Called before the model the panel shows is destroyed: the panel drops every
    // reference into it and shows no rows.
    void ForgetModel();

    // The pane, for the host and tests; null when not built.
    const platform::ControlRef& Pane() const { return mPane; }

private:
    // What the rows do whenever they draw or commit: read the model.
    void ReachModel() const;

    PDEData* mJobData = nullptr;
    KZOPPD* mModel = nullptr;
    platform::ControlRef mPane;
    bool mBuilt = false;
};
