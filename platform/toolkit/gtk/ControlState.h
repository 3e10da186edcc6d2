#pragma once

// What a Control holds (internal), and the one place a control's GtkWidget is
// known: an accessibility layer finds each control's widget through
// controlWidget().

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/Menu.h"

#include <gtk/gtk.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct ControlState {
    Control* self = nullptr;
    ControlKind kind = ControlKind::UserPane;
    ControlId id;
    std::weak_ptr<Window> window;
    std::weak_ptr<Control> embedder;
    std::vector<ControlRef> embedded;
    bool root = false;
    bool disposed = false;

    Rect bounds;
    std::int32_t value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    bool shown = true;
    bool enabled = true;
    bool active = true;
    ControlPart hilite = kControlPartNone;

    StringRef title;
    StringRef text;
    StringRef tooltip;
    FontRecord font;
    FourCharCode command = 0;
    void* reference = nullptr;
    std::map<std::pair<FourCharCode, FourCharCode>, std::vector<std::uint8_t>> properties;
    std::function<void(Control&, DrawingPort&)> drawCallback;

    std::unique_ptr<Menu> menu;
    std::unique_ptr<ListView> list;

    // Accessibility (Accessibility.h).
    StringRef accessibleName;        // null: the label's text, else the default
    StringRef accessibleDescription; // null: the tooltip
    AccessibleRole accessibleRole = AccessibleRole::Automatic;
    bool decorative = false;
    std::weak_ptr<Control> label;                 // the static text that names this control
    std::vector<std::weak_ptr<Control>> labelled; // the controls this static text names
    std::optional<std::pair<std::int32_t, std::string>> announcedValue; // a pop-up's, last told

    // GTK side.
    GtkWidget* widget = nullptr; // placed in the window's root GtkFixed (a reference is held)
    GtkWidget* inner = nullptr;  // a list's tree view, a pop-up's label
    std::vector<GtkWidget*> radioButtons; // a radio group's buttons, in order
    GtkAdjustment* adjustment = nullptr;  // a scroll bar's (a reference is held)
    GtkCssProvider* fontCss = nullptr;
    int mirroring = 0; // > 0 while the toolkit writes the widget
};

// The control's GtkWidget (the outer one: a list's scrolled window), or null once
// disposed.
GtkWidget* controlWidget(const Control& control);

// The control whose widget (outer or inner) this is, or null.
Control* controlOfWidget(GtkWidget* widget);

// The control and everything it embeds, in embedding order (an embedder before
// what it embeds).
std::vector<Control*> controlSubtree(Control& control);

// Marks the control and everything it embeds disposed: their registrations end and
// their widgets go (destroyed on a later loop turn). The caller unlinks the control
// from its embedder.
void disposeControlTree(Control& control);

// Makes a control around an existing widget (from an interface file or made by
// Control::create) and connects its signals; the widget is not placed yet.
ControlRef adoptWidget(ControlKind kind, GtkWidget* widget, GtkWidget* inner);

// Puts every control of the subtree, in embedding order, into the root GtkFixed of
// its window (after the ones there), and writes the whole state into the widgets.
void placeSubtree(Control& control);

// Writes the control's state into its widget: one aspect, or everything.
void syncGeometry(Control& control);
void syncValue(Control& control);
void syncTexts(Control& control);
void syncFont(Control& control);
void syncTooltip(Control& control);
void syncVisibility(Control& control);  // the whole subtree
void syncSensitivity(Control& control); // the whole subtree
void syncAll(Control& control);

// Disconnects the toolkit's signals from the control's widgets and drops them
// (destroyed on a later loop turn), for a control being disposed.
void releaseWidgets(ControlState& state);

// Destroys a widget on a later turn of the loop, outside any of its signals.
void destroyWidgetLater(GtkWidget* widget);

} // namespace platform
