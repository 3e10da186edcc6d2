#pragma once

// Input on behalf of a user, for tests and for scripted runs of the host
// (pdehost --script). Each call goes through the real GTK widget and signal, the
// same path a click or a key press takes, then runs the loop until it is idle.
//
// A call answers 0, or:
//   kControlNotFound   no control with that id in the window
//   kInputBlocked      the window is hidden or does not take input now (a sheet on it,
//                      another modal window, or a modal loop for another window)
//   kInputRefused      the control is hidden, disabled (itself or an embedder) or of a
//                      kind the input does not apply to
//   kInputIgnored      a handler took the click, so what should follow did not
//   kMenuItemNotFound, kMenuItemDisabled, kListItemNotFound
//
// An input that opens a modal loop (an alert, a dialog) returns only when that loop
// has ended. To act inside it, queue the actions first with whenWindowShown():
//   platform::whenWindowShown("One Line", [](platform::Window& alert) {
//       platform::clickControl(alert, platform::makeControlId("ok", 0));
//   });
//   platform::clickControl(panel, platform::makeControlId("conf", 10));

#include "platform/toolkit/ControlId.h"
#include "platform/toolkit/ControlKind.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/Window.h"

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Clicks the control: a push button, check box, pop-up button (its menu opens and
// is dismissed without a choice), radio group (part: the button's number from 1) or
// scroll bar (part: kControlPartUpArrow .. kControlPartPageDown).
int clickControl(Window& window, ControlId id, ControlPart part = kControlPartNone);

// Drags a scroll bar's thumb to value (clamped to its range).
int dragScrollThumb(Window& window, ControlId id, std::int32_t value);

// Clicks a pop-up button and chooses item (from 1) in its menu.
int pickPopupItem(Window& window, ControlId id, int item);

// Clicks a check box when its state differs from on (nothing when it is the same).
int setCheckBox(Window& window, ControlId id, bool on);

// Focuses an edit text and types text into it (UTF-8), replacing its text when
// replace is set, else inserting at the end.
int typeText(Window& window, ControlId id, std::string_view utf8, bool replace = true);

enum class Key { Return, Escape, Tab, ShiftTab, Up, Down, Left, Right, Space };
// Presses and releases a key in the window (to its focused control).
int pressKey(Window& window, Key key);

// Selects one row of a list view, as a click on it does (the others are deselected).
int selectListRow(Window& window, ControlId id, ItemId item);
// Opens or closes a container row's disclosure triangle.
int openListContainer(Window& window, ControlId id, ItemId item);
int closeListContainer(Window& window, ControlId id, ItemId item);
// Clicks a sortable column's header (the first click sorts ascending, the next one
// descending).
int clickListColumnHeader(Window& window, ControlId id, PropertyId column);

// Queues action for the next time a window of that name is shown: it runs on the
// loop turn after the show, inside whatever modal loop follows it. Queued actions
// for one name run one per show, in the order queued.
void whenWindowShown(std::string windowName, std::function<void(Window& window)> action);
// Number of queued actions not run yet, and forgetting them.
std::size_t pendingWindowActions();
void clearWindowActions();

// Whether the window takes user input now (visible and not blocked).
bool windowTakesInput(const Window& window);

} // namespace platform
