/*
 * Registers subclasses of GTK widgets, and a GtkBuilder subclass that creates them from interface
 * files. One table links GTK class names to these types: the builder reads it when a file names a
 * class, and fileClassName uses it to find the way back to the GTK class. Apart from the pane's
 * focus handling, the widget classes differ from their parents only in the accessible type set in
 * class init. Pop-up buttons stay out of the table, since they are made later from a push button.
 */
#include "platform/toolkit/gtk/ToolkitWidgets.h"

#include "platform/toolkit/gtk/ControlAccessibles.h"
#include "platform/toolkit/gtk/FocusOrder.h"

#include <cstring>

// GObject's type macros define C functions named after each type; they stay in
// this file.

namespace {

// GObject treats a pointer to an instance or class struct as a pointer to its parent's, so parent
// must stay the first member here and in the structs below.
struct KzoPane {
    GtkFixed parent;
};
struct KzoPaneClass {
    GtkFixedClass parent_class;
};
G_DEFINE_TYPE(KzoPane, kzo_pane, GTK_TYPE_FIXED)

gboolean paneFocus(GtkWidget* widget, GtkDirectionType direction) {
    // A handled move returns moved even when it is FALSE: that tells GTK the focus has left the
    // pane, and running the parent's handler too would search again in child order. Other
    // directions, and panes that aren't a window's root, go to the parent's handler.
    gboolean moved = FALSE;
    if (platform::moveFocusInLayoutOrder(widget, direction, moved)) {
        return moved;
    }
    return GTK_WIDGET_CLASS(kzo_pane_parent_class)->focus(widget, direction);
}

void kzo_pane_class_init(KzoPaneClass* klass) {
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->focus = paneFocus;
    // The accessible type belongs to the class, so it is set here, before an instance can be asked
    // for its accessible object.
    gtk_widget_class_set_accessible_type(widget, platform::paneAccessibleType());
}
void kzo_pane_init(KzoPane*) {}

struct KzoDrawingPane {
    GtkDrawingArea parent;
};
struct KzoDrawingPaneClass {
    GtkDrawingAreaClass parent_class;
};
G_DEFINE_TYPE(KzoDrawingPane, kzo_drawing_pane, GTK_TYPE_DRAWING_AREA)
void kzo_drawing_pane_class_init(KzoDrawingPaneClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass),
                                         platform::drawingPaneAccessibleType());
}
void kzo_drawing_pane_init(KzoDrawingPane*) {}

struct KzoGroupBox {
    GtkFrame parent;
};
struct KzoGroupBoxClass {
    GtkFrameClass parent_class;
};
G_DEFINE_TYPE(KzoGroupBox, kzo_group_box, GTK_TYPE_FRAME)
void kzo_group_box_class_init(KzoGroupBoxClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass),
                                         platform::groupBoxAccessibleType());
}
void kzo_group_box_init(KzoGroupBox*) {}

struct KzoPushButton {
    GtkButton parent;
};
struct KzoPushButtonClass {
    GtkButtonClass parent_class;
};
G_DEFINE_TYPE(KzoPushButton, kzo_push_button, GTK_TYPE_BUTTON)
void kzo_push_button_class_init(KzoPushButtonClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass),
                                         platform::pushButtonAccessibleType());
}
void kzo_push_button_init(KzoPushButton*) {}

struct KzoPopupButton {
    GtkButton parent;
};
struct KzoPopupButtonClass {
    GtkButtonClass parent_class;
};
G_DEFINE_TYPE(KzoPopupButton, kzo_popup_button, GTK_TYPE_BUTTON)
void kzo_popup_button_class_init(KzoPopupButtonClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass), platform::popupAccessibleType());
}
void kzo_popup_button_init(KzoPopupButton*) {}

struct KzoCheckBox {
    GtkCheckButton parent;
};
struct KzoCheckBoxClass {
    GtkCheckButtonClass parent_class;
};
G_DEFINE_TYPE(KzoCheckBox, kzo_check_box, GTK_TYPE_CHECK_BUTTON)
void kzo_check_box_class_init(KzoCheckBoxClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass),
                                         platform::checkBoxAccessibleType());
}
void kzo_check_box_init(KzoCheckBox*) {}

struct KzoMenuItem {
    GtkMenuItem parent;
};
struct KzoMenuItemClass {
    GtkMenuItemClass parent_class;
};
G_DEFINE_TYPE(KzoMenuItem, kzo_menu_item, GTK_TYPE_MENU_ITEM)
void kzo_menu_item_class_init(KzoMenuItemClass* klass) {
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(klass),
                                         platform::menuItemAccessibleType());
}
void kzo_menu_item_init(KzoMenuItem*) {}

// The class a file names, and ours made in its place.
struct ClassMapping {
    const char* fileClass;
    // A function and not a GType, because a type gets its number only at run time, when it is
    // first registered.
    GType (*type)();
};

const ClassMapping kMappings[] = {
    {"GtkFixed", kzo_pane_get_type},
    {"GtkDrawingArea", kzo_drawing_pane_get_type},
    {"GtkFrame", kzo_group_box_get_type},
    {"GtkButton", kzo_push_button_get_type},
    {"GtkCheckButton", kzo_check_box_get_type},
    {"GtkMenuItem", kzo_menu_item_get_type},
};

bool isOurType(GType type) {
    // The table can't answer for the pop-up type, as its GtkButton entry leads to the push button.
    if (type == kzo_popup_button_get_type()) {
        return true;
    }
    for (const auto& mapping : kMappings) {
        if (type == mapping.type()) {
            return true;
        }
    }
    return false;
}

struct KzoBuilder {
    GtkBuilder parent;
};
struct KzoBuilderClass {
    GtkBuilderClass parent_class;
};
G_DEFINE_TYPE(KzoBuilder, kzo_builder, GTK_TYPE_BUILDER)

GType builderTypeFromName(GtkBuilder* builder, const char* name) {
    // Names must match exactly, so GtkToggleButton, for instance, isn't taken for a GtkButton and
    // goes to GTK's own lookup.
    for (const auto& mapping : kMappings) {
        if (std::strcmp(name, mapping.fileClass) == 0) {
            return mapping.type();
        }
    }
    return GTK_BUILDER_CLASS(kzo_builder_parent_class)->get_type_from_name(builder, name);
}

void kzo_builder_class_init(KzoBuilderClass* klass) {
    GTK_BUILDER_CLASS(klass)->get_type_from_name = builderTypeFromName;
}
void kzo_builder_init(KzoBuilder*) {}

} // namespace

namespace platform {

GType paneWidgetType() {
    return kzo_pane_get_type();
}
GType drawingPaneWidgetType() {
    return kzo_drawing_pane_get_type();
}
GType groupBoxWidgetType() {
    return kzo_group_box_get_type();
}
GType pushButtonWidgetType() {
    return kzo_push_button_get_type();
}
GType popupButtonWidgetType() {
    return kzo_popup_button_get_type();
}
GType checkBoxWidgetType() {
    return kzo_check_box_get_type();
}
GType menuItemWidgetType() {
    return kzo_menu_item_get_type();
}

GtkBuilder* newInterfaceBuilder() {
    // gtk_builder_new would make a plain GtkBuilder, without the name lookup above.
    return GTK_BUILDER(g_object_new(kzo_builder_get_type(), nullptr));
}

const char* fileClassName(GtkWidget* widget) {
    GType type = G_OBJECT_TYPE(widget);
    // A KzoPopupButton goes up one step to GtkButton, which isn't in the toolkit's set, and gives
    // "GtkButton"; a GtkLabel gives its own name at once.
    while (isOurType(type)) {
        type = g_type_parent(type);
    }
    return g_type_name(type);
}

GtkWidget* replaceWithPopupButton(GtkWidget* button, GtkWidget* menu) {
    GtkWidget* popup = GTK_WIDGET(g_object_new(kzo_popup_button_get_type(), nullptr));
    const char* name = gtk_widget_get_name(button);
    // A widget without a name reports its class name instead. Copying that would leave the pop-up
    // with the explicit name "KzoPushButton", which nobody gave it.
    if (name != nullptr && std::strcmp(name, G_OBJECT_TYPE_NAME(button)) != 0) {
        gtk_widget_set_name(popup, name);
    }
    int width = -1;
    int height = -1;
    gtk_widget_get_size_request(button, &width, &height);
    gtk_widget_set_size_request(popup, width, height);
    // GTK attaches a menu to one widget at a time, so the old link must go before the pop-up can
    // take the menu. A menu attached elsewhere is left alone.
    if (menu != nullptr && gtk_menu_get_attach_widget(GTK_MENU(menu)) == button) {
        gtk_menu_detach(GTK_MENU(menu));
    }
    return popup;
}

} // namespace platform
