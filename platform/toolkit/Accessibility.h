#pragma once

// What assistive technologies (a screen reader such as Orca, over ATK and AT-SPI)
// learn about controls and windows, and the keyboard focus order.
//
// Defaults, without any call:
//  * Role by kind: push button "push button", check box "check box", pop-up button
//    "combo box" (its menu and items below it), static text "label", edit text
//    "text", radio group "panel" of "radio button"s, scroll bar "scroll bar",
//    separator "separator", user pane and group box "panel", list view "tree
//    table" (in a "scroll pane"), a window's root "filler". A document window is a
//    "frame", a modal window or sheet a "dialog", a sheet alert an "alert".
//  * Name: the control's own text where it shows one (a button's, check box's,
//    group box's or radio group's title, a static text's text; a pop-up's title,
//    else its chosen item's text). A name set here comes first, then the text of the
//    static text that labels the control (setAccessibleLabel), then the default.
//  * Description: the tooltip (Control::setTooltip, Menu::setItemTooltip), so the
//    reason a greyed item or control gives in its tooltip is read with it; one set
//    here replaces it.
//  * Value: a pop-up's is its chosen item (number and text; AT-SPI Selection and
//    Value); a check box is checked, unchecked or indeterminate; a scroll bar's is
//    its value; an edit text's is its text.
//  * Tree: a pane or group box contains the controls it embeds, in embedding order,
//    also when they were embedded from another window; a decorative control is left
//    out with everything it embeds.
// Changes of names, descriptions and values are announced to assistive
// technologies as they happen. Actions an assistive technology asks for (press,
// toggle, choose an item) run on the next loop turn through the same path as a
// user's click, so a modal loop they open never holds up the request.
//
// Keyboard (docs/toolkit.md, "Keyboard"): Tab and Shift-Tab move the focus in
// keyboardFocusOrder(); Space works the focused control; Return works a focused
// push button or pop-up, and presses the default button elsewhere; Escape presses
// the cancel button. A modal window or sheet with something to focus takes the
// keyboard when shown and gives it back to the control that had it when hidden.
//
// In an interface file, a static text's name field `label-for=SIGN:NUMBER` labels
// the first control with that id in the window, and `decorative` leaves a control
// out of the tree; the accessible-name and accessible-description of a widget's
// internal "accessible" child are read as set here.

#include "platform/foundation/String.h"

#include <memory>
#include <vector>

namespace platform {

class Control;
class Window;
using ControlRef = std::shared_ptr<Control>;

enum class AccessibleRole {
    Automatic, // the role of the control's kind or the window's class
    PushButton,
    MenuButton, // a push button that opens a menu
    CheckBox,
    PopupButton, // "combo box"
    StaticText,  // "label"
    EditText,    // "text"
    ScrollBar,
    Separator,
    Panel,
    Filler,
    Table,
    TreeTable,
    Image, // a picture that means something (an icon that is not decorative)
    Frame, // windows
    Dialog,
    Alert,
};

// --- Controls ---------------------------------------------------------------------

// The name read for the control (null or empty: back to the label's or the
// default), and the name read now.
void setAccessibleName(Control& control, const StringRef& name);
StringRef accessibleName(const Control& control);

// The description (null or empty: back to the tooltip), and the one read now.
void setAccessibleDescription(Control& control, const StringRef& description);
StringRef accessibleDescription(const Control& control);

// The role (Automatic: the kind's), and the one presented now (never Automatic).
void setAccessibleRole(Control& control, AccessibleRole role);
AccessibleRole accessibleRole(const Control& control);

// Makes the static text label name control: the control is "labelled by" the
// label and the label is a "label for" it; the control's name is the label's text
// unless a name was set. A control has one label (a new one replaces it); a label
// may name several controls. Answers 0, or kToolkitBadParameter when label is not
// a static text or is control, kWindowDisposed when either is disposed.
int setAccessibleLabel(Control& control, Control& label);
// Removes the control's label.
void clearAccessibleLabel(Control& control);
// The control's label, or null.
ControlRef accessibleLabel(const Control& control);
// The controls the static text labels, in the order they were related.
std::vector<ControlRef> labelledControls(const Control& label);

// A decorative control (an icon pane) is not announced: it and what it embeds are
// left out of the accessibility tree.
void setDecorative(Control& control, bool decorative);
bool isDecorative(const Control& control);

// --- Windows ----------------------------------------------------------------------

// The name read for the window (null or empty: its title).
void setAccessibleName(Window& window, const StringRef& name);
StringRef accessibleName(const Window& window);

// The role (Automatic: the class's).
void setAccessibleRole(Window& window, AccessibleRole role);
AccessibleRole accessibleRole(const Window& window);

// --- Focus order ------------------------------------------------------------------

// The controls Tab visits in the window, in order: the window's controls in layout
// order, those that take the keyboard focus now (visible, enabled, of a kind with
// keyboard input). Layout order: an embedder's controls are ordered in rows (two
// controls share a row when each one's vertical centre lies within the other's
// height), rows from the top, each row from the left, and everything a pane
// embeds comes right where the pane does.
std::vector<ControlRef> keyboardFocusOrder(const Window& window);

} // namespace platform
