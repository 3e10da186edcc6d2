/*
 * Drives the toolkit's simulated input (clicks, typing, keys, menu picks, thumb drags) and checks
 * the returned status, the control's new state and the events that reach the window. Each test
 * starts with a fresh, shown window from the controls fixture, whose starting values the
 * expectations rely on. Tests that care about events call recordWindow before sending input and
 * then compare the whole list, which also catches extra or misordered events.
 */
#include "ToolkitTestSupport.h"

#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Menu.h"

#include <string>
#include <vector>

using namespace platform;
using toolkit_test::ToolkitTest;

namespace {

constexpr EventType kHit{kEventClassControl, kEventControlHit};
constexpr EventType kClick{kEventClassControl, kEventControlClick};
// The two control events differ in time: the click arrives before a popup's menu opens, while the
// hit reports a completed action.
constexpr EventType kCommand{kEventClassCommand, kEventCommandProcess};

class Input : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        mWindow = makeWindow("controls", "Controls");
        ASSERT_TRUE(mWindow);
        mWindow->show();
        // Lets pending GTK work for the show finish before a test sends input.
        runUntilIdle();
    }

    // Records the parts of every hit and every command that reach the window.
    void recordWindow() {
        mWindow->installEventHandler(
            [this](EventHandlerCall&, Event& event, void*) {
                if (event.eventClass() == kEventClassCommand) {
                    seen.push_back("command " + fourCharCodeText(event.commandRecord()->commandId));
                } else {
                    seen.push_back("hit " + controlIdText(event.control()->id()) + " part " +
                                   std::to_string(event.controlPart()));
                }
                // Recording must not consume the event, so that default handling still follows.
                return kEventNotHandled;
            },
            {kHit, kCommand});
    }

    WindowRef mWindow;
    // Filled in arrival order by recordWindow's handler; it stays empty in a test that never
    // installs it.
    std::vector<std::string> seen;
};

TEST_F(Input, ChoosingAPopupItemSetsItsValueAndSendsTheHit) {
    recordWindow();
    const ControlId popup = makeControlId("popb", 3);
    // Items count from 1 and the popup starts at 2, so a value of 1 proves that the pick changed
    // it.
    EXPECT_EQ(pickPopupItem(*mWindow, popup, 1), kToolkitOk);
    EXPECT_EQ(control(mWindow, "popb", 3)->value(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"hit popb:3 part 2"}));
    EXPECT_FALSE(control(mWindow, "popb", 3)->menu()->isOpen());
}

TEST_F(Input, ADisabledMenuItemCannotBeChosen) {
    recordWindow();
    const ControlId popup = makeControlId("popb", 3);
    EXPECT_EQ(pickPopupItem(*mWindow, popup, 3), kMenuItemDisabled); // disabled in the file
    // The menu has three items, so 4 is reported as missing rather than disabled.
    EXPECT_EQ(pickPopupItem(*mWindow, popup, 4), kMenuItemNotFound);
    // A handler may disable items when the click arrives, before the menu opens.
    ControlRef control = mWindow->findControl(popup);
    // The handler runs inside pickPopupItem, after the call has begun but before the item is
    // chosen. Item 1 was enabled until then, so the refusal shows that the enabled state is read
    // after the click event and not up front.
    control->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            control->menu()->disableItem(1);
            return kEventNotHandled; // so that the menu opens
        },
        {kClick});
    EXPECT_EQ(pickPopupItem(*mWindow, popup, 1), kMenuItemDisabled);
    // All three refused picks leave the starting value 2 and send no hit.
    EXPECT_EQ(control->value(), 2);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(control->menu()->isOpen());
}

TEST_F(Input, APopupWhoseClickIsTakenOpensNoMenu) {
    ControlRef control = mWindow->findControl(makeControlId("popb", 3));
    control->installEventHandler([](EventHandlerCall&, Event&, void*) { return kEventHandled; },
                                 {kClick});
    // Taking the click stops the default handling that would open the menu, so the pick reports
    // that its input was ignored and the value stays at 2.
    EXPECT_EQ(pickPopupItem(*mWindow, makeControlId("popb", 3), 1), kInputIgnored);
    EXPECT_EQ(control->value(), 2);
}

TEST_F(Input, InputGoesOnlyToVisibleEnabledControlsOfTheRightKind) {
    struct Case {
        const char* signature;
        int id;
        int status;
    };
    ControlRef hiddenButton = control(mWindow, "push", 1);
    hiddenButton->setVisible(false);
    for (const Case& c : {Case{"push", 1, kInputRefused},  // hidden
                          Case{"cbox", 91, kInputRefused}, // hidden and disabled in the file
                          Case{"stxt", 4, kInputRefused},  // not clickable
                          Case{"none", 0, kControlNotFound}}) {
        // One status covers hidden, disabled and unclickable controls; an id that no control has
        // gets a status of its own.
        EXPECT_EQ(clickControl(*mWindow, makeControlId(c.signature, c.id)), c.status)
            << c.signature;
    }
    hiddenButton->setVisible(true);
    // The button is made visible again first, so that being disabled is the one reason left for
    // the refusal.
    hiddenButton->disable();
    EXPECT_EQ(clickControl(*mWindow, makeControlId("push", 1)), kInputRefused);
    mWindow->hide();
    // This check box could be clicked while the window was shown; hiding the window blocks input
    // before the control's own state counts.
    EXPECT_EQ(clickControl(*mWindow, makeControlId("cbox", 2)), kInputBlocked);
}

TEST_F(Input, TypedTextReplacesOrExtendsTheFieldsText) {
    const ControlId field = makeControlId("etxt", 5);
    EXPECT_EQ(typeText(*mWindow, field, "10.0.0.5"), kToolkitOk);
    EXPECT_EQ(mWindow->findControl(field)->text()->utf8(), "10.0.0.5");
    EXPECT_EQ(typeText(*mWindow, field, "7", false), kToolkitOk);
    EXPECT_EQ(mWindow->findControl(field)->text()->utf8(), "10.0.0.57");
    EXPECT_TRUE(mWindow->findControl(field)->hasKeyboardFocus());
    EXPECT_EQ(mWindow->focusedControl(), mWindow->findControl(field));
    // The byte 0xFF never occurs in valid UTF-8, so the text is rejected as a bad parameter.
    EXPECT_EQ(typeText(*mWindow, field, "\xFF"), kToolkitBadParameter);
    EXPECT_EQ(typeText(*mWindow, makeControlId("push", 1), "x"), kInputRefused);
}

TEST_F(Input, ReturnAndEscapePressTheDefaultAndTheCancelButton) {
    WindowRef dialog = makeWindow("dialogs", "Dialog");
    ASSERT_TRUE(dialog);
    dialog->show();
    std::vector<std::string> commands;
    dialog->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            commands.push_back(fourCharCodeText(event.commandRecord()->commandId));
            // Marks the commands as handled, so no further handling follows the recording.
            return kEventHandled;
        },
        {kCommand});
    EXPECT_EQ(dialog->defaultButton(), control(dialog, "ok", 0));
    EXPECT_EQ(dialog->cancelButton(), control(dialog, "canc", 0));
    EXPECT_EQ(pressKey(*dialog, Key::Return), kToolkitOk);
    EXPECT_EQ(pressKey(*dialog, Key::Escape), kToolkitOk);
    control(dialog, "ok", 0)->disable();
    EXPECT_EQ(pressKey(*dialog, Key::Return),
              kToolkitOk); // a disabled default button is not pressed
    // Return sent the first command and Escape the second. The Return after disabling the button
    // also answers kToolkitOk but adds nothing, so the status alone does not tell whether a button
    // was pressed.
    EXPECT_EQ(commands, (std::vector<std::string>{"ok  ", "not!"}));
    EXPECT_EQ(pressKey(*mWindow, Key::Return), kInputBlocked); // the dialog is modal
}

TEST_F(Input, TabMovesTheKeyboardFocusAndSpaceClicksTheFocusedCheckBox) {
    ControlRef check = control(mWindow, "cbox", 2);
    ASSERT_EQ(check->setKeyboardFocus(), kToolkitOk);
    EXPECT_EQ(pressKey(*mWindow, Key::Space), kToolkitOk);
    // The box is on in the file, so one press of Space turns it off.
    EXPECT_EQ(check->value(), 0);
    EXPECT_EQ(pressKey(*mWindow, Key::Tab), kToolkitOk);
    EXPECT_FALSE(check->hasKeyboardFocus());
    EXPECT_EQ(control(mWindow, "stxt", 4)->setKeyboardFocus(), kInputRefused);
}

TEST_F(Input, ScrollBarArrowsReportTheirPartAndOnlyTheThumbMovesTheValue) {
    recordWindow();
    const ControlId bar = makeControlId("sbar", 7);
    EXPECT_EQ(clickControl(*mWindow, bar, kControlPartDownArrow), kToolkitOk);
    EXPECT_EQ(clickControl(*mWindow, bar, kControlPartPageUp), kToolkitOk);
    // The arrow and page clicks send their hits but leave the value at 3: stepping is left to the
    // program's handlers.
    EXPECT_EQ(mWindow->findControl(bar)->value(), 3);
    EXPECT_EQ(dragScrollThumb(*mWindow, bar, 8), kToolkitOk);
    EXPECT_EQ(mWindow->findControl(bar)->value(), 8);
    EXPECT_EQ(dragScrollThumb(*mWindow, bar, 40), kToolkitOk);
    // A drag to 40 stops at the bar's maximum of 10 and still sends a hit.
    EXPECT_EQ(mWindow->findControl(bar)->value(), 10);
    EXPECT_EQ(clickControl(*mWindow, bar, kControlPartButton), kToolkitBadParameter);
    EXPECT_EQ(seen, (std::vector<std::string>{"hit sbar:7 part 21", "hit sbar:7 part 22",
                                              "hit sbar:7 part 129", "hit sbar:7 part 129"}));
}

TEST_F(Input, ARadioGroupsValueIsItsChosenButton) {
    recordWindow();
    const ControlId group = makeControlId("rgrp", 6);
    EXPECT_EQ(mWindow->findControl(group)->value(), 1);
    // The argument 2 is the number of the button within the group, whereas the hit recorded below
    // carries part 12.
    EXPECT_EQ(clickControl(*mWindow, group, 2), kToolkitOk);
    EXPECT_EQ(mWindow->findControl(group)->value(), 2);
    EXPECT_EQ(clickControl(*mWindow, group, 3), kToolkitBadParameter);
    EXPECT_EQ(seen, (std::vector<std::string>{"hit rgrp:6 part 12"}));
}

TEST_F(Input, ARadioGroupTakesTheKeyboardFocusOnItsChosenButton) {
    ControlRef group = control(mWindow, "rgrp", 6);
    // Button 2 is chosen first, so the focus has to work on a button other than the one the file
    // selects.
    ASSERT_EQ(clickControl(*mWindow, group->id(), 2), kToolkitOk);
    ASSERT_EQ(group->setKeyboardFocus(), kToolkitOk);
    EXPECT_TRUE(group->hasKeyboardFocus());
    EXPECT_EQ(pressKey(*mWindow, Key::Tab), kToolkitOk);
    EXPECT_FALSE(group->hasKeyboardFocus());
}

TEST_F(Input, SettingACheckBoxClicksItOnlyWhenItsStateDiffers) {
    recordWindow();
    const ControlId box = makeControlId("cbox", 2);
    EXPECT_EQ(setCheckBox(*mWindow, box, true), kToolkitOk); // on already
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(setCheckBox(*mWindow, box, false), kToolkitOk);
    // The first call found the box on and sent nothing; this one differs from the current state,
    // so it goes through a real click and produces the single hit.
    EXPECT_EQ(mWindow->findControl(box)->value(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"hit cbox:2 part 11"}));
}

TEST_F(Input, QueuedActionsForAWindowRunOnePerShowInOrder) {
    std::vector<int> ran;
    // Actions are queued by window name before any such window exists. Each show takes one from
    // the front, so the second action waits for another show.
    whenWindowShown("Dialog", [&](Window&) { ran.push_back(1); });
    whenWindowShown("Dialog", [&](Window&) { ran.push_back(2); });
    EXPECT_EQ(pendingWindowActions(), 2u);
    WindowRef dialog = makeWindow("dialogs", "Dialog");
    dialog->show();
    runUntilIdle();
    EXPECT_EQ(ran, (std::vector<int>{1}));
    // Hiding first makes the next show count as a new one, which runs the second action and
    // empties the queue.
    dialog->hide();
    dialog->show();
    runUntilIdle();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(pendingWindowActions(), 0u);
}

} // namespace
