/*
 * Checks modal loops, sheets and the blocking of input between windows. Since runModalLoop does
 * not return until its loop ends, each test that runs one first registers, by window name, what to
 * do once the dialog is shown, then shows it and enters the loop. That action answers the dialog
 * through the input calls. The click or key becomes a command, and the dialog's handler logs it,
 * hides the window and quits its loop. The shared log then shows in what order nested loops,
 * posted events and answers took place. The later tests use no loop and look only at which window
 * takes input.
 */
#include "ToolkitTestSupport.h"

#include "platform/foundation/Timer.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/ModalLoop.h"

#include <chrono>
#include <string>
#include <vector>

using namespace platform;
using namespace std::chrono_literals;
using toolkit_test::ToolkitTest;

namespace {

constexpr EventType kCommand{kEventClassCommand, kEventCommandProcess};
// The code is padded to four characters, so it appears as "ok  " in the log.
const ControlId kOk = makeControlId("ok", 0);
const ControlId kCancel = makeControlId("canc", 0);

// A dialog's command handler: 'ok  ' and 'not!' hide it and end its loop, as the
// dialogs of the panel do.
void endOnOkOrCancel(const WindowRef& window, std::vector<std::string>& log) {
    // The log is captured by reference and must outlive the handler; the tests pass the fixture's
    // mLog.
    window->installEventHandler(
        [&log, window](EventHandlerCall&, Event& event, void*) {
            FourCharCode command = event.commandRecord()->commandId;
            // Other commands are passed on, so a dialog can have a further handler beside this
            // one, such as the one for "ask".
            if (command != fourCharCode("ok") && command != fourCharCode("not!")) {
                return kEventNotHandled;
            }
            log.push_back(window->name() + ":" + fourCharCodeText(command));
            // A sheet has to be taken off its parent with hideSheet, which in turn answers
            // kWindowNotSheet for a window of another class.
            if (isSheetClass(window->windowClass())) {
                window->hideSheet();
            } else {
                window->hide();
            }
            // The loop to end is named by its window, so answering a sheet leaves the loop of the
            // dialog below it running.
            quitModalLoop(*window);
            return kEventHandled;
        },
        {kCommand});
}

class ModalLoops : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        mFile = openFixture("dialogs");
        ASSERT_TRUE(mFile);
        // The host is a plain document window, 600 wide; the sheet tests use it as a parent and
        // compute positions from that width.
        ASSERT_EQ(Window::create(WindowClass::Document, makeRect(40, 40, 600, 400), mHost),
                  kToolkitOk);
        mHost->setName("Host");
        mHost->show();
    }

    WindowRef make(const char* name) {
        WindowRef window;
        // A function that returns a value cannot use ASSERT_EQ, so a failure is only reported
        // here.
        EXPECT_EQ(mFile->makeWindow(name, window), kToolkitOk);
        return window;
    }

    InterfaceFileRef mFile;
    WindowRef mHost;
    std::vector<std::string> mLog;
};

TEST_F(ModalLoops, ALoopEndsWhenOkIsClickedThroughTheInputCall) {
    WindowRef dialog = make("Dialog");
    endOnOkOrCancel(dialog, mLog);
    whenWindowShown("Dialog", [&](Window& shown) {
        EXPECT_EQ(modalLoopWindow(), dialog);
        EXPECT_EQ(clickControl(shown, kOk), kToolkitOk);
    });
    dialog->show();
    EXPECT_EQ(runModalLoop(*dialog), kToolkitOk);
    EXPECT_EQ(mLog, (std::vector<std::string>{"Dialog:ok  "}));
    EXPECT_FALSE(dialog->isVisible());
    // The loop has to leave nothing behind: no level of nesting, and no action still waiting for a
    // window to be shown.
    EXPECT_EQ(modalLoopDepth(), 0);
    EXPECT_EQ(pendingWindowActions(), 0u);
}

TEST_F(ModalLoops, ASheetsLoopNestsInTheDialogsLoopAndQueuedInputAnswersIt) {
    WindowRef dialog = make("Dialog");
    WindowRef sheet = make("Alert Sheet");
    endOnOkOrCancel(dialog, mLog);
    endOnOkOrCancel(sheet, mLog);
    // The dialog's "ask" button shows the sheet on it and runs the sheet's loop.
    dialog->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            // Commands other than "ask" go on to the handler from endOnOkOrCancel, which is how
            // the later click on OK still ends the dialog.
            if (event.commandRecord()->commandId != fourCharCode("ask")) {
                return kEventNotHandled;
            }
            EXPECT_EQ(sheet->showSheet(*dialog), kToolkitOk);
            // The outer handler waits here while the sheet's own loop delivers events; "sheet loop
            // returned" is logged only once the sheet has been answered.
            EXPECT_EQ(runModalLoop(*sheet), kToolkitOk);
            mLog.push_back("sheet loop returned");
            return kEventHandled;
        },
        {kCommand});
    whenWindowShown("Dialog", [&](Window& shown) {
        EXPECT_EQ(clickControl(shown, makeControlId("ask", 0)),
                  kToolkitOk); // returns after the sheet
        // This click comes after the nested loop has ended, so the sheet no longer blocks the
        // dialog.
        EXPECT_EQ(clickControl(shown, kOk), kToolkitOk);
    });
    whenWindowShown("Alert Sheet", [&](Window& shown) {
        // Both loops are running: the dialog's at depth 1 and the sheet's inside it at depth 2.
        EXPECT_EQ(modalLoopDepth(), 2);
        EXPECT_EQ(modalLoopWindow(), sheet);
        EXPECT_EQ(clickControl(*dialog, kOk), kInputBlocked); // the sheet blocks its parent
        EXPECT_EQ(pressKey(shown, Key::Return), kToolkitOk);  // the sheet's default button
    });
    dialog->show();
    EXPECT_EQ(runModalLoop(*dialog), kToolkitOk);
    // The refused click on the dialog leaves no entry. Return answers the sheet, its loop returns,
    // and only then is the dialog answered.
    EXPECT_EQ(mLog,
              (std::vector<std::string>{"Alert Sheet:ok  ", "sheet loop returned", "Dialog:ok  "}));
}

TEST_F(ModalLoops, APostedCommandIsDeliveredInsideAModalLoop) {
    WindowRef dialog = make("Dialog");
    endOnOkOrCancel(dialog, mLog);
    mHost->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            mLog.push_back("host:" + fourCharCodeText(event.commandRecord()->commandId) +
                           " in loop " + std::to_string(modalLoopDepth()));
            return kEventHandled;
        },
        {kCommand});
    whenWindowShown("Dialog", [&](Window&) {
        // The event is only queued here. The host gets it although the modal dialog keeps user
        // input from it, and the depth in the log entry shows that the dialog's loop delivered it.
        postEvent(*mHost, Event::command(fourCharCode("IPcm")), EventPriority::High);
        // Ends the loop on a later turn, after the posted command.
        Timer::install(5ms, [&](Timer& timer) {
            timer.remove();
            clickControl(*dialog, kCancel);
        });
    });
    dialog->show();
    runModalLoop(*dialog);
    EXPECT_EQ(mLog, (std::vector<std::string>{"host:IPcm in loop 1", "Dialog:not!"}));
}

TEST_F(ModalLoops, AReArmedTenMillisecondTimerFiresInsideAModalLoop) {
    WindowRef dialog = make("Dialog");
    endOnOkOrCancel(dialog, mLog);
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::duration> gaps;
    Clock::time_point armed;
    // The function passes itself to the next timer and captures local variables by reference. They
    // stay valid because runModalLoop keeps this test's frame alive until the third firing.
    std::function<void(Timer&)> poll = [&](Timer& fired) {
        gaps.push_back(Clock::now() - armed);
        EXPECT_EQ(modalLoopWindow(), dialog);
        fired.remove();
        if (gaps.size() < 3) {
            // The time is taken before the timer is installed, so the measured gap covers the full
            // wait and cannot come out shorter than the timer's.
            armed = Clock::now();
            Timer::install(10ms, poll);
        } else {
            // The third firing answers the dialog instead of arming again, which is why exactly
            // three gaps are expected.
            clickControl(*dialog, kOk);
        }
    };
    whenWindowShown("Dialog", [&](Window&) {
        armed = Clock::now();
        Timer::install(10ms, poll);
    });
    dialog->show();
    runModalLoop(*dialog);
    ASSERT_EQ(gaps.size(), 3u);
    for (auto gap : gaps) {
        // Only the lower bound is checked; how late a timer fires depends on the load of the
        // machine.
        EXPECT_GE(gap, 10ms);
    }
    EXPECT_EQ(mLog, (std::vector<std::string>{"Dialog:ok  "}));
}

TEST_F(ModalLoops, LoopsAreQuitByWindowAndNeverRunTwiceForOne) {
    WindowRef dialog = make("Dialog");
    EXPECT_EQ(quitModalLoop(*dialog), kModalLoopNotRunning);
    whenWindowShown("Dialog", [&](Window&) {
        // A second run for the same window returns an error at once instead of nesting, so the
        // callback can go on to dispose the dialog.
        EXPECT_EQ(runModalLoop(*dialog), kModalLoopRunning);
        dialog->dispose(); // disposing the window ends its loop
    });
    dialog->show();
    // Ending through dispose counts as a normal end. A run started on the disposed window, by
    // contrast, is refused.
    EXPECT_EQ(runModalLoop(*dialog), kToolkitOk);
    EXPECT_TRUE(dialog->isDisposed());
    EXPECT_EQ(runModalLoop(*dialog), kWindowDisposed);
}

TEST_F(ModalLoops, AMovableModalWindowBlocksTheOthersWithoutALoop) {
    WindowRef other;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(700, 40, 200, 100), other),
              kToolkitOk);
    other->show();
    EXPECT_TRUE(windowTakesInput(*mHost));
    WindowRef blocker = make("Blocker");
    // Showing the window is enough to block the others; no loop is run for it.
    blocker->show();
    EXPECT_FALSE(windowTakesInput(*mHost));
    EXPECT_FALSE(windowTakesInput(*other));
    EXPECT_TRUE(windowTakesInput(*blocker));
    blocker->dispose();
    EXPECT_TRUE(windowTakesInput(*mHost));
}

TEST_F(ModalLoops, ASheetBlocksOnlyItsParent) {
    WindowRef other;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(700, 40, 200, 100), other),
              kToolkitOk);
    other->show();
    WindowRef sheet = make("Alert Sheet");
    ASSERT_EQ(sheet->showSheet(*mHost), kToolkitOk);
    EXPECT_FALSE(windowTakesInput(*mHost));
    EXPECT_TRUE(windowTakesInput(*other));
    EXPECT_TRUE(windowTakesInput(*sheet));
    EXPECT_EQ(mHost->attachedSheet(), sheet);
    // Attached under the parent's top edge, centred on it.
    EXPECT_EQ(sheet->contentBounds().top, mHost->contentBounds().top);
    // 600 is the host's width. Half of what the sheet leaves free is the margin on its left; a
    // sheet 400 wide would start 100 from the host's left edge.
    EXPECT_EQ(sheet->contentBounds().left,
              mHost->contentBounds().left + (600 - sheet->contentBounds().width()) / 2);
    sheet->hideSheet();
    EXPECT_TRUE(windowTakesInput(*mHost));
    EXPECT_FALSE(mHost->attachedSheet());
}

TEST_F(ModalLoops, SheetCallsAnswerErrorsForWhatIsNoSheet) {
    WindowRef dialog = make("Dialog");
    WindowRef sheet = make("Alert Sheet");
    // Each call makes a new window, so this is a second sheet from the same description.
    WindowRef second = make("Alert Sheet");
    WindowRef parent;
    EXPECT_EQ(mHost->sheetParent(parent), kWindowNotSheet); // a document
    // Being of the sheet class is not enough: the sheet has a parent only while it is attached to
    // one.
    EXPECT_EQ(sheet->sheetParent(parent), kWindowNotSheet); // a sheet not shown
    EXPECT_EQ(dialog->showSheet(*mHost), kWindowNotSheet);
    EXPECT_EQ(dialog->hideSheet(), kWindowNotSheet);
    ASSERT_EQ(sheet->showSheet(*mHost), kToolkitOk);
    EXPECT_EQ(sheet->sheetParent(parent), kToolkitOk);
    EXPECT_EQ(parent, mHost);
    // The refused sheet must also stay hidden, which the next line checks.
    EXPECT_EQ(second->showSheet(*sheet), kSheetParentIsSheet); // no sheet on a sheet
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(sheet->hideSheet(), kToolkitOk);
    EXPECT_EQ(sheet->hideSheet(), kToolkitOk); // hiding a hidden sheet does nothing
}

TEST_F(ModalLoops, ShowingAndSelectingDecideTheFrontWindow) {
    WindowRef dialog = make("Dialog");
    // The dialog exists but has not been shown, so the host is still in front.
    EXPECT_EQ(frontWindow(), mHost);
    dialog->show();
    EXPECT_EQ(frontWindow(), dialog);
    EXPECT_FALSE(windowTakesInput(*mHost)); // an application-modal window is in front
    dialog->hide();
    EXPECT_TRUE(windowTakesInput(*mHost));
    EXPECT_EQ(mHost->moveTo(100, 61), kToolkitOk);
    // Moving changes only the position; the size stays 600 by 400.
    EXPECT_EQ(mHost->contentBounds(), makeRect(100, 61, 600, 400));
}

} // namespace
