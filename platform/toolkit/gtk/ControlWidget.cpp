// The GTK side of controls: the widget each control is shown by, how the toolkit's
// state is written into it, and the GTK signals that bring the user's actions back.

#include "platform/toolkit/DrawingPort.h"
#include "platform/toolkit/EventQueue.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"
#include "platform/toolkit/gtk/ControlAccessibility.h"
#include "platform/toolkit/gtk/ControlBehaviour.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/DrawingPortState.h"
#include "platform/toolkit/gtk/ListViewState.h"
#include "platform/toolkit/gtk/MenuState.h"
#include "platform/toolkit/gtk/ToolkitState.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Names the object-data slot in which a widget keeps a plain pointer to its control. markWidget
// writes it and controlOfWidget reads it; releaseWidgets clears it, since the pointer owns nothing
// and would dangle once the control is gone.
constexpr const char* kControlKey = "kzo-control";

// Turns the raw pointer GTK hands a signal handler into a strong reference. Handlers hold it
// across the dispatch, where an event handler may drop the last other reference. The control must
// already be owned by a shared_ptr, or shared_from_this throws.
ControlRef refOf(Control* control) {
    return std::static_pointer_cast<Control>(control->shared_from_this());
}

// --- Signals from GTK ------------------------------------------------------------

gboolean onDraw(GtkWidget* widget, cairo_t* cr, gpointer data) {
    // Runs before GTK's own drawing of the widget. It wraps the cairo context in a port, sends the
    // control a draw event, and lets defaultWanted decide whether GTK then paints its usual look.
    auto* control = static_cast<Control*>(data);
    auto& state = control->internals();
    if (state.disposed) {
        return FALSE;
    }
    ControlRef keep = refOf(control);
    WindowRef window = control->owner();
    if (!window || window->internals().rootFixed == nullptr) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    // Handlers draw in the coordinates of the root GtkFixed. For a widget at (20, 30), the
    // translation below by (-20, -30) makes the port's point (20, 30) land on the widget's own (0,
    // 0). The clip is set before it, while the context still counts from the widget's corner.
    gtk_widget_translate_coordinates(widget, window->internals().rootFixed, 0, 0, &x, &y);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);

    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, allocation.width, allocation.height);
    cairo_clip(cr);
    cairo_translate(cr, -x, -y);
    auto portState = std::make_shared<DrawingPortState>(DrawingPortState{
        window.get(), cr, makeRect(x, y, allocation.width, allocation.height), control});
    DrawingPort port(portState);
    DrawInProgress draw{control, &port, false};
    auto& draws = toolkitGlobals().draws;
    // The entry points into this stack frame, so it has to be popped before the function returns.
    draws.push_back(&draw);
    Event event(kEventClassControl, kEventControlDraw);
    event.setParameter(kEventParamDirectObject, std::weak_ptr<Control>(keep));
    sendEvent(*control, event);
    draws.pop_back();
    cairo_restore(cr);
    // FALSE passes the signal on, so GTK draws the widget; TRUE ends it here.
    return draw.defaultWanted ? FALSE : TRUE;
}

void onButtonClicked(GtkButton*, gpointer data) {
    auto* control = static_cast<Control*>(data);
    if (control->internals().mirroring > 0 || control->isDisposed()) {
        return;
    }
    ControlRef keep = refOf(control);
    deliverClick(*control,
                 control->kind() == ControlKind::PushButton ? kControlPartButton : kControlPartNone,
                 0);
}

void onCheckClicked(GtkButton*, gpointer data) {
    auto* control = static_cast<Control*>(data);
    // A click while mirroring is positive comes from the toolkit writing the widget:
    // gtk_toggle_button_set_active emits "clicked" too. Without this test such a write would be
    // delivered as a user's click.
    if (control->internals().mirroring > 0 || control->isDisposed()) {
        return;
    }
    ControlRef keep = refOf(control);
    syncValue(*control); // GTK toggled the button already; the value decides
    deliverClick(*control, kControlPartCheckBox, 0);
    // The first sync lets handlers find the widget in its old state; this one shows the value they
    // or the default handling left. A handler may also have disposed the control, hence the test.
    if (!control->isDisposed()) {
        syncValue(*control);
    }
}

void onRadioClicked(GtkButton* button, gpointer data) {
    auto* control = static_cast<Control*>(data);
    auto& state = control->internals();
    // Choosing a radio button makes GTK emit "clicked" on the one being turned off as well.
    // Letting only the active one through keeps a single choice from being delivered twice.
    if (state.mirroring > 0 || state.disposed ||
        !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) {
        return;
    }
    ControlRef keep = refOf(control);
    auto it = std::find(state.radioButtons.begin(), state.radioButtons.end(), GTK_WIDGET(button));
    // Buttons are numbered from 1 in the group's order: the third is found at index 2 and gives 3.
    // syncValue uses the same numbering to turn the value back into a button.
    std::int32_t number = static_cast<std::int32_t>(it - state.radioButtons.begin()) + 1;
    syncValue(*control);
    deliverClick(*control, kControlPartRadioButton, number);
    if (!control->isDisposed()) {
        syncValue(*control);
    }
}

gboolean onScrollChange(GtkRange*, GtkScrollType scroll, gdouble value, gpointer data) {
    auto* control = static_cast<Control*>(data);
    if (control->internals().mirroring > 0 || control->isDisposed()) {
        return TRUE;
    }
    ControlRef keep = refOf(control);
    ControlPart part = kControlPartThumb;
    // The value GTK proposes, rounded to a whole number: 12.6 becomes 13. It is passed on with the
    // arrow and page parts too.
    std::int32_t thumb = static_cast<std::int32_t>(std::lround(value));
    switch (scroll) {
    case GTK_SCROLL_STEP_BACKWARD:
    case GTK_SCROLL_STEP_UP:
    case GTK_SCROLL_STEP_LEFT:
        part = kControlPartUpArrow;
        break;
    case GTK_SCROLL_STEP_FORWARD:
    case GTK_SCROLL_STEP_DOWN:
    case GTK_SCROLL_STEP_RIGHT:
        part = kControlPartDownArrow;
        break;
    case GTK_SCROLL_PAGE_BACKWARD:
    case GTK_SCROLL_PAGE_UP:
    case GTK_SCROLL_PAGE_LEFT:
        part = kControlPartPageUp;
        break;
    case GTK_SCROLL_PAGE_FORWARD:
    case GTK_SCROLL_PAGE_DOWN:
    case GTK_SCROLL_PAGE_RIGHT:
        part = kControlPartPageDown;
        break;
    // Jumps to either end are delivered as a drag of the thumb to the minimum or maximum.
    case GTK_SCROLL_START:
        thumb = control->minimum();
        break;
    case GTK_SCROLL_END:
        thumb = control->maximum();
        break;
    default:
        break;
    }
    deliverClick(*control, part, thumb);
    if (!control->isDisposed()) {
        syncValue(*control);
    }
    return TRUE; // the value is the toolkit's, never GTK's own step
}

// The adjustment changes without "change-value" only when the toolkit writes it or
// an assistive technology sets the value (AT-SPI Value): the latter is a drag of
// the thumb to that value.
void onAdjustmentChanged(GtkAdjustment* adjustment, gpointer data) {
    auto* control = static_cast<Control*>(data);
    if (control->internals().mirroring > 0 || control->isDisposed()) {
        return;
    }
    ControlRef keep = refOf(control);
    // An outside write may be a fraction. With a value of 4, a written 4.3 rounds to 4, so no
    // click goes out, yet the sync below still puts the adjustment back to exactly 4.
    std::int32_t value =
        static_cast<std::int32_t>(std::lround(gtk_adjustment_get_value(adjustment)));
    if (value != control->value()) {
        deliverClick(*control, kControlPartThumb, value);
    }
    if (!control->isDisposed()) {
        syncValue(*control);
    }
}

void onEntryChanged(GtkEditable* editable, gpointer data) {
    auto* control = static_cast<Control*>(data);
    auto& state = control->internals();
    if (state.mirroring > 0 || state.disposed) {
        return;
    }
    // Typing goes straight into the state and is not synced back, since the entry already shows
    // it. When the conversion yields null, a new String takes its place.
    const char* text = gtk_entry_get_text(GTK_ENTRY(editable));
    StringRef value = String::fromUtf8(text != nullptr ? text : "");
    state.text = value ? value : String::create();
}

void markWidget(GtkWidget* widget, Control* control) {
    if (widget != nullptr) {
        g_object_set_data(G_OBJECT(widget), kControlKey, control);
    }
}

// A pop-up button shows its chosen item's text and an arrow.
GtkWidget* makePopupFace(GtkWidget* button) {
    // A GtkButton holds a single child, so an existing one has to leave before the box goes in.
    // The button owns the box and its labels; the returned label is borrowed.
    if (GtkWidget* old = gtk_bin_get_child(GTK_BIN(button))) {
        gtk_container_remove(GTK_CONTAINER(button), old);
    }
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* label = gtk_label_new("");
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    // Long text is cut with an ellipsis, which leaves room for the arrow at the end.
    gtk_label_set_ellipsize(GTK_LABEL(label), PANGO_ELLIPSIZE_END);
    gtk_widget_set_hexpand(label, TRUE);
    GtkWidget* arrow = gtk_label_new("\u25BE");
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_box_pack_end(GTK_BOX(box), arrow, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(button), box);
    gtk_widget_show_all(box);
    return label;
}

void addProviderToTree(GtkWidget* widget, GtkStyleProvider* provider, bool add) {
    // A provider added to a style context acts on that one widget and not on its children, so a
    // button's label needs it added separately; hence the recursion.
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    if (add) {
        gtk_style_context_add_provider(context, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    } else {
        gtk_style_context_remove_provider(context, provider);
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it != nullptr; it = it->next) {
            addProviderToTree(GTK_WIDGET(it->data), provider, add);
        }
        g_list_free(children);
    }
}

GtkWidget* textWidget(const ControlState& state) {
    switch (state.kind) {
    case ControlKind::StaticText:
    case ControlKind::EditText:
        return state.widget;
    case ControlKind::PopupButton:
        return state.inner;
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
        // Looked up on each call, not cached, because gtk_button_set_label can replace the label
        // child.
        return state.widget ? gtk_bin_get_child(GTK_BIN(state.widget)) : nullptr;
    default:
        return nullptr;
    }
}

float alignmentOf(std::int16_t justification) {
    // The results are GTK's alignment fractions. 0.5 and 1 are exact in floating point, and
    // syncFont relies on that when it compares with ==.
    switch (justification) {
    case kJustifyCenter:
        return 0.5f;
    case kJustifyRight:
        return 1.0f;
    default:
        return 0.0f;
    }
}

int destroyLater(void* data) {
    // The unref gives back the reference destroyWidgetLater took. G_SOURCE_REMOVE makes the idle
    // callback run once.
    auto* widget = static_cast<GtkWidget*>(data);
    gtk_widget_destroy(widget);
    g_object_unref(widget);
    return G_SOURCE_REMOVE;
}

} // namespace

// --- Widgets of controls ---------------------------------------------------------

GtkWidget* controlWidget(const Control& control) {
    return control.internals().widget;
}

std::vector<Control*> controlSubtree(Control& control) {
    std::vector<Control*> all{&control};
    // The vector grows while it is walked, so the loop uses an index; an insertion would
    // invalidate iterators. With A embedding B and C, and B embedding D, it holds A, then A B C,
    // then A B D C.
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::vector<Control*> children;
        for (const auto& child : all[i]->internals().embedded) {
            children.push_back(child.get());
        }
        // Right after their embedder, so the order is an embedder before its subtree.
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.begin(),
                   children.end());
    }
    return all;
}

Control* controlOfWidget(GtkWidget* widget) {
    // Only the widget itself is asked, not its parents, so an unmarked child such as a push
    // button's label yields null.
    return static_cast<Control*>(g_object_get_data(G_OBJECT(widget), kControlKey));
}

ControlRef adoptWidget(ControlKind kind, GtkWidget* widget, GtkWidget* inner) {
    auto control = std::make_shared<Control>(kind);
    auto& state = control->internals();
    // Takes over the floating reference of a newly made widget, or adds one to a widget that
    // already has an owner. Either way the state holds one reference for releaseWidgets to drop.
    state.widget = GTK_WIDGET(g_object_ref_sink(widget));
    state.inner = inner;
    // The signals carry this plain pointer, which does not keep the control alive, so
    // releaseWidgets has to disconnect them before the control goes.
    Control* self = control.get();
    markWidget(widget, self);
    markWidget(inner, self);
    g_signal_connect(widget, "draw", G_CALLBACK(onDraw), self);

    switch (kind) {
    case ControlKind::PushButton:
        g_signal_connect(widget, "clicked", G_CALLBACK(onButtonClicked), self);
        break;
    case ControlKind::PopupButton:
        // Replaces the inner passed in: a pop-up's face is built anew, even around an existing
        // button, and the new label is marked so that it too leads back to the control.
        state.inner = makePopupFace(widget);
        markWidget(state.inner, self);
        state.menu = std::make_unique<Menu>(*control);
        g_signal_connect(widget, "clicked", G_CALLBACK(onButtonClicked), self);
        break;
    case ControlKind::CheckBox:
        g_signal_connect(widget, "clicked", G_CALLBACK(onCheckClicked), self);
        break;
    case ControlKind::RadioGroup: {
        // Only direct children are taken, and their order in the container fixes the numbers that
        // the group's value refers to.
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it != nullptr; it = it->next) {
            if (GTK_IS_RADIO_BUTTON(it->data)) {
                GtkWidget* button = GTK_WIDGET(it->data);
                state.radioButtons.push_back(button);
                markWidget(button, self);
                g_signal_connect(button, "clicked", G_CALLBACK(onRadioClicked), self);
            }
        }
        g_list_free(children);
        break;
    }
    case ControlKind::ScrollBar:
        g_signal_connect(widget, "change-value", G_CALLBACK(onScrollChange), self);
        // With its own reference the adjustment outlives a range that lets go of it, so
        // releaseWidgets can still disconnect the handler.
        state.adjustment =
            GTK_ADJUSTMENT(g_object_ref(gtk_range_get_adjustment(GTK_RANGE(widget))));
        g_signal_connect(state.adjustment, "value-changed", G_CALLBACK(onAdjustmentChanged), self);
        break;
    case ControlKind::EditText:
        g_signal_connect(widget, "changed", G_CALLBACK(onEntryChanged), self);
        break;
    case ControlKind::StaticText:
        gtk_label_set_line_wrap(GTK_LABEL(widget), TRUE);
        break;
    case ControlKind::ListView:
        state.list = std::make_unique<ListView>(*control);
        adoptTreeView(*state.list, inner);
        break;
    default:
        break;
    }
    // Shows the descendants as well, since later visibility syncs switch the outer widget alone.
    gtk_widget_show_all(widget);
    return control;
}

void destroyWidgetLater(GtkWidget* widget) {
    // This reference carries the widget over the wait even when the caller drops its own right
    // afterwards, as releaseWidgets does.
    g_object_ref(widget);
    g_idle_add_full(G_PRIORITY_HIGH_IDLE, destroyLater, widget, nullptr);
}

void releaseWidgets(ControlState& state) {
    // Accessibility goes first, while the widget pointers are still in place. Further down each
    // pointer is cleared once its object is let go, so a late syncValue or syncGeometry finds a
    // null widget and returns.
    releaseAccessibility(*state.self);
    if (state.adjustment != nullptr) {
        g_signal_handlers_disconnect_by_data(state.adjustment, state.self);
        g_object_unref(state.adjustment);
        state.adjustment = nullptr;
    }
    if (state.menu) {
        auto& menu = state.menu->internals();
        if (menu.menu != nullptr) {
            // The menu's handlers are registered with the menu's state as their data, not the
            // control, so that is the pointer to disconnect by.
            g_signal_handlers_disconnect_by_data(menu.menu, &menu);
            for (auto& item : menu.items) {
                g_signal_handlers_disconnect_by_data(item.widget, &menu);
            }
            gtk_menu_detach(GTK_MENU(menu.menu));
            destroyWidgetLater(menu.menu);
            g_object_unref(menu.menu);
            menu.menu = nullptr;
            menu.items.clear();
        }
    }
    if (state.list) {
        // Has to come before inner is cleared below, as inner is the list's tree view.
        releaseTreeView(*state.list);
    }
    for (GtkWidget* button : state.radioButtons) {
        g_signal_handlers_disconnect_by_data(button, state.self);
        g_object_set_data(G_OBJECT(button), kControlKey, nullptr);
    }
    state.radioButtons.clear();
    if (state.inner != nullptr) {
        g_signal_handlers_disconnect_by_data(state.inner, state.self);
        g_object_set_data(G_OBJECT(state.inner), kControlKey, nullptr);
        state.inner = nullptr;
    }
    if (state.widget != nullptr) {
        g_signal_handlers_disconnect_by_data(state.widget, state.self);
        g_object_set_data(G_OBJECT(state.widget), kControlKey, nullptr);
        // The root's widget is let go but not destroyed here. Others are hidden at once, because
        // their destruction waits for the loop and they would stay on screen until then.
        if (!state.root) {
            gtk_widget_hide(state.widget);
            destroyWidgetLater(state.widget);
        }
        g_object_unref(state.widget);
        state.widget = nullptr;
    }
    if (state.fontCss != nullptr) {
        g_object_unref(state.fontCss);
        state.fontCss = nullptr;
    }
}

void placeSubtree(Control& control) {
    WindowRef window = control.owner();
    if (!window) {
        return;
    }
    // Placing is flat: embedded controls become direct children of the root GtkFixed, beside their
    // embedder's widget. GTK therefore passes neither hiding nor insensitivity down from an
    // embedder, which is why syncVisibility and syncSensitivity walk the subtree.
    GtkWidget* rootFixed = window->internals().rootFixed;
    std::vector<Control*> all = controlSubtree(control);
    for (Control* each : all) {
        auto& state = each->internals();
        if (state.root || state.widget == nullptr || rootFixed == nullptr) {
            continue;
        }
        // Re-added at the end, so that it is drawn above what embeds it.
        if (GtkWidget* parent = gtk_widget_get_parent(state.widget)) {
            // Removal drops the parent's reference; the one taken in adoptWidget keeps the widget
            // alive until it is put back.
            gtk_container_remove(GTK_CONTAINER(parent), state.widget);
        }
        gtk_fixed_put(GTK_FIXED(rootFixed), state.widget, state.bounds.left, state.bounds.top);
    }
    // Includes controls the loop above passed over, such as the root, whose state still has to be
    // written.
    for (Control* each : all) {
        syncAll(*each);
    }
}

// --- Writing the state into the widget ---------------------------------------------

void syncGeometry(Control& control) {
    auto& state = control.internals();
    if (state.widget == nullptr) {
        return;
    }
    // GTK reads a size request of -1 as the natural size and rejects lower numbers, so negative
    // sizes are cut to 0.
    int width = std::max(0, state.bounds.width());
    int height = std::max(0, state.bounds.height());
    if (state.root) {
        gtk_widget_set_size_request(state.widget, std::max(1, width), std::max(1, height));
        return;
    }
    GtkWidget* parent = gtk_widget_get_parent(state.widget);
    if (parent != nullptr && GTK_IS_FIXED(parent)) {
        gtk_fixed_move(GTK_FIXED(parent), state.widget, state.bounds.left, state.bounds.top);
    }
    gtk_widget_set_size_request(state.widget, width, height);
}

void syncValue(Control& control) {
    auto& state = control.internals();
    if (state.widget == nullptr) {
        return;
    }
    // Writing these widgets emits the same signals as a user's action, and the raised counter
    // makes the handlers ignore them. Being a counter and not a flag, it stays up for an outer
    // write when a nested one ends.
    ++state.mirroring;
    switch (state.kind) {
    case ControlKind::CheckBox:
        // 1 is checked and 2 is the mixed state, shown as inconsistent; other values are
        // unchecked.
        gtk_toggle_button_set_inconsistent(GTK_TOGGLE_BUTTON(state.widget), state.value == 2);
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(state.widget), state.value == 1);
        break;
    case ControlKind::RadioGroup:
        // Turning one button on makes GTK turn the others off. A value outside 1 to the number of
        // buttons matches none and leaves GTK's choice as it is.
        for (std::size_t i = 0; i < state.radioButtons.size(); ++i) {
            if (static_cast<std::int32_t>(i) + 1 == state.value) {
                gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(state.radioButtons[i]), TRUE);
            }
        }
        break;
    case ControlKind::ScrollBar: {
        GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(state.widget));
        // A maximum below the minimum collapses the range: 10 and 4 give 10 to 10. The last
        // argument, a page size of 0, lets the thumb reach the upper end itself.
        double lower = state.minimum;
        double upper = std::max(state.minimum, state.maximum);
        gtk_adjustment_configure(adjustment, state.value, lower, upper, 1, 1, 0);
        break;
    }
    case ControlKind::PopupButton: {
        StringRef text = state.menu ? state.menu->itemText(state.value) : nullptr;
        gtk_label_set_text(GTK_LABEL(state.inner), text ? text->utf8().c_str() : "");
        break;
    }
    default:
        break;
    }
    --state.mirroring;
    if (state.kind == ControlKind::PopupButton) {
        syncAccessibility(control); // the name may be the chosen item's text
        announceValue(control);
    }
}

void syncTexts(Control& control) {
    auto& state = control.internals();
    if (state.widget == nullptr) {
        return;
    }
    ++state.mirroring;
    std::string title = state.title ? state.title->utf8() : std::string();
    std::string text = state.text ? state.text->utf8() : std::string();
    switch (state.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
        gtk_button_set_label(GTK_BUTTON(state.widget), title.c_str());
        break;
    case ControlKind::GroupBox:
        // Null takes the frame's label away, where an empty string would leave an empty label in
        // the border.
        gtk_frame_set_label(GTK_FRAME(state.widget), title.empty() ? nullptr : title.c_str());
        break;
    case ControlKind::StaticText:
        gtk_label_set_text(GTK_LABEL(state.widget), text.c_str());
        break;
    case ControlKind::EditText:
        // An entry that already holds the text is left alone, so its caret and selection stay put.
        if (text != gtk_entry_get_text(GTK_ENTRY(state.widget))) {
            gtk_entry_set_text(GTK_ENTRY(state.widget), text.c_str());
        }
        break;
    default:
        break;
    }
    --state.mirroring;
    if (state.fontCss != nullptr) {
        syncFont(control); // a new label child needs the control's font too
    }
    syncAccessibility(control); // the name follows the title or text
}

void syncFont(Control& control) {
    auto& state = control.internals();
    if (state.widget == nullptr) {
        return;
    }
    // The old provider comes off before new CSS is built, so styles do not pile up, and a font
    // without size or style flags falls back to the theme.
    if (state.fontCss != nullptr) {
        addProviderToTree(state.widget, GTK_STYLE_PROVIDER(state.fontCss), false);
        g_object_unref(state.fontCss);
        state.fontCss = nullptr;
    }
    const FontRecord& font = state.font;
    std::string css;
    if ((font.flags & kFontFlagSize) != 0 && font.size > 0) {
        css += "font-size: " + std::to_string(font.size) + "px;";
    }
    if ((font.flags & kFontFlagStyle) != 0) {
        // With the style flag set, bold and italic are written both ways, so a plain style also
        // overrides a bold theme. Size 14 in bold gives "font-size: 14px;font-weight:
        // bold;font-style: normal;".
        css += (font.style & kFontStyleBold) != 0 ? "font-weight: bold;" : "font-weight: normal;";
        css += (font.style & kFontStyleItalic) != 0 ? "font-style: italic;" : "font-style: normal;";
        if ((font.style & kFontStyleUnderline) != 0) {
            css += "text-decoration-line: underline;";
        }
    }
    if (!css.empty()) {
        state.fontCss = gtk_css_provider_new();
        std::string rule = "* {" + css + "}";
        gtk_css_provider_load_from_data(state.fontCss, rule.c_str(), -1, nullptr);
        addProviderToTree(state.widget, GTK_STYLE_PROVIDER(state.fontCss), true);
    }
    if ((font.flags & kFontFlagJustification) != 0) {
        GtkWidget* text = textWidget(state);
        float align = alignmentOf(font.justification);
        if (text != nullptr && GTK_IS_LABEL(text)) {
            // The first call places the text within the label's width, the second lines up wrapped
            // lines among themselves; text of several lines needs both.
            gtk_label_set_xalign(GTK_LABEL(text), align);
            gtk_label_set_justify(GTK_LABEL(text), align == 0.5f   ? GTK_JUSTIFY_CENTER
                                                   : align == 1.0f ? GTK_JUSTIFY_RIGHT
                                                                   : GTK_JUSTIFY_LEFT);
        } else if (text != nullptr && GTK_IS_ENTRY(text)) {
            gtk_entry_set_alignment(GTK_ENTRY(text), align);
        }
    }
}

void syncTooltip(Control& control) {
    auto& state = control.internals();
    if (state.widget != nullptr) {
        gtk_widget_set_tooltip_text(state.widget,
                                    state.tooltip ? state.tooltip->utf8().c_str() : nullptr);
        syncAccessibility(control); // the tooltip is the description
    }
}

void syncVisibility(Control& control) {
    std::vector<Control*> all = controlSubtree(control);
    for (Control* each : all) {
        auto& state = each->internals();
        // The root's own visibility is left alone, whereas syncSensitivity does include the root.
        if (state.widget != nullptr && !state.root) {
            gtk_widget_set_visible(state.widget, each->isVisible());
        }
    }
}

void syncSensitivity(Control& control) {
    std::vector<Control*> all = controlSubtree(control);
    for (Control* each : all) {
        auto& state = each->internals();
        if (state.widget != nullptr) {
            gtk_widget_set_sensitive(state.widget, each->acceptsInput());
        }
    }
}

void syncAll(Control& control) {
    syncGeometry(control);
    // Texts come before the font, because setting a button's label can make a new label child,
    // which the font's provider and alignment then have to reach.
    syncTexts(control);
    syncValue(control);
    syncFont(control);
    syncTooltip(control);
    auto& state = control.internals();
    if (state.widget != nullptr) {
        if (!state.root) {
            // Written for this control alone: placeSubtree already calls syncAll for each control,
            // and the subtree versions would walk the same branches again at each level.
            gtk_widget_set_visible(state.widget, control.isVisible());
        }
        gtk_widget_set_sensitive(state.widget, control.acceptsInput());
    }
    syncAccessibility(control);
}

} // namespace platform
