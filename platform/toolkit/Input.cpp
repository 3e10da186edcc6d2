/*
 * Performs user input by program: clicks, scrolling, typing, keys and list actions. The actions on
 * a control go through prepare, which finds it and refuses input a user could not give, then drive
 * its GTK widget so that the widget's own signals fire, and finish in settled, which lets the run
 * loop go idle before the status is answered. pressKey addresses a window instead and feeds it
 * synthetic key events. Separately, a queue in the toolkit's globals holds actions by window name
 * until scheduleWindowActions takes them out.
 */
#include "platform/toolkit/Input.h"

#include "platform/foundation/RunLoop.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/ModalLoop.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/ListViewState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/NextTurn.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/WindowFocus.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <algorithm>
#include <initializer_list>

namespace platform {

namespace {

// Whether sheet is shown on base, directly or on a sheet of it.
bool isSheetOf(const Window& sheet, const Window& base) {
    // Climbs from parent to parent until sheetParent no longer answers kToolkitOk. A window does
    // not count as a sheet of itself, so callers compare for equality separately.
    WindowRef parent;
    for (const Window* each = &sheet; each->sheetParent(parent) == kToolkitOk;
         each = parent.get()) {
        if (parent.get() == &base) {
            return true;
        }
    }
    return false;
}

// The frontmost visible movable-modal or application-modal window, or null.
WindowRef frontModalWindow() {
    WindowRef front;
    for (const auto& window : toolkitGlobals().windows) {
        // The greatest frontSerial wins; hidden windows are passed over, so a hidden modal window
        // blocks nothing.
        if (window->isVisible() && isModalClass(window->windowClass()) &&
            (!front || window->internals().frontSerial > front->internals().frontSerial)) {
            front = window;
        }
    }
    return front;
}

// Common checks before input to a control. Their order decides the status when several apply: a
// missing control is reported before a blocked window, and a blocked window before a hidden
// control or one of the wrong kind. out is set only on kToolkitOk.
int prepare(Window& window, ControlId id, std::initializer_list<ControlKind> kinds,
            ControlRef& out) {
    if (window.isDisposed()) {
        return kWindowDisposed;
    }
    ControlRef control = window.findControl(id);
    if (!control) {
        return kControlNotFound;
    }
    if (!windowTakesInput(window)) {
        return kInputBlocked;
    }
    if (!control->isVisible() || !control->acceptsInput() ||
        std::find(kinds.begin(), kinds.end(), control->kind()) == kinds.end()) {
        return kInputRefused;
    }
    out = std::move(control);
    return kToolkitOk;
}

// Lets the work set off by the input finish, then passes status through unchanged, so a caller
// sees the effects as soon as the call returns.
int settled(int status) {
    RunLoop::runUntilIdle();
    return status;
}

// Emits the range's own change-value signal. For steps and pages value is where the bar stands
// now; for a jump it is the position wanted. The signal returns a boolean, so handled must be
// there to receive it, but it does not affect the status.
int scrollTo(Control& control, GtkScrollType scroll, double value) {
    gboolean handled = FALSE;
    g_signal_emit_by_name(controlWidget(control), "change-value", scroll, value, &handled);
    return settled(kToolkitOk);
}

// Builds one key event and hands it straight to GTK. The GTK window must be realized, as the event
// needs its GdkWindow.
void sendKey(GtkWidget* gtkWindow, guint keyval, GdkModifierType modifiers, GdkEventType type) {
    GdkWindow* gdkWindow = gtk_widget_get_window(gtkWindow);
    GdkDisplay* display = gdk_window_get_display(gdkWindow);
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference to the window, so the event must own one.
    event->key.window = GDK_WINDOW(g_object_ref(gdkWindow));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = modifiers;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The first key that yields keyval is used. When the keymap has none, the hardware code and
    // group stay as gdk_event_new left them.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys,
                                          &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    // A new event names no device, and GTK expects one on key events.
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

} // namespace

// Applies three limits: a window with a sheet attached takes nothing, a running modal loop admits
// its own window and sheets on it, and so does the frontmost modal window. With a sheet open on
// the modal loop's window, the sheet therefore takes input and the window below it does not.
bool windowTakesInput(const Window& window) {
    if (!window.isVisible() || window.attachedSheet()) {
        return false;
    }
    WindowRef loop = modalLoopWindow();
    if (loop && loop.get() != &window && !isSheetOf(window, *loop)) {
        return false;
    }
    WindowRef modal = frontModalWindow();
    if (modal && modal.get() != &window && !isSheetOf(window, *modal)) {
        return false;
    }
    return true;
}

int clickControl(Window& window, ControlId id, ControlPart part) {
    ControlRef control;
    int status = prepare(window, id,
                         {ControlKind::PushButton, ControlKind::CheckBox, ControlKind::PopupButton,
                          ControlKind::RadioGroup, ControlKind::ScrollBar},
                         control);
    if (status != kToolkitOk) {
        return status;
    }
    auto& state = control->internals();
    switch (control->kind()) {
    case ControlKind::RadioGroup:
        // Parts count from 1, so with three buttons part 2 clicks radioButtons[1], and 0 or 4 is
        // refused.
        if (part < 1 || part > static_cast<int>(state.radioButtons.size())) {
            return kToolkitBadParameter;
        }
        gtk_button_clicked(GTK_BUTTON(state.radioButtons[part - 1]));
        return settled(kToolkitOk);
    case ControlKind::ScrollBar: {
        double value = control->value();
        switch (part) {
        case kControlPartUpArrow:
            return scrollTo(*control, GTK_SCROLL_STEP_BACKWARD, value);
        case kControlPartDownArrow:
            return scrollTo(*control, GTK_SCROLL_STEP_FORWARD, value);
        case kControlPartPageUp:
            return scrollTo(*control, GTK_SCROLL_PAGE_BACKWARD, value);
        case kControlPartPageDown:
            return scrollTo(*control, GTK_SCROLL_PAGE_FORWARD, value);
        default:
            return kToolkitBadParameter;
        }
    }
    case ControlKind::PopupButton:
        gtk_button_clicked(GTK_BUTTON(state.widget));
        // Asked for after the click, since handlers of the click have run by now. An open menu is
        // closed here so that it does not stay up after the call.
        if (Menu* menu = control->menu(); menu && menu->isOpen()) {
            closeMenu(*menu); // a click without a choice
        }
        return settled(kToolkitOk);
    default:
        gtk_button_clicked(GTK_BUTTON(state.widget));
        return settled(kToolkitOk);
    }
}

// Passes value on as it is; no range check is made here.
int dragScrollThumb(Window& window, ControlId id, std::int32_t value) {
    ControlRef control;
    int status = prepare(window, id, {ControlKind::ScrollBar}, control);
    if (status != kToolkitOk) {
        return status;
    }
    return scrollTo(*control, GTK_SCROLL_JUMP, value);
}

// Opens the menu with a click, then chooses the item. Items count from 1. Every refusal after the
// menu opened closes it again first, so no open menu is left behind.
int pickPopupItem(Window& window, ControlId id, int item) {
    ControlRef control;
    int status = prepare(window, id, {ControlKind::PopupButton}, control);
    if (status != kToolkitOk) {
        return status;
    }
    gtk_button_clicked(GTK_BUTTON(controlWidget(*control)));
    Menu* menu = control->menu();
    // The click opened nothing, for example because there is no menu.
    if (menu == nullptr || !menu->isOpen()) {
        return settled(kInputIgnored);
    }
    if (item < 1 || item > menu->itemCount()) {
        closeMenu(*menu);
        return settled(kMenuItemNotFound);
    }
    if (!menu->isItemEnabled(item)) {
        closeMenu(*menu);
        return settled(kMenuItemDisabled);
    }
    // TRUE asks GTK to close the menu shell as well as activate the item.
    gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu->internals().menu),
                                 menuItemWidget(*menu, item), TRUE);
    // Looked up again because the choice may have run handlers that changed the control's menu.
    if (Menu* still = control->menu(); still && still->isOpen()) {
        closeMenu(*still);
    }
    return settled(kToolkitOk);
}

int setCheckBox(Window& window, ControlId id, bool on) {
    ControlRef control;
    int status = prepare(window, id, {ControlKind::CheckBox}, control);
    if (status != kToolkitOk) {
        return status;
    }
    // Only the value 1 counts as on. A box already in the wanted state gets no click, so no hit is
    // sent; otherwise it is clicked once and the new value is not read back.
    if ((control->value() == 1) == on) {
        return kToolkitOk;
    }
    gtk_button_clicked(GTK_BUTTON(controlWidget(*control)));
    return settled(kToolkitOk);
}

int typeText(Window& window, ControlId id, std::string_view utf8, bool replace) {
    ControlRef control;
    int status = prepare(window, id, {ControlKind::EditText}, control);
    if (status != kToolkitOk) {
        return status;
    }
    // Checked before the focus moves or text is deleted, so malformed text changes nothing.
    if (!g_utf8_validate(utf8.data(), static_cast<gssize>(utf8.size()), nullptr)) {
        return kToolkitBadParameter;
    }
    GtkWidget* entry = controlWidget(*control);
    gtk_widget_grab_focus(entry);
    GtkEditable* editable = GTK_EDITABLE(entry);
    if (replace) {
        gtk_editable_delete_text(editable, 0, -1);
    }
    // Positions count characters while the inserted length counts bytes. Adding "é" to "ab" starts
    // at position 2 with a length of 2 bytes, and GTK moves position to 3, where the cursor then
    // goes.
    gint position = static_cast<gint>(g_utf8_strlen(gtk_entry_get_text(GTK_ENTRY(entry)), -1));
    std::string text(utf8);
    gtk_editable_insert_text(editable, text.c_str(), static_cast<gint>(text.size()), &position);
    gtk_editable_set_position(editable, position);
    return settled(kToolkitOk);
}

int pressKey(Window& window, Key key) {
    if (window.isDisposed()) {
        return kWindowDisposed;
    }
    if (!windowTakesInput(window)) {
        return kInputBlocked;
    }
    GtkWidget* gtkWindow = window.internals().gtkWindow;
    // Without a GdkWindow there is nothing to address the event to.
    if (gtk_widget_get_window(gtkWindow) == nullptr) {
        return kInputBlocked;
    }
    guint keyval = GDK_KEY_Return;
    GdkModifierType modifiers = static_cast<GdkModifierType>(0);
    switch (key) {
    case Key::Return:
        keyval = GDK_KEY_Return;
        break;
    case Key::Escape:
        keyval = GDK_KEY_Escape;
        break;
    case Key::Tab:
        keyval = GDK_KEY_Tab;
        break;
    case Key::ShiftTab:
        // GTK knows Shift-Tab as this separate key, with the shift modifier still set.
        keyval = GDK_KEY_ISO_Left_Tab;
        modifiers = GDK_SHIFT_MASK;
        break;
    case Key::Up:
        keyval = GDK_KEY_Up;
        break;
    case Key::Down:
        keyval = GDK_KEY_Down;
        break;
    case Key::Left:
        keyval = GDK_KEY_Left;
        break;
    case Key::Right:
        keyval = GDK_KEY_Right;
        break;
    case Key::Space:
        keyval = GDK_KEY_space;
        break;
    }
    // The key may dispose the window, as Return can by pressing a button. Both references keep the
    // objects valid until the release has been dealt with.
    WindowRef keep = std::static_pointer_cast<Window>(window.shared_from_this());
    g_object_ref(gtkWindow);
    giveKeyboardTo(window); // GTK moves the focus with Tab only in an active window
    sendKey(gtkWindow, keyval, modifiers, GDK_KEY_PRESS);
    // The press may have taken the GdkWindow away; the release is then left out.
    if (gtk_widget_get_window(gtkWindow) != nullptr) {
        sendKey(gtkWindow, keyval, modifiers, GDK_KEY_RELEASE);
    }
    g_object_unref(gtkWindow);
    return settled(kToolkitOk);
}

int selectListRow(Window& window, ControlId id, ItemId item) {
    ControlRef control;
    int status = prepare(window, id, {ControlKind::ListView}, control);
    if (status != kToolkitOk) {
        return status;
    }
    GtkTreePath* path = nullptr;
    if (!listItemPath(*control->listView(), item, &path)) {
        return kListItemNotFound;
    }
    // Moves the cursor to the row and selects it; FALSE keeps GTK from starting to edit a cell.
    // The path stays ours and is freed afterwards.
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(control->listView()->internals().tree), path, nullptr,
                             FALSE);
    gtk_tree_path_free(path);
    return settled(kToolkitOk);
}

namespace {

// Shared by opening and closing. GTK's answer is not used, so a row without children, or one
// already in the wanted state, still gives kToolkitOk.
int expandOrCollapse(Window& window, ControlId id, ItemId item, bool open) {
    ControlRef control;
    int status = prepare(window, id, {ControlKind::ListView}, control);
    if (status != kToolkitOk) {
        return status;
    }
    GtkTreePath* path = nullptr;
    if (!listItemPath(*control->listView(), item, &path)) {
        return kListItemNotFound;
    }
    GtkTreeView* tree = GTK_TREE_VIEW(control->listView()->internals().tree);
    if (open) {
        // FALSE opens this row only, not the containers inside it.
        gtk_tree_view_expand_row(tree, path, FALSE);
    } else {
        gtk_tree_view_collapse_row(tree, path);
    }
    gtk_tree_path_free(path);
    return settled(kToolkitOk);
}

} // namespace

int openListContainer(Window& window, ControlId id, ItemId item) {
    return expandOrCollapse(window, id, item, true);
}

int closeListContainer(Window& window, ControlId id, ItemId item) {
    return expandOrCollapse(window, id, item, false);
}

int clickListColumnHeader(Window& window, ControlId id, PropertyId column) {
    ControlRef control;
    int status = prepare(window, id, {ControlKind::ListView}, control);
    if (status != kToolkitOk) {
        return status;
    }
    GtkTreeViewColumn* header = listColumn(*control->listView(), column);
    if (header == nullptr) {
        return kToolkitBadParameter;
    }
    // GTK answers -1 for a column without a sort id; clicking its header would sort nothing.
    if (gtk_tree_view_column_get_sort_column_id(header) < 0) {
        return kInputRefused;
    }
    gtk_tree_view_column_clicked(header);
    return settled(kToolkitOk);
}

// Actions are kept in the order queued, and several may wait for the same name.
void whenWindowShown(std::string windowName, std::function<void(Window&)> action) {
    toolkitGlobals().windowActions.push_back({std::move(windowName), std::move(action)});
}

std::size_t pendingWindowActions() {
    return toolkitGlobals().windowActions.size();
}

void clearWindowActions() {
    toolkitGlobals().windowActions.clear();
}

// Takes at most one action, the oldest one queued for exactly this window's name. Two actions for
// one name therefore need two calls.
void scheduleWindowActions(Window& window) {
    auto& actions = toolkitGlobals().windowActions;
    auto it = std::find_if(actions.begin(), actions.end(), [&](const QueuedWindowAction& each) {
        return each.windowName == window.name();
    });
    if (it == actions.end()) {
        return;
    }
    // Moved out before the erase, which destroys the queue's element; having left the queue, the
    // action cannot be taken a second time.
    std::function<void(Window&)> action = std::move(it->action);
    actions.erase(it);
    runOnNextTurn(window, std::move(action));
}

} // namespace platform
