// The keyboard, through the toolkit's input calls: Tab and Shift-Tab in layout
// order (also for controls embedded from another window), Space and Return on the
// focused control, Escape in a dialog, and where the focus goes when a modal
// window or sheet comes and goes.

#include "FocusOrder.h"
#include "ForeignGrab.h"
#include "ToolkitTestSupport.h"

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/gtk/WindowFocus.h"

#include <chrono>
#include <string>
#include <vector>

using namespace platform;
using kzotest::Focused;
using kzotest::FocusOrder;
using toolkit_test::ToolkitTest;

namespace {

// Records the hits and commands that reach a window.
class Recorder {
public:
    // The handler captures this, so a Recorder has to stay at its address for as long as the
    // window can send it events.
    explicit Recorder(Window& window) {
        window.installEventHandler(
            [this](EventHandlerCall&, Event& event, void*) {
                if (event.eventClass() == kEventClassCommand) {
                    seen.push_back("command " + fourCharCodeText(event.commandRecord()->commandId));
                } else {
                    seen.push_back("hit " + controlIdText(event.control()->id()));
                }
                // Answering "not handled" keeps the recorder a mere observer: other handlers and
                // the toolkit's own reaction still get the event.
                return kEventNotHandled;
            },
            {{kEventClassControl, kEventControlHit}, {kEventClassCommand, kEventCommandProcess}});
    }
    // Entries are in order of arrival. Codes are padded to four characters, so a button with id
    // "ok" and number 0 gives "hit ok  :0", and its command gives "command ok  ".
    std::vector<std::string> seen;
};

class Keyboard : public ToolkitTest {
protected:
    // The tests count on the state reached here: mRows is shown, the pending work has run, and the
    // focus rests on popb:1, from where their key presses are counted.
    void SetUp() override {
        ToolkitTest::SetUp();
        mRows = makeWindow("accessibility", "Rows");
        ASSERT_TRUE(mRows);
        mRows->show();
        runUntilIdle();
    }

    // The controls focused by pressing key count times.
    std::vector<std::string> press(Key key, int count) {
        // The focus is read after each press, so the control it started from is not in the result
        // unless the keys come back to it. A press that fails is reported and the loop goes on,
        // which keeps one entry for each press.
        std::vector<std::string> visited;
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(pressKey(*mRows, key), kToolkitOk);
            visited.push_back(Focused(*mRows));
        }
        return visited;
    }

    WindowRef mRows;
};

TEST_F(Keyboard, TabFollowsTheLayoutAndShiftTabGoesBack) {
    // cbox:51 sits inside the group grpb:5. The group is no stop of its own, but its check box
    // takes its place between the controls around it.
    const std::vector<std::string> order{"popb:1",  "cbox:2", "etxt:3",
                                         "cbox:51", "dflt:7", "ask :8"};
    EXPECT_EQ(FocusOrder(*mRows), order);
    EXPECT_EQ(Focused(*mRows), "popb:1"); // the first control takes the focus on show
    // There are six stops, so the sixth Tab wraps from ask :8 back to popb:1.
    EXPECT_EQ(press(Key::Tab, 6), (std::vector<std::string>{"cbox:2", "etxt:3", "cbox:51", "dflt:7",
                                                            "ask :8", "popb:1"}));
    // Going back from popb:1, the first stop, wraps to the last one, ask :8.
    EXPECT_EQ(press(Key::ShiftTab, 2), (std::vector<std::string>{"ask :8", "dflt:7"}));
}

struct RowCase {
    // Printed when the case fails, since the loop runs all cases through the same expectation.
    const char* what;
    // Each rectangle is left, top, width, height.
    std::vector<Rect> bounds; // made in this order, ids 1, 2, ...
    std::vector<int> order;
};

TEST_F(Keyboard, LayoutOrderGoesByRowsThenLeftToRight) {
    // In the first case the controls span 6 to 32, 10 to 30 and 4 to 34 vertically. They overlap
    // and count as one row, so the left edges 10, 200 and 300 decide: 2, 1, 3. Sorting by top edge
    // alone would give 3, 1, 2. In the last case control 2 overlaps both others but starts at 0,
    // above them, so it comes first although it is furthest right.
    const RowCase cases[] = {
        {"a row of different heights",
         {makeRect(200, 6, 80, 26), makeRect(10, 10, 80, 20), makeRect(300, 4, 30, 30)},
         {2, 1, 3}},
        {"rows from the top", {makeRect(10, 60, 80, 20), makeRect(10, 10, 80, 20)}, {2, 1}},
        {"a tall control beside rows starts its own row",
         {makeRect(10, 20, 80, 20), makeRect(400, 0, 16, 200), makeRect(10, 60, 80, 20)},
         {2, 1, 3}},
    };
    for (const RowCase& each : cases) {
        // Each case gets its own window, so no control of an earlier case can enter the order. The
        // window is never shown: the order comes from the layout alone.
        WindowRef window;
        ASSERT_EQ(Window::create(WindowClass::Document, makeRect(0, 0, 420, 220), window),
                  kToolkitOk);
        std::vector<ControlRef> buttons;
        for (std::size_t i = 0; i < each.bounds.size(); ++i) {
            ControlRef button =
                Control::createPushButton(*window, each.bounds[i], *String::create());
            // Ids start at 1 in the order of creation, so the number in an expected entry is the
            // position of its rectangle in bounds, counted from 1.
            button->setId(makeControlId("push", static_cast<int>(i) + 1));
            buttons.push_back(button);
        }
        std::vector<std::string> expected;
        for (int id : each.order) {
            expected.push_back("push:" + std::to_string(id));
        }
        EXPECT_EQ(FocusOrder(*window), expected) << each.what;
        window->dispose();
    }
}

TEST_F(Keyboard, ControlsMovedIntoTheHostsPaneTakeTheirPlaceInItsOrder) {
    WindowRef host;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(40, 40, 560, 340), host), kToolkitOk);
    // This button is created before the pane and everything in it, yet it comes last in the order
    // below, because it lies at the bottom right.
    ControlRef print =
        Control::createPushButton(*host, makeRect(460, 300, 90, 28), *String::create());
    print->setId(makeControlId("prnt", 1));
    ControlRef pane = Control::createUserPane(*host, makeRect(10, 10, 430, 270));
    ControlRef group = control(mRows, "grpb", 5);
    ControlRef ask = control(mRows, "ask", 8);
    // ask goes into the pane before the group, the reverse of the expected order. That shows that
    // position, not the order of embedding, decides.
    ASSERT_EQ(ask->embedInto(*pane), kToolkitOk);
    ASSERT_EQ(group->embedInto(*pane), kToolkitOk);
    // Both controls belong to the host by now, so disposing the window they came from must not
    // take them along. The checks below still find them, with the check box inside the group.
    mRows->dispose();
    host->show();
    runUntilIdle();
    EXPECT_EQ(FocusOrder(*host), (std::vector<std::string>{"cbox:51", "ask :8", "prnt:1"}));
    EXPECT_EQ(Focused(*host), "cbox:51");
    EXPECT_EQ(pressKey(*host, Key::Tab), kToolkitOk);
    EXPECT_EQ(Focused(*host), "ask :8");
    EXPECT_EQ(pressKey(*host, Key::Tab), kToolkitOk);
    EXPECT_EQ(Focused(*host), "prnt:1");
}

TEST_F(Keyboard, SpaceAndReturnWorkTheFocusedButtonAndReturnElsewherePressesTheDefault) {
    WindowRef confirm = makeWindow("accessibility", "Confirm");
    Recorder recorder(*confirm);
    // This handler is installed after the recorder's and is asked first. It handles the commands,
    // so the recorder sees the button's hits but no "command" entries.
    confirm->installEventHandler([&](EventHandlerCall&, Event&, void*) { return kEventHandled; },
                                 {{kEventClassCommand, kEventCommandProcess}}); // the dialog stays
    confirm->show();
    runUntilIdle();
    EXPECT_EQ(Focused(*confirm), "ok  :0"); // the default button, not the first button
    // The focus has to leave the default button first; otherwise Return could not show whether it
    // presses the focused button or the default one.
    ASSERT_TRUE(control(confirm, "canc", 0)->setKeyboardFocus() == kToolkitOk);
    EXPECT_EQ(pressKey(*confirm, Key::Space), kToolkitOk);
    EXPECT_EQ(pressKey(*confirm, Key::Return), kToolkitOk);
    // Both keys hit canc:0. Had Return gone to the default button, the second entry would be "hit
    // ok  :0".
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"hit canc:0", "hit canc:0"}));
}

TEST_F(Keyboard, SpaceTogglesTheFocusedCheckBoxAndReturnThenPressesTheDefault) {
    WindowRef dialog;
    ASSERT_EQ(Window::create(WindowClass::MovableModal, makeRect(0, 0, 300, 100), dialog),
              kToolkitOk);
    ControlRef check =
        Control::createCheckBox(*dialog, makeRect(10, 10, 150, 24), *String::fromUtf8("Fold"), 0);
    check->setId(makeControlId("fold", 1));
    ControlRef ok =
        Control::createPushButton(*dialog, makeRect(200, 60, 80, 28), *String::fromUtf8("OK"));
    ok->setId(makeControlId("ok", 0));
    ok->setCommand(fourCharCode("ok"));
    // Return on the check box needs a default button to press. The button also has a command, so
    // pressing it leaves two entries in the recorder.
    dialog->setDefaultButton(ok);
    Recorder recorder(*dialog);
    dialog->show();
    runUntilIdle();
    // The check box has the focus although the dialog has a default button, unlike in the Confirm
    // dialog, where the focus starts on the default button.
    ASSERT_EQ(dialog->focusedControl(), check);
    EXPECT_EQ(pressKey(*dialog, Key::Space), kToolkitOk);
    EXPECT_EQ(check->value(), 1);
    EXPECT_EQ(pressKey(*dialog, Key::Return), kToolkitOk);
    // The value is still the 1 that Space set; a Return that toggled as well would have put it
    // back to 0.
    EXPECT_EQ(check->value(), 1);
    // The check box has no command, so Space adds only a hit. The button sends its hit first and
    // then its command.
    EXPECT_EQ(recorder.seen,
              (std::vector<std::string>{"hit fold:1", "hit ok  :0", "command ok  "}));
}

TEST_F(Keyboard, APopupOpensWithSpaceAndArrowsAndReturnPickAnEnabledItem) {
    ControlRef popup = control(mRows, "popb", 1);
    Recorder recorder(*mRows);
    ASSERT_EQ(Focused(*mRows), "popb:1");
    EXPECT_EQ(pressKey(*mRows, Key::Space), kToolkitOk);
    ASSERT_TRUE(popup->menu()->isOpen());
    EXPECT_EQ(pressKey(*mRows, Key::Down), kToolkitOk); // "Long edge"
    EXPECT_EQ(pressKey(*mRows, Key::Down), kToolkitOk); // "Short edge" is greyed: "Booklet"
    EXPECT_EQ(pressKey(*mRows, Key::Return), kToolkitOk);
    EXPECT_FALSE(popup->menu()->isOpen());
    // The value is the item's position counted from 1. The menu opens on item 1, the first Down
    // goes to 2, and the second skips the greyed item 3 and lands on 4.
    EXPECT_EQ(popup->value(), 4);
    // Opening the menu and moving in it send nothing; the single hit comes with the choice.
    EXPECT_EQ(recorder.seen, std::vector<std::string>{"hit popb:1"});

    EXPECT_EQ(pressKey(*mRows, Key::Return), kToolkitOk); // Return opens it too
    ASSERT_TRUE(popup->menu()->isOpen());
    // The menu reopens on the chosen item 4, and Up skips the greyed item 3 as well, which leads
    // to 2.
    EXPECT_EQ(pressKey(*mRows, Key::Up), kToolkitOk);
    EXPECT_EQ(pressKey(*mRows, Key::Space), kToolkitOk); // and Space chooses
    EXPECT_EQ(popup->value(), 2);

    EXPECT_EQ(pressKey(*mRows, Key::Space), kToolkitOk);
    ASSERT_TRUE(popup->menu()->isOpen());
    EXPECT_EQ(pressKey(*mRows, Key::Escape), kToolkitOk); // closes it without a choice
    EXPECT_FALSE(popup->menu()->isOpen());
    EXPECT_EQ(popup->value(), 2);
    // Two choices were made, so there are two hits. Closing with Escape adds none.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"hit popb:1", "hit popb:1"}));
    EXPECT_EQ(Focused(*mRows), "popb:1");
}

// GTK shows no menu while another program holds the X server's grab. A menu a key
// opens then waits for the grab to end (here after 100 ms), so the arrows and
// Return that follow reach the menu, not the window.
TEST_F(Keyboard, AMenuOpenedDuringAnotherProgramsGrabOpensWhenTheGrabEnds) {
    ControlRef popup = control(mRows, "popb", 1);
    ASSERT_EQ(Focused(*mRows), "popb:1");
    toolkit_test::ForeignKeyboardGrab grab;
    // Without this check the test could pass with no grab in place, and would then say nothing
    // about the waiting.
    ASSERT_TRUE(grab.held());
    // The release is arranged before the key press, because the press itself has to wait for the
    // grab to end: the menu is expected to be open as soon as pressKey returns.
    grab.releaseAfter(std::chrono::milliseconds(100));
    EXPECT_EQ(pressKey(*mRows, Key::Space), kToolkitOk);
    ASSERT_TRUE(popup->menu()->isOpen());
    EXPECT_EQ(pressKey(*mRows, Key::Down), kToolkitOk); // "Long edge"
    EXPECT_EQ(pressKey(*mRows, Key::Return), kToolkitOk);
    // One Down from item 1 gives 2, so the arrow reached the menu. Had it gone to the window, the
    // value could not have changed this way.
    EXPECT_EQ(popup->value(), 2);
    EXPECT_EQ(Focused(*mRows), "popb:1");
}

TEST_F(Keyboard, EscapeSendsTheCancelButtonsCommandAndEndsTheDialogsLoop) {
    WindowRef confirm = makeWindow("accessibility", "Confirm");
    std::string ended;
    confirm->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            ended = fourCharCodeText(event.commandRecord()->commandId);
            confirm->hide();
            quitModalLoop(*confirm);
            return kEventHandled;
        },
        {{kEventClassCommand, kEventCommandProcess}});
    // This is registered before the dialog is shown because runModalLoop does not return until the
    // loop is quit. The key press therefore has to come from inside the loop.
    whenWindowShown("Confirm", [](Window& dialog) { pressKey(dialog, Key::Escape); });
    confirm->show();
    runModalLoop(*confirm);
    // "not!" is the command of the cancel button, so Escape takes the same path as a click on it.
    EXPECT_EQ(ended, "not!");
}

TEST_F(Keyboard, AListTakesTheArrowsAndSpaceTogglesTheCheckBoxCellOfItsRow) {
    WindowRef window = makeWindow("controls", "Controls");
    ControlRef list = control(window, "lstv", 11);
    std::vector<std::string> notes;
    std::vector<ItemId> toggled;
    list->listView()->setCallbacks(
        {[&](Control&, ItemId item, PropertyId property, ItemData& data, bool set) {
             // A set request is the list asking to store a new value, here from the check box
             // cell. It is only noted and accepted; nothing is stored.
             if (set) {
                 toggled.push_back(item);
             } else if (property == fourCharCode("name")) {
                 data.setText("Row " + std::to_string(item));
             }
             return kToolkitOk;
         },
         nullptr,
         [&](Control&, ItemId item, ListNotification message) {
             notes.push_back(std::to_string(static_cast<int>(message)) + " " +
                             std::to_string(item));
         }});
    // With no ids given, three items numbered from 1 are added at the top level.
    list->listView()->addItems(0, {}, 3);
    window->show();
    runUntilIdle();
    ASSERT_EQ(list->setKeyboardFocus(), kToolkitOk);
    EXPECT_EQ(pressKey(*window, Key::Down), kToolkitOk);
    EXPECT_EQ(pressKey(*window, Key::Down), kToolkitOk);
    // Each arrow replaces the selection, so one row is left after two presses. Which row it is
    // does not matter here: the later checks compare with this list.
    std::vector<ItemId> selected = list->listView()->selectedItems();
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_FALSE(notes.empty());
    EXPECT_EQ(pressKey(*window, Key::Space), kToolkitOk); // on the name: the row stays selected
    EXPECT_EQ(list->listView()->selectedItems(), selected);
    EXPECT_TRUE(toggled.empty());
    EXPECT_EQ(pressKey(*window, Key::Right), kToolkitOk); // to the check box cell
    EXPECT_EQ(pressKey(*window, Key::Space), kToolkitOk);
    // Exactly one set request came, for the selected row. The earlier Space on the name cell sent
    // none.
    EXPECT_EQ(toggled, selected); // the set request for the row's check box
    EXPECT_EQ(Focused(*window), "lstv:11");
}

TEST_F(Keyboard, AModalWindowTakesTheKeyboardAndGivesTheFocusBack) {
    // The focus is moved off the window's first control, so that getting cbox:51 back at the end
    // cannot be mistaken for the focus a window gets on its first show.
    ASSERT_EQ(control(mRows, "etxt", 3)->setKeyboardFocus(), kToolkitOk);
    EXPECT_EQ(pressKey(*mRows, Key::Tab), kToolkitOk); // the rows have the keyboard
    ASSERT_EQ(Focused(*mRows), "cbox:51");
    WindowRef confirm = makeWindow("accessibility", "Confirm");
    confirm->show();
    runUntilIdle();
    EXPECT_TRUE(hasKeyboard(*confirm));
    EXPECT_FALSE(hasKeyboard(*mRows));
    EXPECT_EQ(Focused(*confirm), "ok  :0");
    // The window has to remember its focused control while it lacks the keyboard, even if that
    // control is disabled for a time. Forgetting it on disable would make the last check fail.
    control(mRows, "cbox", 51)->disable(); // the panel greys it meanwhile, then not
    control(mRows, "cbox", 51)->enable();
    confirm->hide();
    runUntilIdle();
    EXPECT_TRUE(hasKeyboard(*mRows));
    EXPECT_EQ(Focused(*mRows), "cbox:51");
}

TEST_F(Keyboard, ASheetGivesTheFocusBackAndABlockerWithNothingToFocusLeavesTheKeyboard) {
    // One Tab leaves the initial popb:1, so a restored focus differs from a fresh one.
    pressKey(*mRows, Key::Tab);
    ASSERT_EQ(Focused(*mRows), "cbox:2");
    WindowRef sheet;
    ASSERT_EQ(Window::create(WindowClass::Sheet, makeRect(0, 0, 200, 80), sheet), kToolkitOk);
    Control::createPushButton(*sheet, makeRect(10, 40, 80, 28), *String::fromUtf8("Close"));
    ASSERT_EQ(sheet->showSheet(*mRows), kToolkitOk);
    runUntilIdle();
    EXPECT_TRUE(hasKeyboard(*sheet));
    sheet->hideSheet();
    runUntilIdle();
    EXPECT_TRUE(hasKeyboard(*mRows));
    EXPECT_EQ(Focused(*mRows), "cbox:2");

    WindowRef blocker;
    // An empty window without controls has nothing to focus. It still blocks the others as a modal
    // window, which separates blocking input from holding the keyboard.
    ASSERT_EQ(Window::create(WindowClass::MovableModal, makeRect(0, 0, 0, 0), blocker), kToolkitOk);
    blocker->show();
    runUntilIdle();
    EXPECT_FALSE(hasKeyboard(*blocker));
    // The blocked Tab must have no effect: the focus is still on cbox:2 at the end, not on etxt:3,
    // the next stop.
    EXPECT_EQ(pressKey(*mRows, Key::Tab), kInputBlocked);
    blocker->dispose();
    runUntilIdle();
    EXPECT_TRUE(hasKeyboard(*mRows));
    EXPECT_EQ(Focused(*mRows), "cbox:2");
}

} // namespace
