#pragma once

// The basic panel: the extension's pane inside the host's print dialog. It shows a
// short, scrollable grid of shortcut rows taken from the option model (a choice as
// a pop-up with its title, a boolean as a check box, each with the picture of its
// value), a Job Properties button for the job-properties application, a Customize
// button that opens the dialog in which the user picks and orders the shortcuts
// (kept per printer in the user's printer address list), and a button that puts
// the options back to their defaults. Every edit goes into the model as it happens.
// Start here for ui/: the rows are UI_PopupControl.h and UI_CheckBoxControl.h, the
// shortcut tree PPDTree.h, the job-properties hand-off JobPropertiesHandOff.h.
//
// The class is spread over these sources:
//   UI_Panel.cpp           construction and destruction, Show, Hide, the host's other
//                          calls, ForgetModel, the process-wide state
//   UI_PanelLayout.cpp     BuildUI, MergeEmbedUI, AdjustSubControl, the small screen
//   UI_PanelRows.cpp       CreateBasicPanel, the scroll bar (LiveActionProc),
//                          ResetControlsToDefault, IsControlDisabled
//   UI_PanelPaper.cpp      GetOSPageSize, SetKZPrintSizeToDocumentSize,
//                          MatchDialogPaper
//   UI_PanelEvents.cpp     EventHandler, ProcessCommandEvent, ProcessControlHit,
//                          ProcessIPAddressEvent, MSWordWorkaround
//   UI_PanelCustomize.cpp  PopulatePPDTreeStructure and the customize dialog
//   UI_PanelJobProperties.cpp  the job-properties launch, its blocker, poll timer,
//                          return and alert
//
// Use (ProjectPDE, one panel per dialog):
//   auto panel = std::make_unique<UI_Panel>(nib, parentPane, jobData);
//   if (!panel->IsBuilt()) ...;          // Initialize fails
//   panel->Show(); ... panel->Hide();    // open and close
//   panel->ForgetModel();                // before the model is destroyed while the
//                                        // panel stays
//   panel.reset();                       // before the model
// The panel embeds its body {'UseR', 1000} from the interface file's window
// "PDEMain" into the parent pane, at the pane's origin, and takes it out again
// when it goes. Only the panel made last receives events. Main thread only.
//
// Below the rows, at the placeholder {'User', 101}, the printer address strip
// (connect/UI_IPAddressPanel.h): the panel's handler hands it its events first and
// stores what it reports ('IPcb', 'IPcm') in the user's address list. The panel
// also owns the session's job-properties hand-off (JobPropertiesHandOff.h): the
// segment is made and the application started at construction; Job Properties
// refreshes the segment, opens the application and blocks the dialog with a
// 1-by-1 window while a 10 ms timer polls for its answer; the destructor tells the
// application to unload and removes the segments. A panel whose segment cannot be
// made is not built.

#include "connect/UI_IPAddressPanel.h"
#include "ui/JobPropertiesHandOff.h"
#include "ui/UI_DialogWait.h"

#include "core/CString.h"

#include "platform/foundation/String.h"
#include "platform/foundation/Timer.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/Event.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Geometry.h"
#include "platform/toolkit/InterfaceFile.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/Window.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DialogFolder;
class KZOPPD;
class PDEData;
class UI_CheckBoxControl;
class UI_PopupControl;

class UI_Panel : public UI_DialogWait {
public:
    // --- The interface file "PDEProject" ---
    static constexpr const char* kMainWindowName = "PDEMain";
    static constexpr const char* kCustomizeWindowName = "PDECustomize";

    // "PDEMain": the address strip's place, the body, its buttons, the frame
    // around the rows and the rows' scroll bar.
    static constexpr platform::ControlId kAddressPlaceholderId{platform::fourCharCode("User"), 101};
    static constexpr platform::ControlId kBodyId{platform::fourCharCode("UseR"), 1000};
    static constexpr platform::ControlId kJobPropertiesButtonId{platform::fourCharCode("cUpd"),
                                                                5100};
    static constexpr platform::ControlId kCustomizeButtonId{platform::fourCharCode("Cust"), 5101};
    static constexpr platform::ControlId kDefaultsButtonId{platform::fourCharCode("Rest"), 5102};
    static constexpr platform::ControlId kRowsFrameId{platform::fourCharCode("QuAc"), 5103};
    static constexpr platform::ControlId kScrollBarId{platform::fourCharCode("Scrl"), 5135};
    // Row r (from 0): its pop-up {'Cntl', 2000 + r}, title {'Ttle', 2000 + r}, check
    // box {'Cntl', 3000 + r} and picture {'Bitm', 2000 + r}.
    static constexpr int32_t kPopupRowBase = 2000;
    static constexpr int32_t kCheckBoxRowBase = 3000;
    static constexpr int32_t kIconRowBase = 2000;
    // The rows the file holds, and how many show at once.
    static constexpr int32_t kRowCount = 8;
    static constexpr int32_t kVisibleRows = 8;
    static constexpr int32_t kSmallScreenVisibleRows = 4;

    // "PDECustomize": the tree of groups and their controls, the shortcut list,
    // and the buttons that work them.
    static constexpr platform::ControlId kTreeListId{platform::fourCharCode("SLST"), 2000};
    static constexpr platform::ControlId kShortcutListId{platform::fourCharCode("CLST"), 2001};
    static constexpr platform::ControlId kAddButtonId{platform::fourCharCode("BUTN"), 1000};
    static constexpr platform::ControlId kRemoveButtonId{platform::fourCharCode("BUTN"), 1001};
    static constexpr platform::ControlId kMoveUpButtonId{platform::fourCharCode("BUTN"), 1002};
    static constexpr platform::ControlId kMoveDownButtonId{platform::fourCharCode("BUTN"), 1003};
    // The lists' column properties.
    static constexpr platform::PropertyId kTreeColumn = platform::fourCharCode("SHOR");
    static constexpr platform::PropertyId kShortcutColumn = platform::fourCharCode("CURR");

    // --- Commands ---
    static constexpr platform::FourCharCode kCommandJobProperties = platform::fourCharCode("cUpd");
    static constexpr platform::FourCharCode kCommandTwoWayChanged = platform::fourCharCode("IPcb");
    static constexpr platform::FourCharCode kCommandAddressChanged = platform::fourCharCode("IPcm");
    static constexpr platform::FourCharCode kCommandAddShortcut = platform::fourCharCode("add!");
    static constexpr platform::FourCharCode kCommandRemoveShortcut = platform::fourCharCode("remv");
    static constexpr platform::FourCharCode kCommandMoveUp = platform::fourCharCode("movu");
    static constexpr platform::FourCharCode kCommandMoveDown = platform::fourCharCode("movd");

    // --- Layout ---
    // How far the small screen moves the lower controls up.
    static constexpr int kSmallScreenShift = 110;
    // A main display at most this tall is a small screen (with sheets, above
    // minor version 4).
    static constexpr int kSmallScreenHeight = 800;
    static constexpr int kPageStep = 4;
    static constexpr int kSmallScreenPageStep = 2;

    // The answer of a list callback asked to set a value: the lists are not
    // editable.
    static constexpr int kListValueNotSettable = -4979;

    // Builds the panel in parentPane (not owned) for jobData (not owned, and its
    // model): the body from nib's "PDEMain" (not owned; it must outlive the
    // panel), the shortcut tree and the rows, the dialog's paper matched to the
    // model (unless the job data was rebuilt or its values restored), the
    // defaults of the job data, a copy of the PPD in the dialog's own folder,
    // the address strip, and the job-properties hand-off (segment made,
    // application started). IsBuilt() is false without a job data or a printer
    // name, or when the segment cannot be made (the job data's mValid is then
    // cleared); a missing window "PDEMain" gives a panel without a body or strip
    // that is built all the same.
    UI_Panel(platform::InterfaceFile* nib, platform::Control* parentPane, PDEData* jobData);
    // Removes the poll timer and the handlers, closes the customize dialog and
    // the blocker, saves the watermarks, tells the application to unload and
    // removes the segments, takes the strip down, deletes the rows (before the
    // model they show goes), takes the body out of the parent pane and removes
    // the dialog's folder with the PPD copy.
    ~UI_Panel() override;

    bool IsBuilt() const { return mBuilt; }

    // Shows the body (only while there is a model) and installs the event
    // handlers (once until Hide), makes the small screen's layout change (once per
    // body), reads the printer's address and takes the copies of the print dialog.
    void Show();
    // Removes the handlers Show installed, closes the customize dialog and hides
    // the body.
    void Hide();
    // Every edit in the panel is in the model already; when the host's paper
    // differs from the one the panel matched last (the user changed it in the
    // dialog), it is matched now, so the job gets the paper the dialog shows.
    void CommitUserChanges();
    // Answer 0.
    int32_t SyncUI();
    int32_t ValidateUISettings(platform::StringRef text);
    // Takes jobData as the panel's; when it links another model than the one
    // shown, the tree and the rows are made anew for it. Answers 0.
    int32_t ResetUI(PDEData* jobData);
    // Called before the model the panel shows is destroyed: the panel drops every
    // reference into it (row widgets, the shortcut tree's names, its model),
    // closes the customize window and hides its body; its buttons do nothing until
    // ResetUI gives it a model again (and Show shows the body again).
    void ForgetModel();

    // --- Layout (UI_PanelLayout.cpp) ---

    // Makes "PDEMain" from nib and embeds its body into the parent pane; records
    // the placeholder's rectangle for the address strip (moved up on a small
    // screen) and the page step. The nib window is disposed at the end.
    void BuildUI(platform::InterfaceFile* nib);
    // Moves the placeholder and the body of window to the pane's origin (centred
    // when the pane is larger) and, with embed, embeds the body into parentPane;
    // rect grows to hold both. Answers whether the last status is 0.
    bool MergeEmbedUI(platform::Window& window, platform::Control& parentPane, platform::Rect& rect,
                      bool embed);
    // Offsets control by the pane's origin and half of what the pane is larger
    // than the window in each direction (cut toward zero, never negative).
    void AdjustSubControl(const platform::Rect& windowRect, const platform::Rect& paneRect,
                          platform::Control& control);

    // --- Rows (UI_PanelRows.cpp) ---

    // Rebuilds the visible rows from Tree at the current offset: a pop-up row for
    // a choice ("*PageSize" disabled), a check-box row for a boolean, an empty row
    // for any other kind; a shortcut whose control the model lacks takes no row.
    // Without any shortcut, the pop-ups of "*KZDuplex", "*KZRIPBooklet" and
    // "*KZSort" that the model has. The offset is kept within the scroll bar's
    // range and the scroll bar shows it; it is visible only when there are more
    // shortcuts than rows. Without a model every row is taken away.
    void CreateBasicPanel();
    // Puts every control shown, with a parent that is not the installable
    // options, back to its default, then rebuilds the rows.
    void ResetControlsToDefault();

    // --- Paper (UI_PanelPaper.cpp) ---

    // Matches the dialog's paper (the page format's paper name) to "*PageSize":
    // false when the model has it, by name or by the aliases "US Letter" and "US
    // Legal", or when the name or the page size is missing, or the paper has no
    // rectangle of four numbers. Otherwise true: the paper name is kept, the
    // custom print size gets the paper's width and height in points and "*KZPrintSize"
    // chooses it.
    bool GetOSPageSize();
    // Unless "*KZPrintSize" is "SameAsPageSize", sets it to the page size's value.
    void SetKZPrintSizeToDocumentSize();
    // The dialog's paper into the model: GetOSPageSize, and for a paper the model
    // lacks the first "*PageSize" item chosen and named after it; else
    // SetKZPrintSizeToDocumentSize. Sets the job data's paper-not-in-model flag. A
    // paper matched before that the model lacked is undone first (the first
    // item's name and the custom print size).
    void MatchDialogPaper();

    // --- Events (UI_PanelEvents.cpp) ---

    // The handler of the panel's window, buttons, scroll bar and customize window
    // (panel is the user data): commands go to ProcessCommandEvent, clicks and hits
    // of controls to ProcessControlHit (clicks after MSWordWorkaround). Acts only
    // for the panel made last while it has a model; answers -9874 for what it
    // does not handle.
    static int EventHandler(platform::EventHandlerCall& call, platform::Event& event, void* panel);
    // 'cUpd' (not while the application is open), the address strip's 'IPcb' and
    // 'IPcm', the customize dialog's 'add!', 'remv', 'movu', 'movd', 'ok  ' and
    // 'not!'. Answers -9874 so the host's handling still runs.
    int ProcessCommandEvent(platform::FourCharCode command);
    // The panel's own buttons and scroll bar (by identity, never by number alone):
    // Job Properties answers 0, the others -9874; any other control -9874.
    int ProcessControlHit(platform::Event& event, platform::Control& control);
    // The address strip's events; -9874 without a strip.
    int ProcessIPAddressEvent(platform::EventHandlerCall& call, platform::Event& event);
    // For hosts that deliver only the click: tracks a click on a check box or push
    // button of the panel, hiliting it while the pointer is inside; released inside,
    // kind becomes a hit (a check box toggled first), released outside the click
    // is handled (result 0).
    void MSWordWorkaround(platform::Control& control, platform::EventKind& kind, int& result);

    // --- The shortcut tree and the customize dialog (UI_PanelCustomize.cpp) ---

    // Fills Tree from the model and the printer's saved list (PopulatePPDTree.h).
    void PopulatePPDTreeStructure();
    // Points both lists of window at the panel, gives them their callbacks, lists
    // the groups in the tree list and the shortcuts in the shortcut list.
    void MyInitializeDataBrowserControl(platform::Window& window);
    // Moves every selected tree item (a group: each of its controls) to the end of
    // the shortcut list; an item listed already stays where it is.
    void AddShortCut();
    // Takes every selected item out of the shortcut list.
    void RemoveShortCut();
    // Moves the selected shortcut one place up or down (not past either end).
    void MoveShortcutUp();
    void MoveShortcutDown();
    // The shortcut list becomes Tree's shortcuts, the rows start at the first one,
    // and the list is saved for the printer; a list that cannot be saved is told
    // to the user.
    void CustomizeDialogOnOK();
    // Adds or removes one id at the top of window's shortcut list and redraws it.
    void UpdateDataBrowserControl(platform::Window& window, int32_t id, bool remove);
    // The lists' item data: a row's text is its tree node's name; an id of 99 or
    // less is a container. Set requests answer kListValueNotSettable.
    static int MyDataBrowserItemDataCallback(platform::Control& list, platform::ItemId id,
                                             platform::PropertyId property,
                                             platform::ItemData& data, bool setValue);
    // Selecting in one list clears the other's selection and enables Add (tree) or
    // Remove (shortcuts); opening a group lists its controls.
    static void MyItemNotification(platform::Control& list, platform::ItemId id,
                                   platform::ListNotification message);

    // --- The job-properties hand-off ---

    // Opens the job-properties application in mode, unless it is open already or
    // the panel has no model: the segment is refreshed and the open message sent
    // (LaunchJobProperties); while the application is open the dialog is blocked
    // and the Job Properties button and command are ignored. A function given to
    // SetJobPropertiesOpener takes the place of the hand-off (tests of the
    // panel's own event handling).
    void OpenJobProperties(JP_ACTIONS mode);
    void SetJobPropertiesOpener(std::function<void(JP_ACTIONS)> opener);
    // One launch through the hand-off: the blocker is shown just before the open
    // message goes; an address that does not resolve shows the invalid-address
    // alert; a message that could not be sent takes the blocker away again.
    void LaunchJobProperties(JP_ACTIONS mode);
    // Sets gIgnoreButtonEvents and installs the one-shot poll timer (10 ms).
    void SetTimerCheckForJPReturn();
    // The timer's callback: re-arms while the status reads open, else ends the
    // wait and calls OnJPReturn.
    void TimerCheckForJPReturn(platform::Timer& timer);
    // The application answered status: the blocker goes, the owner window comes
    // to the front; 0 applies the returned watermarks and values and rebuilds the
    // rows, 4096 shows the invalid-address alert, anything else applies nothing.
    void OnJPReturn(int32_t status);
    // The alert "INVALID_IP_ADDRESS" / "PRESS_OKAY" from "BidiStrings".
    static void TellInvalidAddress();

    // The hand-off (null when the panel is not built) and its state.
    JobPropertiesHandOff* HandOff() const { return mHandOff.get(); }
    const platform::WindowRef& JobPropertiesBlocker() const { return mJobPropertiesBlocker; }
    const platform::TimerRef& JobPropertiesTimer() const { return mJPTimer; }
    // What the address strip tells the hand-off: two-way off and no address
    // without a strip.
    AddressStripState StripState() const;

    // --- The address strip ---
    // Null when "PDEMain" could not be made or the placeholder is too small.
    UI_IPAddressPanel* AddressPanel() const { return mAddressPanel.get(); }

    // --- State, for the host and tests ---
    bool IsNibBuilt() const { return mNibBuilt; }
    int32_t GetLastStatus() const { return mLastStatus; }
    PDEData* GetJobData() const { return mJobData; }
    KZOPPD* GetModel() const { return mPPD; }
    const platform::ControlRef& Body() const { return mBody; }
    const platform::ControlRef& ScrollBar() const { return mScrollControl; }
    const platform::WindowRef& OwnerWindow() const { return mOwnerWindow; }
    const platform::WindowRef& CustomizeWindow() const { return mCustomizeWindow; }
    // The address strip's rectangle in the owner window.
    const platform::Rect& AddressPlaceholder() const { return mAddressPlaceholder; }
    // The index in Tree of the shortcut the first row shows.
    int32_t ControlOffset() const { return mControlOffset; }
    int32_t PageStep() const { return mPageStep; }
    bool IsSmallScreen() const { return mSmallScreen; }
    // The row widgets of row r (null for a row without one).
    UI_PopupControl* PopupRow(int32_t row) const;
    UI_CheckBoxControl* CheckBoxRow(int32_t row) const;
    // The dialog's paper when the model lacks it, and the custom print size made
    // for it; null otherwise.
    const platform::StringRef& PaperName() const { return mPaperName; }
    const platform::StringRef& CustomPageSizeValue() const { return mCustomPageSizeValue; }
    // The copy of the PPD the job-properties application reads; empty when it
    // could not be made (PPDCopyError() tells why).
    const std::string& PPDCopyPath() const { return mPPDCopyPath; }
    int PPDCopyError() const { return mPPDCopyError; }
    const CString& PrinterAddress() const { return mPrinterAddress; }

    // The panel made last, which receives the events; null once it is gone.
    static UI_Panel* EventPanel() { return sEventPanel; }

private:
    // The rows' widget slots: one per shortcut the tree can hold.
    static constexpr std::size_t kWidgetSlots = 99;

    // The events the panel's handler is registered for: commands, clicks and hits.
    static const std::vector<platform::EventType>& HandledEvents();
    // Removes the registrations Show made.
    void RemoveHandlers();
    // The strip's two-way check box, or null.
    platform::ControlRef StripCheckBox() const;
    // Builds the address strip at the placeholder and grows the parent pane to it.
    void BuildAddressStrip();
    // Shows the blocker window: a sheet on the owner window where the host has
    // sheets (and the owner is not a sheet itself), else a movable-modal window.
    void ShowJobPropertiesBlocker();
    void DisposeJobPropertiesBlocker();
    // Gives blocker the dialog role and the Job Properties button's title as its
    // accessible name.
    void NameJobPropertiesBlocker(platform::Window& blocker) const;
    // Stops polling: removes the timer and clears gIgnoreButtonEvents.
    void StopPolling();
    // Deletes every row widget.
    void DeleteRows();
    // Closes the customize window, if it is open.
    void ReleaseCustomizeWindow();
    // Opens the customize dialog (the Customize button).
    void OpenCustomizeDialog();
    // The control with id in the body, or null.
    platform::ControlRef FindInBody(platform::ControlId id) const;
    // Whether control is one of the controls Show registers the handler on.
    bool IsRegisteredControl(const platform::Control& control) const;
    // Whether control is in the panel's body.
    bool IsInBody(const platform::Control& control) const;
    // The small screen's move of the buttons and the shrinking of the body, the
    // frame and the scroll bar, made once per body.
    void ApplySmallScreenLayout();
    // The paper-name and rectangle of the dialog's page format.
    platform::StringRef CopyPaperName() const;
    bool GetPaperRect(double edges[4]) const;
    // The PPD copy into the dialog's folder.
    void CopyPPD();
    // Enables or disables the buttons and the scroll bar (off without a model).
    void EnableControls(bool enabled);

    // The shortcut list of the open customize window, or null.
    platform::ListView* ShortcutList() const;
    platform::ListView* TreeList() const;
    // The shortcut list's items in display order.
    std::vector<platform::ItemId> ShortcutItems() const;
    void MoveShortcut(int delta);

    // Declared first, so that it goes last: another program may read the PPD
    // copy until everything after it has been taken down.
    std::unique_ptr<DialogFolder> mDialogFolder;
    std::string mPPDCopyPath;
    int mPPDCopyError = 0;

    // Taken down explicitly by the destructor, in the order the teardown needs.
    std::unique_ptr<UI_IPAddressPanel> mAddressPanel;
    std::unique_ptr<JobPropertiesHandOff> mHandOff;
    platform::TimerRef mJPTimer;

    PDEData* mJobData = nullptr;
    std::array<std::unique_ptr<UI_PopupControl>, kWidgetSlots> mPopupControls;
    std::array<std::unique_ptr<UI_CheckBoxControl>, kWidgetSlots> mCheckBoxControls;
    platform::WindowRef mOwnerWindow;
    platform::EventHandlerRef mWindowHandler;
    std::vector<platform::EventHandlerRef> mControlHandlers;
    platform::Control* mParentPane = nullptr;
    platform::Rect mAddressPlaceholder;
    platform::StringRef mPrinterName;
    platform::StringRef mPaperName;
    platform::StringRef mCustomPageSizeValue;
    // The page format's paper name when the panel was built or last matched it.
    platform::StringRef mMatchedPaperName;
    // The first "*PageSize" item's own name while a paper the model lacks
    // stands in its place.
    platform::StringRef mFirstPageSizeTranslation;
    bool mFirstPageSizeRenamed = false;
    bool mBuilt = false;
    bool mNibBuilt = false;
    int32_t mLastStatus = 0;
    platform::InterfaceFile* mNib = nullptr;
    platform::WindowRef mCustomizeWindow;
    // The hand-off's 1-by-1 window that blocks the dialog while the application
    // is open.
    platform::WindowRef mJobPropertiesBlocker;
    CString mPrinterAddress;

    KZOPPD* mPPD = nullptr;
    int32_t mControlOffset = 0;
    int32_t mPageStep = kPageStep;
    bool mSmallScreen = false;
    platform::ControlRef mBody;
    platform::ControlRef mScrollControl;
    platform::ControlRef mJobPropertiesButton;
    platform::ControlRef mCustomizeButton;
    platform::ControlRef mDefaultsButton;
    platform::ControlRef mRowsFrame;

    std::function<void(JP_ACTIONS)> mJobPropertiesOpener;

    static inline UI_Panel* sEventPanel = nullptr;
};

// The panel made last (the hand-off's timer and the customize window's handler
// refer to it); null once it is gone.
extern UI_Panel* gUiPanel;

// Set while the job-properties application is open: the Job Properties button
// and command are ignored then.
extern bool gIgnoreButtonEvents;

// Whether the row of keyword is shown disabled: only the page size, which the
// print dialog's own paper setting governs.
bool IsControlDisabled(const char* keyword);

// The scroll bar's new value for a hit on part: one step for the arrows (20,
// 21), pageStep for the page parts (22, 23), none for the thumb, never past the
// range [minimum, maximum]; never negative.
int32_t ScrollValueAfterHit(int32_t value, int32_t minimum, int32_t maximum,
                            platform::ControlPart part, int32_t pageStep);
// The scroll bar's maximum for count shortcuts and visible rows: count - visible
// + 1 rounded toward zero to an even number, never below 0.
int32_t ScrollMaximumFor(int32_t count, int32_t visible);
// Steps the scroll bar for a hit on part (ScrollValueAfterHit) and answers the
// first row's new shortcut index: the scroll bar's value, never negative.
int32_t LiveActionProc(platform::Control& scrollBar, platform::ControlPart part, int32_t pageStep);
