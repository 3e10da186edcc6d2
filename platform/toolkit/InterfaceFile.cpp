/*
 * Turns GtkBuilder XML text into toolkit windows. Opening a file reads its text, lists the ids of
 * its top-level windows with a light XML pass, then builds those windows once as a trial and
 * disposes of them; only after that is an InterfaceFile made to hold the text and the names.
 * makeWindow() parses the stored text again, so two instances of a window share no widgets.
 * WindowBuilder does the conversion: it reads a widget's kind and starting values, moves the
 * widget into the window's root GtkFixed and keeps the nesting as embedder links between controls.
 */
#include "platform/toolkit/InterfaceFile.h"

#include "platform/foundation/Bundle.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/gtk/ControlAccessibility.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/NameFields.h"
#include "platform/toolkit/gtk/ToolkitWidgets.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <atomic>
#include <gtk/gtk.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace platform {

namespace {

// --- Reading the file ------------------------------------------------------------

struct WindowScan {
    // Number of elements open now: 1 inside the root element, 2 inside a direct child of it.
    int depth = 0;
    std::vector<std::string> windows;
};

// names and values run in parallel, and a null ends names. The depth goes up before any early
// return, because scanEnd takes one off for every element, whatever its kind.
void scanStart(GMarkupParseContext*, const gchar* element, const gchar** names,
               const gchar** values, gpointer data, GError**) {
    auto* scan = static_cast<WindowScan*>(data);
    ++scan->depth;
    // Only a direct child of the root counts, so an object nested in another one is at depth 3 or
    // more (root, object, child, object gives 4) and is passed over.
    if (scan->depth != 2 || std::string_view(element) != "object") {
        return;
    }
    const char* objectClass = nullptr;
    const char* id = nullptr;
    for (int i = 0; names[i] != nullptr; ++i) {
        if (std::string_view(names[i]) == "class") {
            objectClass = values[i];
        } else if (std::string_view(names[i]) == "id") {
            id = values[i];
        }
    }
    // The class is compared as text, so an object of a class derived from GtkWindow, such as
    // GtkDialog, is not listed.
    if (objectClass != nullptr && id != nullptr && std::string_view(objectClass) == "GtkWindow") {
        scan->windows.emplace_back(id);
    }
}

// Must mirror scanStart exactly, or later siblings would be seen at the wrong depth.
void scanEnd(GMarkupParseContext*, const gchar*, gpointer data, GError**) {
    --static_cast<WindowScan*>(data)->depth;
}

// The builder ids of the file's top-level windows, in file order.
bool scanWindowNames(const std::string& text, std::vector<std::string>& names, std::string& error) {
    GMarkupParser parser{scanStart, scanEnd, nullptr, nullptr, nullptr};
    WindowScan scan;
    GMarkupParseContext* context =
        g_markup_parse_context_new(&parser, G_MARKUP_PREFIX_ERROR_POSITION, &scan, nullptr);
    GError* failure = nullptr;
    // end_parse is what notices a text that stops with elements still open, or an empty one. It is
    // skipped once parse has failed, so failure is set at most once.
    bool ok = g_markup_parse_context_parse(context, text.data(), static_cast<gssize>(text.size()),
                                           &failure) &&
              g_markup_parse_context_end_parse(context, &failure);
    g_markup_parse_context_free(context);
    if (!ok) {
        error = failure != nullptr ? failure->message : "not well-formed XML";
        g_clear_error(&failure);
        return false;
    }
    // names changes only on success; a failed scan leaves the caller's list as it was.
    names = std::move(scan.windows);
    return true;
}

// --- Building a window -----------------------------------------------------------

std::string widgetName(GtkWidget* widget) {
    const char* name = gtk_widget_get_name(widget);
    // A widget given its own class name as its name therefore counts as unnamed too.
    if (name == nullptr || std::string_view(name) == G_OBJECT_TYPE_NAME(widget)) {
        return {}; // GTK answers the class name when none was set
    }
    return name;
}

// The list from GTK is a copy that must be freed, but the widgets in it are borrowed. Only direct
// children are looked at.
bool hasRadioButtons(GtkWidget* box) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(box));
    bool found = false;
    for (GList* it = children; it != nullptr; it = it->next) {
        found = found || GTK_IS_RADIO_BUTTON(it->data);
    }
    g_list_free(children);
    return found;
}

// The kind of a widget of a file; *inner gets the widget inside it that matters.
bool kindOf(GtkWidget* widget, ControlKind& kind, GtkWidget** inner, std::string& error) {
    *inner = nullptr;
    // The order of these tests matters, because GTK classes derive from one another and the first
    // match wins: a more specific class has to come before its base.
    if (GTK_IS_SCROLLED_WINDOW(widget)) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
        // GTK puts a viewport between a scrolled window and a child that cannot scroll by itself,
        // so one such layer is looked through before the child is judged.
        if (child != nullptr && GTK_IS_VIEWPORT(child)) {
            child = gtk_bin_get_child(GTK_BIN(child));
        }
        if (child == nullptr || !GTK_IS_TREE_VIEW(child)) {
            error = "a GtkScrolledWindow must hold a GtkTreeView";
            return false;
        }
        kind = ControlKind::ListView;
        *inner = child;
    } else if (GTK_IS_TREE_VIEW(widget)) {
        kind = ControlKind::ListView;
        *inner = widget;
    } else if (GTK_IS_RADIO_BUTTON(widget)) {
        // GtkRadioButton derives from GtkCheckButton, so this test has to precede the check box
        // one. Radio buttons inside a box do not get here, since walk() does not descend into a
        // radio group.
        error = "a GtkRadioButton must be inside a GtkBox (a radio group)";
        return false;
    } else if (GTK_IS_CHECK_BUTTON(widget)) {
        kind = ControlKind::CheckBox;
    } else if (GTK_IS_MENU_BUTTON(widget)) {
        // GtkMenuButton is a GtkButton as well; without this branch it would pass for a push
        // button.
        error = "a pop-up button is a GtkButton with a GtkMenu attached, not a GtkMenuButton";
        return false;
    } else if (GTK_IS_BUTTON(widget)) {
        // An attached menu is all that tells a pop-up button from a push button here, so this must
        // be asked while the menu is still attached.
        kind = gtk_menu_get_for_attach_widget(widget) != nullptr ? ControlKind::PopupButton
                                                                 : ControlKind::PushButton;
    } else if (GTK_IS_LABEL(widget)) {
        kind = ControlKind::StaticText;
    } else if (GTK_IS_ENTRY(widget)) {
        kind = ControlKind::EditText;
    } else if (GTK_IS_BOX(widget) && hasRadioButtons(widget)) {
        // A box without radio buttons fails this test and ends in the error below: boxes are not
        // accepted as mere layout.
        kind = ControlKind::RadioGroup;
    } else if (GTK_IS_SCROLLBAR(widget)) {
        kind = ControlKind::ScrollBar;
    } else if (GTK_IS_SEPARATOR(widget)) {
        kind = ControlKind::Separator;
    } else if (GTK_IS_FRAME(widget)) {
        kind = ControlKind::GroupBox;
    } else if (GTK_IS_FIXED(widget) || GTK_IS_DRAWING_AREA(widget)) {
        kind = ControlKind::UserPane;
    } else {
        error = std::string("the widget class ") + fileClassName(widget) + " is not a control";
        return false;
    }
    return true;
}

// The size a widget of a file asks for: its size request, else its natural size.
void requestedSize(GtkWidget* widget, int& width, int& height) {
    // GTK answers -1 for a direction with no request, and each direction falls back alone. A
    // request of 80 by -1 with a natural size of 60 by 24 gives 80 by 24.
    gtk_widget_get_size_request(widget, &width, &height);
    if (width < 0 || height < 0) {
        GtkRequisition natural;
        gtk_widget_get_preferred_size(widget, nullptr, &natural);
        width = width < 0 ? natural.width : width;
        height = height < 0 ? natural.height : height;
    }
}

// A null text is read as "", and a null answer from fromUtf8() is replaced by String::create(), so
// callers need no null check of their own on GTK's strings.
StringRef utf8String(const char* text) {
    StringRef string = String::fromUtf8(text != nullptr ? text : "");
    return string ? string : String::create();
}

// What the widget says before the toolkit takes it over.
struct WidgetFacts {
    StringRef title;
    StringRef text;
    // These three stay 0 for kinds that have no number of their own; the name fields of the widget
    // may still replace them in walk().
    std::int32_t value = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    bool enabled = true;
    StringRef tooltip;
    StringRef accessibleName; // from the file's "accessible" internal child
    StringRef accessibleDescription;
};

// A name or description the file gave the widget's accessible object.
StringRef accessibleText(GtkWidget* widget, bool name) {
    // Reads the object's fields directly. atk_object_get_name() could answer a name GTK derives
    // from the label, which would then look like one the file had set.
    AtkObject* object = gtk_widget_get_accessible(widget);
    const char* text = name ? object->name : object->description;
    return text != nullptr && *text != '\0' ? utf8String(text) : nullptr;
}

// Must run before the widget is adopted or replaced, while it still holds what the file gave it.
// The accessible texts are looked for on inner first, so a tree view's own name wins over that of
// its scrolled window.
WidgetFacts readFacts(GtkWidget* widget, GtkWidget* inner, ControlKind kind) {
    WidgetFacts facts;
    // This is the widget's own flag, not the effective state, so a control inside a disabled
    // embedder is not recorded as disabled itself.
    facts.enabled = gtk_widget_get_sensitive(widget);
    for (GtkWidget* each : {inner, widget}) {
        if (each != nullptr && !facts.accessibleName) {
            facts.accessibleName = accessibleText(each, true);
        }
        if (each != nullptr && !facts.accessibleDescription) {
            facts.accessibleDescription = accessibleText(each, false);
        }
    }
    // GTK hands over a copy, so it is freed below even when it is empty and not used.
    gchar* tooltip = gtk_widget_get_tooltip_text(widget);
    if (tooltip != nullptr && *tooltip != '\0') {
        facts.tooltip = utf8String(tooltip);
    }
    g_free(tooltip);
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::PopupButton:
        facts.title = utf8String(gtk_button_get_label(GTK_BUTTON(widget)));
        break;
    case ControlKind::CheckBox:
        facts.title = utf8String(gtk_button_get_label(GTK_BUTTON(widget)));
        // A check box counts 0 for off, 1 for on and 2 for mixed. The inconsistent flag is asked
        // first, so it wins over active.
        facts.maximum = 2;
        facts.value = gtk_toggle_button_get_inconsistent(GTK_TOGGLE_BUTTON(widget))
                          ? 2
                          : (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)) ? 1 : 0);
        break;
    case ControlKind::StaticText:
        facts.text = utf8String(gtk_label_get_text(GTK_LABEL(widget)));
        break;
    case ControlKind::EditText:
        facts.text = utf8String(gtk_entry_get_text(GTK_ENTRY(widget)));
        break;
    case ControlKind::GroupBox:
        facts.title = utf8String(gtk_frame_get_label(GTK_FRAME(widget)));
        break;
    case ControlKind::ScrollBar: {
        GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(widget));
        facts.minimum = static_cast<std::int32_t>(gtk_adjustment_get_lower(adjustment));
        // A GtkAdjustment's value stops one page short of upper: with upper 100 and a page size of
        // 10 the maximum is 90. The casts drop any fraction.
        facts.maximum = static_cast<std::int32_t>(gtk_adjustment_get_upper(adjustment) -
                                                  gtk_adjustment_get_page_size(adjustment));
        facts.value = static_cast<std::int32_t>(gtk_adjustment_get_value(adjustment));
        break;
    }
    case ControlKind::RadioGroup: {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        // Radio buttons are numbered from 1 and other children are skipped. A label followed by
        // two radio buttons, the second one active, gives value 2 and maximum 2; with none active
        // the value stays 0.
        std::int32_t number = 0;
        for (GList* it = children; it != nullptr; it = it->next) {
            if (GTK_IS_RADIO_BUTTON(it->data)) {
                ++number;
                if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(it->data))) {
                    facts.value = number;
                }
            }
        }
        g_list_free(children);
        facts.maximum = number;
        break;
    }
    default:
        break;
    }
    return facts;
}

// Builds one window. The window, the error and the pending labels are kept in members and not
// reset, so each window needs a new WindowBuilder, though several may share one GtkBuilder.
class WindowBuilder {
public:
    WindowBuilder(GtkBuilder* builder, std::string path)
        : mBuilder(builder), mPath(std::move(path)) {}

    int build(const std::string& windowName, WindowRef& out, std::string* message);

private:
    bool walk(GtkWidget* container, const ControlRef& parent, int originX, int originY);
    // Answers false so that a caller can store the reason and give up in one statement. build()
    // puts the path and the window's name in front of the text.
    bool fail(std::string text) {
        mError = std::move(text);
        return false;
    }

    bool relateLabels();

    // Borrowed: the caller releases it after the build.
    GtkBuilder* mBuilder;
    std::string mPath;
    std::string mError;
    WindowRef mWindow;
    // The one GtkFixed that receives the widgets of all nesting levels.
    GtkWidget* mRootFixed = nullptr;
    std::vector<std::pair<ControlRef, ControlId>> mLabels; // label-for= fields
};

// Turns the children of one GtkFixed into controls embedded in parent, and calls itself for panes
// and group boxes. originX and originY are the container's position in the window. The first fault
// stops the walk at all levels, with mError set; build() then disposes of the half-made window.
bool WindowBuilder::walk(GtkWidget* container, const ControlRef& parent, int originX, int originY) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(container));
    bool ok = true;
    // children is a copy of the container's list, so taking widgets out of the container inside
    // the loop does not disturb it.
    for (GList* it = children; it != nullptr && ok; it = it->next) {
        GtkWidget* widget = GTK_WIDGET(it->data);
        int x = 0;
        int y = 0;
        // x and y are child properties of GtkFixed, so container must be one; build() and the
        // recursive calls below check that first. They must be read before the widget is removed.
        gtk_container_child_get(GTK_CONTAINER(container), widget, "x", &x, "y", &y, nullptr);
        ControlKind kind;
        GtkWidget* inner = nullptr;
        std::string error;
        if (!kindOf(widget, kind, &inner, error)) {
            ok = fail(error);
            break;
        }
        NameFields fields;
        std::string name = widgetName(widget);
        if (name.empty() && inner != nullptr && inner != widget) {
            name = widgetName(inner); // a list's id may sit on its tree view
        }
        if (!parseNameFields(name, false, fields, &error)) {
            ok = fail(error + " (widget " + fileClassName(widget) + ")");
            break;
        }
        int width = 0;
        int height = 0;
        requestedSize(widget, width, height);
        if (fields.labelFor && kind != ControlKind::StaticText) {
            ok = fail(std::string("label-for is a field of a static text (widget ") +
                      fileClassName(widget) + ")");
            break;
        }
        WidgetFacts facts = readFacts(widget, inner, kind);
        // This list belongs to the widget and must not be freed. The first attached menu is the
        // one used.
        GList* menus =
            kind == ControlKind::PopupButton ? gtk_menu_get_for_attach_widget(widget) : nullptr;
        GtkWidget* gtkMenu = menus != nullptr ? GTK_WIDGET(menus->data) : nullptr;

        // The widget moves into the root GtkFixed, placed in window coordinates.
        // A pop-up button is a widget of its own class (ToolkitWidgets.h).
        g_object_ref(widget);
        // Removing the widget drops the container's reference, which could be the last one; the
        // reference taken just above keeps it alive until adoptWidget() has run.
        gtk_container_remove(GTK_CONTAINER(container), widget);
        GtkWidget* shown =
            kind == ControlKind::PopupButton ? replaceWithPopupButton(widget, gtkMenu) : widget;
        // From here shown may be another widget than the one in the file, which is why the facts
        // and the size were collected earlier.
        ControlRef control = adoptWidget(kind, shown, inner);
        g_object_unref(widget);
        widget = shown;
        auto& state = control->internals();
        state.window = mWindow;
        state.embedder = parent;
        // Controls are embedded in file order, and the parent holds a reference to each.
        parent->internals().embedded.push_back(control);
        // Offsets add up over the levels: a group box at (20, 30) whose content has a button at
        // (10, 15) puts that button at (30, 45) in the window.
        state.bounds = makeRect(originX + x, originY + y, width, height);
        state.id = fields.id.value_or(ControlId{});
        state.command = fields.command.value_or(0);
        state.title = facts.title;
        state.text = facts.text;
        state.enabled = facts.enabled;
        state.shown = !fields.hidden;
        state.tooltip = facts.tooltip;
        state.accessibleName = facts.accessibleName;
        state.accessibleDescription = facts.accessibleDescription;
        state.decorative = fields.decorative;
        if (fields.labelFor) {
            // Only noted here, since the control it names may come later in the file.
            mLabels.emplace_back(control, *fields.labelFor);
        }
        state.font = fontRecordOf(fields);
        // A number written in the widget's name goes before the one read from the widget.
        state.minimum = fields.minimum.value_or(facts.minimum);
        state.maximum = fields.maximum.value_or(facts.maximum);
        std::int32_t value = fields.value.value_or(facts.value);
        if (kind == ControlKind::PopupButton) {
            // The menu must be adopted before its items are counted below. Choices are numbered
            // from 1, so the general defaults just set are replaced.
            adoptGtkMenu(*state.menu, gtkMenu);
            state.minimum = fields.minimum.value_or(1);
            state.maximum = fields.maximum.value_or(state.menu->itemCount());
            value = fields.value.value_or(1);
        }
        // The lower bound is applied last and so wins when the range is empty. With 0 to 90 a
        // value of 120 becomes 90; with minimum 1 and maximum 0 the value is 1.
        state.value = std::max(state.minimum, std::min(value, state.maximum));
        // Nested controls also go straight into the root, which is why bounds are in window
        // coordinates. An embedder is put in before the walk below adds its contents.
        gtk_fixed_put(GTK_FIXED(mRootFixed), widget, state.bounds.left, state.bounds.top);
        // On other kinds the two fields have no effect here. If several push buttons carry the
        // same one, the last in walk order stays.
        if (fields.isDefault && kind == ControlKind::PushButton) {
            mWindow->internals().defaultButton = control;
        }
        if (fields.isCancel && kind == ControlKind::PushButton) {
            mWindow->internals().cancelButton = control;
        }

        // A user pane may also be a GtkDrawingArea, which has no children to walk.
        if (kind == ControlKind::UserPane && GTK_IS_FIXED(widget)) {
            ok = walk(widget, control, originX + x, originY + y);
        } else if (kind == ControlKind::GroupBox) {
            GtkWidget* content = gtk_bin_get_child(GTK_BIN(widget));
            if (content != nullptr && GTK_IS_FIXED(content)) {
                ok = walk(content, control, originX + x, originY + y);
                // The controls now sit in the root GtkFixed, so the frame keeps only its border
                // and label and the emptied holder goes.
                gtk_container_remove(GTK_CONTAINER(widget), content);
            } else if (content != nullptr) {
                ok = fail("a GtkFrame holds its controls in a GtkFixed");
            }
        }
    }
    // Faults leave the loop by break and not by return, so that the list is freed on those paths
    // too.
    g_list_free(children);
    return ok;
}

// Each label-for= field names the first control with that id in the window.
bool WindowBuilder::relateLabels() {
    for (const auto& [label, id] : mLabels) {
        // Searches the finished window, so the label may stand before or after its control. A
        // label that finds itself is refused like an id that finds nothing.
        ControlRef named = mWindow->findControl(id);
        if (!named || named == label) {
            return fail("label-for=" + controlIdText(id) + " names no other control in the window");
        }
        linkLabel(*named, *label);
    }
    return true;
}

// Adopts the named GtkWindow and fills it with controls. out is set only on success. A fault found
// before adoptGtkWindow() leaves the GTK window to destroyLeftovers(); after it, the toolkit
// window has to be disposed of here.
int WindowBuilder::build(const std::string& windowName, WindowRef& out, std::string* message) {
    // The builder keeps its reference to the object, so this pointer is not released here.
    GObject* object = gtk_builder_get_object(mBuilder, windowName.c_str());
    if (object == nullptr || !GTK_IS_WINDOW(object)) {
        return kInterfaceWindowUnknown;
    }
    GtkWidget* gtkWindow = GTK_WIDGET(object);
    gtk_widget_hide(gtkWindow); // a window starts hidden, whatever its visible property says
    GtkWidget* fixed = gtk_bin_get_child(GTK_BIN(gtkWindow));
    auto malformed = [&](const std::string& why) {
        if (message != nullptr) {
            *message = mPath + ": window \"" + windowName + "\": " + why;
        }
        return kInterfaceFileMalformed;
    };
    if (fixed == nullptr || !GTK_IS_FIXED(fixed)) {
        return malformed("its content must be one GtkFixed");
    }
    NameFields windowFields;
    std::string error;
    if (!parseNameFields(widgetName(gtkWindow), true, windowFields, &error)) {
        return malformed(error);
    }
    int width = 0;
    int height = 0;
    gtk_widget_get_size_request(fixed, &width, &height);
    // Each direction takes the size request, else the window's default size, else the natural
    // size. A request of -1 by 300, a default of 480 by -1 and a natural size of 200 by 150 give
    // 480 by 300.
    if (width < 0 || height < 0) {
        int defaultWidth = -1;
        int defaultHeight = -1;
        gtk_window_get_default_size(GTK_WINDOW(gtkWindow), &defaultWidth, &defaultHeight);
        GtkRequisition natural;
        gtk_widget_get_preferred_size(fixed, nullptr, &natural);
        width = width >= 0 ? width : (defaultWidth > 0 ? defaultWidth : natural.width);
        height = height >= 0 ? height : (defaultHeight > 0 ? defaultHeight : natural.height);
    }
    gtk_window_set_resizable(GTK_WINDOW(gtkWindow), FALSE);
    mWindow =
        adoptGtkWindow(gtkWindow, fixed, windowFields.windowClass.value_or(WindowClass::Document),
                       makeRect(100, 100, width, height));
    mWindow->setName(windowName);
    mRootFixed = fixed;
    if (const char* title = gtk_window_get_title(GTK_WINDOW(gtkWindow))) {
        mWindow->internals().title = utf8String(title);
    }
    // Labels are related only after a complete walk, so mError holds the first fault found.
    if (!walk(fixed, mWindow->rootControl(), 0, 0) || !relateLabels()) {
        mWindow->dispose();
        return malformed(mError);
    }
    // walk() wrote straight into the controls' state, so they are synced here, once the tree and
    // the label links are complete.
    for (Control* control : controlSubtree(*mWindow->rootControl())) {
        syncAll(*control);
    }
    syncWindowAccessibility(*mWindow);
    // walk() only stored the reference; the setter is called now that the button is in the window
    // and synced.
    if (ControlRef button = mWindow->defaultButton()) {
        mWindow->setDefaultButton(button);
    }
    out = mWindow;
    return kToolkitOk;
}

// Destroys what a builder made that no window of ours took: the other windows and
// the menus that were not adopted by a pop-up button.
void destroyLeftovers(GtkBuilder* builder) {
    // Must run before the builder is released: its references keep the listed objects valid while
    // some of them are destroyed, and GTK itself keeps top-level windows alive, so releasing the
    // builder would not remove them. The list is the caller's to free, the objects in it are not.
    GSList* objects = gtk_builder_get_objects(builder);
    for (GSList* it = objects; it != nullptr; it = it->next) {
        if (GTK_IS_MENU(it->data) && !isAdoptedMenu(GTK_WIDGET(it->data))) {
            gtk_widget_destroy(GTK_WIDGET(it->data));
        }
    }
    for (GSList* it = objects; it != nullptr; it = it->next) {
        // A window that a WindowBuilder adopted is known to windowOfGtkWindow() and is spared.
        if (GTK_IS_WINDOW(it->data) && gtk_widget_get_parent(GTK_WIDGET(it->data)) == nullptr &&
            windowOfGtkWindow(GTK_WIDGET(it->data)) == nullptr) {
            gtk_widget_destroy(GTK_WIDGET(it->data));
        }
    }
    g_slist_free(objects);
}

// Answers a builder the caller must unref, or null with error set. A text refused halfway may
// already have produced windows and menus, so these are destroyed before the builder goes.
GtkBuilder* builderFor(const std::string& text, std::string& error) {
    GtkBuilder* builder = newInterfaceBuilder();
    GError* failure = nullptr;
    if (!gtk_builder_add_from_string(builder, text.data(), text.size(), &failure)) {
        error = failure != nullptr ? failure->message : "GtkBuilder refused the file";
        g_clear_error(&failure);
        destroyLeftovers(builder);
        g_object_unref(builder);
        return nullptr;
    }
    return builder;
}

} // namespace

namespace {
std::atomic<std::size_t> gOpenFiles{0};
// Goes up with each InterfaceFile made and is not lowered by the destructor, unlike gOpenFiles.
std::atomic<std::size_t> gOpenedFiles{0};
} // namespace

// openPath() gets here only after the trial build, so a refused file does not change the counts.
InterfaceFile::InterfaceFile(std::string path, std::string text,
                             std::vector<std::string> windowNames)
    : mPath(std::move(path)), mText(std::move(text)), mWindowNames(std::move(windowNames)) {
    ++gOpenFiles;
    ++gOpenedFiles;
}

InterfaceFile::~InterfaceFile() {
    --gOpenFiles;
}

std::size_t InterfaceFile::openCount() {
    return gOpenFiles.load();
}

std::size_t InterfaceFile::openedCount() {
    return gOpenedFiles.load();
}

int InterfaceFile::open(const Bundle& bundle, std::string_view name, InterfaceFileRef& out,
                        std::string* message) {
    UrlRef resources = bundle.resourcesUrl();
    if (!resources) {
        return kToolkitFileNotFound;
    }
    // With the name "PDEProject" this opens PDEProject.ui directly inside the resources folder.
    return openPath(resources->path() + "/" + std::string(name) + ".ui", out, message);
}

// Reads, scans, trial-builds and only then sets out, so a failed open leaves the caller's
// reference alone.
int InterfaceFile::openPath(const std::string& path, InterfaceFileRef& out, std::string* message) {
    if (!toolkitStarted()) {
        return kToolkitNotStarted;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (message != nullptr) {
            *message = path + ": no such interface file";
        }
        return kToolkitFileNotFound;
    }
    std::ostringstream contents;
    // An empty file gives an empty text, which the scan refuses, so it is reported as malformed
    // and not as missing.
    contents << in.rdbuf();
    std::string text = contents.str();

    std::vector<std::string> windowNames;
    std::string error;
    if (!scanWindowNames(text, windowNames, error)) {
        if (message != nullptr) {
            *message = path + ": " + error;
        }
        return kInterfaceFileMalformed;
    }
    // Every window is built once now, so that a fault shows at open and not later.
    GtkBuilder* builder = builderFor(text, error);
    if (builder == nullptr) {
        if (message != nullptr) {
            *message = path + ": " + error;
        }
        return kInterfaceFileMalformed;
    }
    // Holds the trial windows until the leftovers are gone, then they are disposed of together, on
    // success and on failure.
    std::vector<WindowRef> trial;
    int status = kToolkitOk;
    for (const auto& windowName : windowNames) {
        WindowRef window;
        WindowBuilder windowBuilder(builder, path);
        status = windowBuilder.build(windowName, window, message);
        if (status != kToolkitOk) {
            // Whatever made one window fail, the answer is about the file as a whole; message
            // keeps the detail where build() gave one.
            status = kInterfaceFileMalformed;
            break;
        }
        trial.push_back(window);
    }
    // Comes before the trial windows are disposed of, while they still count as adopted and are
    // therefore left alone.
    destroyLeftovers(builder);
    g_object_unref(builder);
    for (const auto& window : trial) {
        window->dispose();
    }
    if (status != kToolkitOk) {
        return status;
    }
    out = std::make_shared<InterfaceFile>(path, std::move(text), std::move(windowNames));
    return kToolkitOk;
}

// Builds from the stored text, so a later change to the file on disk has no effect. All windows of
// the text are created again by GtkBuilder, one is adopted and the others are destroyed.
int InterfaceFile::makeWindow(std::string_view windowName, WindowRef& out) const {
    if (!toolkitStarted()) {
        return kToolkitNotStarted;
    }
    // Checked before parsing, so an unknown name costs little, and the id of some other object in
    // the file is not taken for a window.
    if (std::find(mWindowNames.begin(), mWindowNames.end(), windowName) == mWindowNames.end()) {
        return kInterfaceWindowUnknown;
    }
    std::string error;
    GtkBuilder* builder = builderFor(mText, error);
    if (builder == nullptr) {
        return kInterfaceFileMalformed;
    }
    WindowRef window;
    WindowBuilder windowBuilder(builder, mPath);
    int status = windowBuilder.build(std::string(windowName), window, nullptr);
    destroyLeftovers(builder);
    g_object_unref(builder);
    if (status == kToolkitOk) {
        // out stays unchanged when the build fails.
        out = window;
    }
    return status;
}

} // namespace platform
