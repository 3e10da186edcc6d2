#pragma once

// The GTK widget classes controls are shown by (internal). Each one is a plain
// subclass of the GTK class an interface file names (GTK_IS_BUTTON holds for a
// pop-up button, GTK_IS_FIXED for a pane), made so that it carries the toolkit's
// own accessible object (ControlAccessibles.h): panes list the controls they embed,
// a pop-up is a combo box with its menu, actions run on the next loop turn. A
// window's root pane also moves the focus in layout order (FocusOrder.h).
//
// Interface files are read by a builder that makes these classes where the file
// names GtkFixed, GtkDrawingArea, GtkFrame, GtkButton, GtkCheckButton or
// GtkMenuItem. A GtkButton with a menu attached becomes a pop-up button when the
// toolkit takes it over (replaceWithPopupButton).

#include <gtk/gtk.h>

namespace platform {

GType paneWidgetType();        // GtkFixed: a window's root and user panes
GType drawingPaneWidgetType(); // GtkDrawingArea: a user pane that draws
GType groupBoxWidgetType();    // GtkFrame
GType pushButtonWidgetType();  // GtkButton
GType popupButtonWidgetType(); // GtkButton that opens a menu
GType checkBoxWidgetType();    // GtkCheckButton
GType menuItemWidgetType();    // GtkMenuItem

// A builder that makes the classes above in place of the GTK ones (a new
// reference).
GtkBuilder* newInterfaceBuilder();

// The class an interface file names for a widget: "GtkButton" for a pop-up button,
// the widget's own class name for GTK classes.
const char* fileClassName(GtkWidget* widget);

// A pop-up button made to replace button (a push button the builder made, already
// out of its container); menu, attached to button, is detached so that the pop-up
// can take it. The caller drops its reference to button. Answers a floating widget.
GtkWidget* replaceWithPopupButton(GtkWidget* button, GtkWidget* menu);

} // namespace platform
