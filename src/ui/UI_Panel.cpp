#include "ui/UI_Panel.h"

#include "pde/PDEData.h"

#include "PPDX/KZOPPD.h"

#include "platform/toolkit/Window.h"

UI_Panel::UI_Panel(platform::InterfaceFile* nib, platform::Control* parentPane, PDEData* jobData)
    : mJobData(jobData), mModel(jobData != nullptr ? jobData->GetModel() : nullptr) {
    if (nib == nullptr || parentPane == nullptr || jobData == nullptr)
        return;
    const platform::WindowRef window = parentPane->owner();
    if (!window)
        return;
    mPane = platform::Control::createUserPane(*window, parentPane->bounds());
    if (!mPane || mPane->embedInto(*parentPane) != 0) {
        if (mPane)
            mPane->dispose();
        mPane.reset();
        return;
    }
    mPane->setId(platform::makeControlId(kPaneSignature, kPaneNumber));
    // The real panel's start of the job-properties hand-off reads the printer's
    // watermarks into the job data; the job's output relies on that.
    jobData->GetWatermarksFromPreferences();
    mPane->setVisible(mModel != nullptr);
    mBuilt = true;
}

UI_Panel::~UI_Panel() {
    ReachModel();
    if (mPane)
        mPane->dispose();
}

void UI_Panel::ReachModel() const {
    if (mModel != nullptr && mModel->GetControls() != nullptr)
        (void)mModel->GetControls()->ControlCount();
}

void UI_Panel::Show() {
    ReachModel();
    if (mPane)
        mPane->setVisible(mModel != nullptr);
}

void UI_Panel::Hide() {
    ReachModel();
    if (mPane)
        mPane->setVisible(false);
}

void UI_Panel::CommitUserChanges() {
    ReachModel();
}

int32_t UI_Panel::SyncUI() {
    return 0;
}

int32_t UI_Panel::ValidateUISettings(platform::StringRef /*text*/) {
    return 0;
}

int32_t UI_Panel::ResetUI(PDEData* jobData) {
    mJobData = jobData;
    mModel = jobData != nullptr ? jobData->GetModel() : nullptr;
    return 0;
}

void UI_Panel::ForgetModel() {
    mModel = nullptr;
    if (mPane)
        mPane->setVisible(false);
}
