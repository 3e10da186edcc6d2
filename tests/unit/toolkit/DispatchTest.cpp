/*
 * Follows events from a simulated click, a direct send or the queue to the handlers that see them.
 * An unclaimed click gets the control's default handling, which sends a hit; a push button's hit
 * that nobody handles is followed by its command. Hits pass from the control through its embedders
 * to the window and then the application until a handler answers kEventHandled. Handlers write to
 * a log, and tests compare its order. Posted events wait in a queue until runUntilIdle, and
 * handlers put on the shared application target must be removed by the test that added them.
 */
#include "ToolkitTestSupport.h"

#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/EventTarget.h"

#include <string>
#include <vector>

using namespace platform;
using toolkit_test::ToolkitTest;

namespace {

// Log entries show the kinds as numbers: a hit is cntl/1, a click cntl/13, a value change 151 and
// a command cmds/1.
constexpr EventType kHit{kEventClassControl, kEventControlHit};
constexpr EventType kClick{kEventClassControl, kEventControlClick};
constexpr EventType kValueChanged{kEventClassControl, kEventControlValueFieldChanged};
constexpr EventType kCommand{kEventClassCommand, kEventCommandProcess};

// A recorder of what each handler saw, in order.
struct Log {
    std::vector<std::string> entries;

    // The returned function copies the name and answer but keeps a pointer to this log, so the log
    // must outlive the registration or at least its last call.
    EventHandlerFunction handler(std::string name, int answer) {
        return [this, name, answer](EventHandlerCall&, Event& event, void*) {
            std::string entry = name + ":" + fourCharCodeText(event.eventClass()) + "/" +
                                std::to_string(event.kind());
            // Command events get their ID appended, as in "window:cmds/1:doit"; other events end
            // after the kind.
            if (auto command = event.commandRecord()) {
                entry += ":" + fourCharCodeText(command->commandId);
            }
            entries.push_back(entry);
            return answer;
        };
    }
};

// Loads the "controls" window, shows it and keeps references to a push button and a check box that
// tests click by ID.
class Dispatch : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        mWindow = makeWindow("controls", "Controls");
        ASSERT_TRUE(mWindow);
        mWindow->show();
        mButton = control(mWindow, "push", 1); // command 'doit'
        mCheck = control(mWindow, "cbox", 2);
        // Empties the queue of anything set-up caused, so tests that count posted events or log
        // entries start from nothing.
        runUntilIdle();
    }

    ControlId buttonId() const { return makeControlId("push", 1); }

    WindowRef mWindow;
    ControlRef mButton;
    ControlRef mCheck;
    Log mLog;
};

TEST_F(Dispatch, AControlHandlerThatPassesOnLetsTheWindowsHandlerSeeTheHit) {
    struct Case {
        int controlAnswer;
        std::vector<std::string> expected;
    };
    // When the control passes the hit on, the window sees it and then the command. When the
    // control handles it, both later entries disappear.
    for (const Case& c :
         {Case{kEventNotHandled, {"control:cntl/1", "window:cntl/1", "window:cmds/1:doit"}},
          Case{kEventHandled, {"control:cntl/1"}}}) {
        Log log;
        EventHandlerRef onControl;
        EventHandlerRef onWindow;
        mButton->installEventHandler(log.handler("control", c.controlAnswer), {kHit}, nullptr,
                                     &onControl);
        mWindow->installEventHandler(log.handler("window", kEventNotHandled), {kHit, kCommand},
                                     nullptr, &onWindow);
        EXPECT_EQ(clickControl(*mWindow, buttonId()), kToolkitOk);
        EXPECT_EQ(log.entries, c.expected) << c.controlAnswer;
        // Both handlers point to this turn's log, while the button and window live on. Without
        // removal the next click would write to a destroyed log.
        removeEventHandler(onControl);
        removeEventHandler(onWindow);
    }
}

TEST_F(Dispatch, APushButtonWithoutHandlersSendsItsCommandToItsWindow) {
    // The window listens for the click as well, so its absence from the log shows that it was not
    // passed up.
    mWindow->installEventHandler(mLog.handler("window", kEventNotHandled),
                                 {kCommand, kClick, kHit});
    EXPECT_EQ(clickControl(*mWindow, buttonId()), kToolkitOk);
    // The button's default handling took the click; the hit passed on, so the command follows.
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"window:cntl/1", "window:cmds/1:doit"}));
}

TEST_F(Dispatch, TheNewestRegistrationRunsFirstAndEmbeddersComeBeforeTheWindow) {
    ControlRef pane = control(mWindow, "upan", 10);
    // Puts the pane on the button's route, between the button and the window.
    mButton->embedInto(*pane);
    mWindow->installEventHandler(mLog.handler("window", kEventNotHandled), {kHit});
    pane->installEventHandler(mLog.handler("pane", kEventNotHandled), {kHit});
    mButton->installEventHandler(mLog.handler("older", kEventNotHandled), {kHit});
    mButton->installEventHandler(mLog.handler("newer", kEventNotHandled), {kHit});
    applicationEventTarget().installEventHandler(mLog.handler("application", kEventNotHandled),
                                                 {kHit});
    clickControl(*mWindow, buttonId());
    // Age decides the order only within one target: "newer" runs before "older", but the window's
    // handler, the oldest of all, still runs after the pane's.
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"newer:cntl/1", "older:cntl/1", "pane:cntl/1",
                                                      "window:cntl/1", "application:cntl/1"}));
    // The application target is not part of the fixture, and its handler points to this fixture's
    // log, so it has to go before the test ends.
    applicationEventTarget().removeAllEventHandlers();
}

TEST_F(Dispatch, AHitHandledByAnyoneSendsNoCommand) {
    mWindow->installEventHandler(mLog.handler("window-command", kEventHandled), {kCommand});
    // Handling the hit at the window is enough to suppress the command, so the command handler
    // above logs nothing.
    mWindow->installEventHandler(mLog.handler("window-hit", kEventHandled), {kHit});
    clickControl(*mWindow, buttonId());
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"window-hit:cntl/1"}));
}

TEST_F(Dispatch, ACheckBoxTogglesAndReportsTheChangeBeforeItsHit) {
    ASSERT_EQ(mCheck->value(), 1);
    mCheck->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            mLog.entries.push_back(std::to_string(event.kind()) + "=" +
                                   std::to_string(mCheck->value()));
            if (event.kind() == kEventControlHit) {
                EXPECT_EQ(event.controlPart(), kControlPartCheckBox);
                EXPECT_EQ(event.control(), mCheck);
            }
            return kEventNotHandled;
        },
        {kClick, kValueChanged, kHit});
    EXPECT_EQ(clickControl(*mWindow, makeControlId("cbox", 2)), kToolkitOk);
    // The click arrives while the value is still 1. The default handling then toggles it, so the
    // change event and the hit both already read 0.
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"13=1", "151=0", "1=0"}));
    mCheck->setValue(1); // by code: reported too
    EXPECT_EQ(mLog.entries.back(), "151=1");
}

TEST_F(Dispatch, AClickTakenByAHandlerGetsNoDefaultHandling) {
    // Claiming the click stops the default handling that would have sent the hit, so neither a hit
    // nor a command reaches the window.
    mButton->installEventHandler(mLog.handler("control", kEventHandled), {kClick});
    mWindow->installEventHandler(mLog.handler("window", kEventNotHandled), {kHit, kCommand});
    clickControl(*mWindow, buttonId());
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"control:cntl/13"}));
}

TEST_F(Dispatch, AHandlerThatTracksTheMouseTakesTheClick) {
    Point where;
    int result = 0;
    EXPECT_EQ(mWindow->trackMouse(where, result), kNotTracking); // no click now
    // This handler answers kEventNotHandled, so it is the call to trackMouse that claims the
    // click, not the answer. A click can be tracked once; the second call finds it taken.
    mCheck->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            EXPECT_EQ(mWindow->trackMouse(where, result), kToolkitOk);
            EXPECT_EQ(mWindow->trackMouse(where, result), kNotTracking); // taken already
            return kEventNotHandled;
        },
        {kClick});
    mCheck->installEventHandler(mLog.handler("check", kEventNotHandled), {kHit, kValueChanged});
    clickControl(*mWindow, makeControlId("cbox", 2));
    EXPECT_EQ(result, kMouseTrackingReleased);
    EXPECT_TRUE(pointInRect(where, mCheck->bounds()));
    EXPECT_EQ(mCheck->value(), 1); // the default handling did not toggle it
    EXPECT_TRUE(mLog.entries.empty());
}

TEST_F(Dispatch, InAWindowOfClicksOnlyTheClickReachesTheWindowAndNothingFollows) {
    // The window's handler passes everything on, so it is this mode, not an answer, that keeps the
    // check box from toggling and sending a hit.
    mWindow->setClicksOnly(true);
    mWindow->installEventHandler(mLog.handler("window", kEventNotHandled),
                                 {kClick, kHit, kCommand});
    clickControl(*mWindow, makeControlId("cbox", 2));
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"window:cntl/13"}));
    EXPECT_EQ(mCheck->value(), 1);
}

TEST_F(Dispatch, CallNextHandlerRunsTheRestNowAndTheCallerAnswers) {
    mButton->installEventHandler(mLog.handler("older", kEventNotHandled), {kHit});
    mButton->installEventHandler(
        [&](EventHandlerCall& call, Event& event, void*) {
            mLog.entries.push_back("before");
            // Runs the older button handler and the window's handler before returning. Neither
            // handles the hit, so the result is the not-handled code, -9874.
            int rest = call.callNextHandler(event);
            mLog.entries.push_back("after:" + std::to_string(rest));
            // This answer replaces the one from the rest of the chain, which is why no command
            // follows although the window listens for it.
            return kEventHandled;
        },
        {kHit});
    mWindow->installEventHandler(mLog.handler("window", kEventNotHandled), {kHit, kCommand});
    clickControl(*mWindow, buttonId());
    EXPECT_EQ(mLog.entries,
              (std::vector<std::string>{"before", "older:cntl/1", "window:cntl/1", "after:-9874"}));
}

TEST_F(Dispatch, RemovingOneRegistrationLeavesAnotherMadeWithTheSameFunction) {
    EventHandlerFunction shared = mLog.handler("shared", kEventNotHandled);
    EventHandlerRef first;
    mButton->installEventHandler(shared, {kHit}, nullptr, &first);
    mWindow->installEventHandler(shared, {kHit});
    // The registrations hold their own copies, so clearing this variable does not affect them.
    shared = nullptr; // the caller's own function goes away
    // Removal goes by registration, not by function. The one entry logged below comes from the
    // window's registration, and a second removal reports that nothing is installed.
    EXPECT_EQ(removeEventHandler(first), kToolkitOk);
    EXPECT_EQ(removeEventHandler(first), kEventHandlerNotInstalled);
    clickControl(*mWindow, buttonId());
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"shared:cntl/1"}));
}

TEST_F(Dispatch, AHandlerRemovedDuringADispatchIsSkipped) {
    EventHandlerRef later;
    mButton->installEventHandler(mLog.handler("removed", kEventNotHandled), {kHit}, nullptr,
                                 &later);
    // Installed last and so run first, this handler removes the other one after the dispatch has
    // begun but before its turn.
    mButton->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            removeEventHandler(later);
            return kEventNotHandled;
        },
        {kHit});
    clickControl(*mWindow, buttonId());
    EXPECT_TRUE(mLog.entries.empty());
}

TEST_F(Dispatch, AHandlerMayDisposeItsOwnWindow) {
    WindowRef window = mWindow;
    window->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            // Disposing during the command marks the window as gone but leaves its controls intact
            // until the dispatch has unwound. The application's handler is then skipped even
            // though this one answers kEventNotHandled.
            window->dispose();
            mLog.entries.push_back("disposed");
            EXPECT_FALSE(mButton->isDisposed()); // taken apart after the dispatch
            return kEventNotHandled;
        },
        {kCommand});
    applicationEventTarget().installEventHandler(mLog.handler("application", kEventNotHandled),
                                                 {kCommand});
    EXPECT_EQ(clickControl(*window, buttonId()), kToolkitOk);
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"disposed"})); // the rest was skipped
    EXPECT_TRUE(window->isDisposed());
    EXPECT_TRUE(mButton->isDisposed());
    EXPECT_TRUE(allWindows().empty());
    // The reference is still usable, but a new click is refused with a status code.
    EXPECT_EQ(clickControl(*window, buttonId()), kWindowDisposed);
    applicationEventTarget().removeAllEventHandlers();
}

TEST_F(Dispatch, ADisposedTargetGetsNothing) {
    mButton->installEventHandler(mLog.handler("control", kEventHandled), {kHit});
    Event hit(kEventClassControl, kEventControlHit);
    mButton->dispose();
    // Sending to a disposed control is answered as not handled, and its handler does not run.
    EXPECT_EQ(sendEvent(*mButton, hit), kEventNotHandled);
    EXPECT_TRUE(mLog.entries.empty());
}

TEST_F(Dispatch, APostedCommandArrivesOnALaterTurnByPriority) {
    mWindow->installEventHandler(mLog.handler("window", kEventHandled), {kCommand});
    mWindow->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            // Posting from a handler never dispatches at once.
            postEvent(*mWindow, Event::command(fourCharCode("late")), EventPriority::Low);
            EXPECT_EQ(mLog.entries.size(), 0u);
            return kEventNotHandled;
        },
        {kHit});
    // The standard event is posted before the high one, so arrival in the opposite order proves
    // that priority outranks posting order.
    EXPECT_EQ(postEvent(*mWindow, Event::command(fourCharCode("IPcb")), EventPriority::Standard),
              kToolkitOk);
    EXPECT_EQ(postEvent(*mWindow, Event::command(fourCharCode("IPcm")), EventPriority::High),
              kToolkitOk);
    EXPECT_TRUE(mLog.entries.empty());
    EXPECT_EQ(postedEventCount(), 2u);
    // The click dispatches at once, so "doit" is logged ahead of the two events already waiting.
    // The queue then delivers high, standard and finally the low one posted during the hit.
    clickControl(*mWindow, buttonId());
    runUntilIdle();
    EXPECT_EQ(mLog.entries, (std::vector<std::string>{"window:cmds/1:doit", "window:cmds/1:IPcm",
                                                      "window:cmds/1:IPcb", "window:cmds/1:late"}));
}

TEST_F(Dispatch, AnEventPostedToAWindowThatIsGoneIsDropped) {
    int seen = 0;
    mWindow->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            ++seen;
            return kEventHandled;
        },
        {kCommand});
    Event event = Event::command(fourCharCode("IPcb"));
    // An event posted by itself must already carry a target; the overload used next supplies one.
    EXPECT_EQ(postEvent(event), kToolkitBadParameter); // no target
    postEvent(*mWindow, event);
    mWindow->dispose();
    // Dropping the fixture's references as well leaves the queued event with a window that this
    // test no longer holds. The event must leave the queue without reaching the handler.
    mWindow.reset();
    mButton.reset();
    mCheck.reset();
    runUntilIdle();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(postedEventCount(), 0u);
}

TEST_F(Dispatch, EventParametersAreTypedByName) {
    Event event(kEventClassControl, kEventControlHit);
    // Stored as a weak pointer, yet read back below as a ControlRef.
    event.setParameter(kEventParamDirectObject, std::weak_ptr<Control>(mButton));
    event.setParameter(kEventParamControlPart, std::int32_t{kControlPartButton});
    CommandRecord record;
    // The name exists but holds another type, and asking for the wrong type is reported as not
    // found.
    EXPECT_EQ(event.getParameter(kEventParamDirectObject, record), kEventParameterNotFound);
    ControlRef found;
    EXPECT_EQ(event.getParameter(kEventParamDirectObject, found), kToolkitOk);
    EXPECT_EQ(found, mButton);
    EXPECT_EQ(event.controlPart(), kControlPartButton);
    // The event was built here and never posted, so it has no target to deliver to.
    EXPECT_FALSE(event.postTarget());
    Event command = Event::command(CommandRecord{0, fourCharCode("IPcm"), nullptr, 0});
    EXPECT_EQ(command.commandRecord()->commandId, fourCharCode("IPcm"));
    EXPECT_FALSE(command.control()); // a command event carries no control
}

} // namespace
