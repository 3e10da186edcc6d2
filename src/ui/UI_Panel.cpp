// The panel's life: construction, the host's calls, forgetting the model and
// destruction, and the process-wide state.

#include "ui/UI_Panel.h"

#include "PPDX/KZOPPD.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEData.h"
#include "storage/DialogFolder.h"
#include "ui/PPDTree.h"
#include "ui/UI_CheckBoxControl.h"
#include "ui/UI_PopupControl.h"

#include "platform/toolkit/ToolkitStatus.h"

#include <filesystem>

UI_Panel* gUiPanel = nullptr;
bool gIgnoreButtonEvents = false;

const std::vector<platform::EventType>& UI_Panel::HandledEvents() {
    static const std::vector<platform::EventType> events = {
        {platform::kEventClassCommand, platform::kEventCommandProcess},
        {platform::kEventClassControl, platform::kEventControlClick},
        {platform::kEventClassControl, platform::kEventControlHit},
    };
    return events;
}

UI_Panel::UI_Panel(platform::InterfaceFile* nib, platform::Control* parentPane, PDEData* jobData)
    : UI_DialogWait(nullptr), mJobData(jobData), mParentPane(parentPane), mNib(nib) {
    if (mJobData == nullptr || mParentPane == nullptr)
        return;
    mOwnerWindow = mParentPane->owner();
    if (!mOwnerWindow)
        return;
    mPrinterName = mJobData->GetPrinterName();
    if (!mPrinterName || mPrinterName->empty())
        return;

    BuildUI(nib);

    mPPD = mJobData->GetModel();
    PopulatePPDTreeStructure();
    DeleteRows();

    mMatchedPaperName = CopyPaperName();
    if (!mJobData->mReinitialized && !mJobData->mValuesRestored && mPPD != nullptr)
        MatchDialogPaper();

    CreateBasicPanel();

    mJobData->GetWatermarkList().Clear();

    gUiPanel = this;
    sEventPanel = this;

    CopyPPD();

    // The session start of the job-properties hand-off: the segment, filled
    // (with the printer's watermarks read into the job data) and the application
    // started. Without a segment there is no panel.
    if (mPPD != nullptr) {
        bool entryEnabled = false;
        mJobData->ResetCalvexPrinterList();
        mJobData->GetCalvexPrinterAddress(mPrinterName, &entryEnabled);
        JobPropertiesSettings settings(*mPPD, *mJobData);
        int error = 0;
        mHandOff = JobPropertiesHandOff::Start(settings, mPPDCopyPath, entryEnabled, StripState(),
                                               mCustomPageSizeValue.get(), &error);
        if (!mHandOff) {
            mJobData->mValid = false;
            return;
        }
    } else {
        mJobData->GetWatermarksFromPreferences();
    }

    mJobData->SetJPCopies(-1);
    mJobData->SetCopies(mJobData->GetNumCopiesFromOS());

    EnableControls(mPPD != nullptr);
    mBuilt = true;
}

UI_Panel::~UI_Panel() {
    // Nothing may reach the panel while it goes: the poll timer first, then the
    // handlers; the unload below waits without running the loop.
    const bool wasOpen = mHandOff && mHandOff->IsOpen();
    if (mJPTimer)
        mJPTimer->remove();
    mJPTimer.reset();
    if (wasOpen)
        gIgnoreButtonEvents = false;
    if (sEventPanel == this)
        sEventPanel = nullptr;
    if (gUiPanel == this)
        gUiPanel = nullptr;
    RemoveHandlers();
    ReleaseCustomizeWindow();
    DisposeJobPropertiesBlocker();
    if (mHandOff && mJobData != nullptr) {
        // The list is read again first: the write carries what other dialogs
        // saved since this one read it (every change of its own is saved already).
        mJobData->ResetCalvexPrinterList();
        mJobData->SaveWatermarksToPreferences();
    }
    mHandOff.reset();
    mAddressPanel.reset();
    DeleteRows();
    if (mBody)
        mBody->dispose();
}

void UI_Panel::Show() {
    // Without a model there is nothing to show.
    if (mBody)
        mBody->setVisible(mPPD != nullptr);

    if (!mWindowHandler && mOwnerWindow) {
        // The window's registration leaves the events of the controls registered
        // below to their own registration, so each event is handled once.
        mLastStatus = mOwnerWindow->installEventHandler(
            [](platform::EventHandlerCall& call, platform::Event& event, void* userData) {
                auto* panel = static_cast<UI_Panel*>(userData);
                if (panel != nullptr && panel == sEventPanel &&
                    event.eventClass() == platform::kEventClassControl) {
                    const platform::ControlRef control = event.control();
                    if (control && panel->IsRegisteredControl(*control))
                        return platform::kEventNotHandled;
                }
                return EventHandler(call, event, userData);
            },
            HandledEvents(), this, &mWindowHandler);
        for (const platform::ControlRef& control :
             {mJobPropertiesButton, mCustomizeButton, mDefaultsButton, StripCheckBox(),
              mScrollControl}) {
            if (!control)
                continue;
            platform::EventHandlerRef registration;
            mLastStatus =
                control->installEventHandler(&EventHandler, HandledEvents(), this, &registration);
            if (registration)
                mControlHandlers.push_back(std::move(registration));
        }
    }

    ApplySmallScreenLayout();
    if (mJobData == nullptr)
        return;

    bool enabled = false;
    mJobData->ResetCalvexPrinterList();
    // The strip knows the printer's address also when the list has none (the
    // host of its device URI).
    mPrinterAddress = mAddressPanel ? mAddressPanel->GetCalvexPrinterAddress(mPrinterName, &enabled)
                                    : mJobData->GetCalvexPrinterAddress(mPrinterName, &enabled);
    if (mAddressPanel) {
        // The entry is stored with the switch it has (the strip's box is still
        // off here: storing the strip's flag would turn two-way off for good when
        // the dialog ends before the check box's report arrives).
        mJobData->SetCalvexPrinterAddress(nullptr, mPrinterAddress, enabled);
        if (enabled && !mAddressPanel->GetBidiMode())
            mAddressPanel->setCheckBoxState(true);
    }

    mJobData->SetCopies(mJobData->GetNumCopiesFromOS());
}

void UI_Panel::Hide() {
    RemoveHandlers();
    ReleaseCustomizeWindow();
    if (mBody)
        mBody->setVisible(false);
}

void UI_Panel::CommitUserChanges() {
    // The one edit not in the model yet: a paper the user chose in the host's
    // dialog after the panel matched it.
    if (mPPD == nullptr || mJobData == nullptr)
        return;
    const platform::StringRef paper = CopyPaperName();
    if (!paper || (mMatchedPaperName && paper->compare(*mMatchedPaperName, true) == 0))
        return;
    MatchDialogPaper();
    mMatchedPaperName = paper;
}

int32_t UI_Panel::SyncUI() {
    return 0;
}

int32_t UI_Panel::ValidateUISettings(platform::StringRef) {
    return 0;
}

int32_t UI_Panel::ResetUI(PDEData* jobData) {
    mJobData = jobData;
    KZOPPD* model = jobData != nullptr ? jobData->GetModel() : nullptr;
    if (model == mPPD)
        return 0;
    ReleaseCustomizeWindow();
    DeleteRows();
    mPPD = model;
    mFirstPageSizeRenamed = false; // an item of the model before
    mControlOffset = 0;
    if (mPPD != nullptr) {
        PopulatePPDTreeStructure();
        CreateBasicPanel();
    } else {
        Tree.Clear();
        CreateBasicPanel();
    }
    EnableControls(mPPD != nullptr);
    if (mBody && mPPD == nullptr)
        mBody->setVisible(false);
    return 0;
}

void UI_Panel::ForgetModel() {
    ReleaseCustomizeWindow();
    DeleteRows();
    Tree.Clear();
    mPPD = nullptr;
    mFirstPageSizeRenamed = false;
    if (mScrollControl)
        mScrollControl->setVisible(false);
    EnableControls(false);
    if (mBody)
        mBody->setVisible(false);
}

void UI_Panel::SetJobPropertiesOpener(std::function<void(JP_ACTIONS)> opener) {
    mJobPropertiesOpener = std::move(opener);
}

void UI_Panel::OpenJobProperties(JP_ACTIONS mode) {
    if (gIgnoreButtonEvents || mPPD == nullptr)
        return;
    if (mJobPropertiesOpener)
        mJobPropertiesOpener(mode);
    else
        LaunchJobProperties(mode);
}

AddressStripState UI_Panel::StripState() const {
    AddressStripState state;
    if (mAddressPanel && mAddressPanel->IsConstructed()) {
        state.twoWay = mAddressPanel->GetBidiMode();
        state.address = mAddressPanel->GetIPAddress();
    }
    return state;
}

UI_PopupControl* UI_Panel::PopupRow(int32_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < kWidgetSlots ? mPopupControls[row].get()
                                                                    : nullptr;
}

UI_CheckBoxControl* UI_Panel::CheckBoxRow(int32_t row) const {
    return row >= 0 && static_cast<std::size_t>(row) < kWidgetSlots ? mCheckBoxControls[row].get()
                                                                    : nullptr;
}

void UI_Panel::RemoveHandlers() {
    if (mWindowHandler)
        platform::removeEventHandler(mWindowHandler);
    mWindowHandler.reset();
    for (const platform::EventHandlerRef& registration : mControlHandlers)
        platform::removeEventHandler(registration);
    mControlHandlers.clear();
}

void UI_Panel::DeleteRows() {
    for (auto& row : mPopupControls)
        row.reset();
    for (auto& row : mCheckBoxControls)
        row.reset();
}

void UI_Panel::ReleaseCustomizeWindow() {
    if (mCustomizeWindow)
        mCustomizeWindow->dispose();
    mCustomizeWindow.reset();
}

platform::ControlRef UI_Panel::FindInBody(platform::ControlId id) const {
    if (!mBody)
        return nullptr;
    if (mBody->id() == id)
        return mBody;
    std::vector<platform::ControlRef> pending = mBody->embeddedControls();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (pending[i]->id() == id)
            return pending[i];
        for (platform::ControlRef& child : pending[i]->embeddedControls())
            pending.push_back(std::move(child));
    }
    return nullptr;
}

platform::ControlRef UI_Panel::StripCheckBox() const {
    return mAddressPanel ? mAddressPanel->GetTwoWayControl() : nullptr;
}

bool UI_Panel::IsRegisteredControl(const platform::Control& control) const {
    for (const platform::ControlRef& own :
         {mJobPropertiesButton, mCustomizeButton, mDefaultsButton, StripCheckBox(), mScrollControl})
        if (own.get() == &control)
            return !mControlHandlers.empty();
    return false;
}

bool UI_Panel::IsInBody(const platform::Control& control) const {
    if (!mBody)
        return false;
    for (platform::ControlRef at = control.embedder(); at; at = at->embedder())
        if (at == mBody)
            return true;
    return false;
}

void UI_Panel::EnableControls(bool enabled) {
    for (const platform::ControlRef& control :
         {mJobPropertiesButton, mCustomizeButton, mDefaultsButton, mScrollControl})
        if (control)
            control->setEnabled(enabled);
}

void UI_Panel::CopyPPD() {
    const std::string& ppd = mJobData->GetPPDPath();
    if (ppd.empty()) {
        mPPDCopyError = ENOENT;
        return;
    }
    mDialogFolder = std::make_unique<DialogFolder>();
    if (!mDialogFolder->IsValid()) {
        mPPDCopyError = mDialogFolder->Error();
        return;
    }
    const std::string name = std::filesystem::path(ppd).filename().string() + ".ppd";
    mPPDCopyPath = mDialogFolder->CopyFileIn(ppd, name, &mPPDCopyError);
}
