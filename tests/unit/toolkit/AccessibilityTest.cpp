// What assistive technologies read of controls over ATK, in process: roles and
// names by default, labels and their relations, descriptions from tooltips, a
// pop-up's value and items, the tree that follows embedding, decorative panes, and
// actions that run through the dispatcher on the next loop turn.

#include "TemporaryFolder.h"
#include "ToolkitTestSupport.h"

#include "platform/toolkit/Accessibility.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/gtk/ControlState.h"
#include "platform/toolkit/gtk/MenuState.h"

#include <atk/atk.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace platform;
using toolkit_test::ToolkitTest;

namespace {

StringRef text(const char* utf8) {
    return String::fromUtf8(utf8);
}

// Maps null to an empty string, so a name or description that is not set can be compared with "".
std::string utf8(const StringRef& string) {
    return string ? string->utf8() : std::string();
}

// A list view's rows are exposed by its inner widget, so that one is asked; for the other kinds it
// is the control's own widget. The object is borrowed from the widget and must not be released by
// the caller.
AtkObject* accessibleOf(const ControlRef& control) {
    GtkWidget* widget = control->internals().kind == ControlKind::ListView
                            ? control->internals().inner
                            : controlWidget(*control);
    return gtk_widget_get_accessible(widget);
}

// ATK answers null for a name that is not set, and building a std::string from null is undefined.
std::string nameOf(AtkObject* object) {
    const char* name = atk_object_get_name(object);
    return name != nullptr ? name : "";
}

std::string descriptionOf(AtkObject* object) {
    const char* description = atk_object_get_description(object);
    return description != nullptr ? description : "";
}

// The targets of the object's relation of that type.
std::vector<AtkObject*> related(AtkObject* object, AtkRelationType type) {
    std::vector<AtkObject*> targets;
    // The set comes with a reference of its own, which is given back below. The target array
    // belongs to the relation, so its pointers are copied out before the set goes, and the array
    // is not freed here.
    AtkRelationSet* set = atk_object_ref_relation_set(object);
    if (AtkRelation* relation = atk_relation_set_get_relation_by_type(set, type)) {
        GPtrArray* array = atk_relation_get_target(relation);
        for (guint i = 0; i < array->len; ++i) {
            targets.push_back(ATK_OBJECT(g_ptr_array_index(array, i)));
        }
    }
    g_object_unref(set);
    return targets;
}

// Whether the object's state set holds state (the set is GLib's to give back).
bool hasState(AtkObject* object, AtkStateType state) {
    AtkStateSet* states = atk_object_ref_state_set(object);
    // Read before the set is released, as it may not exist afterwards.
    const bool has = atk_state_set_contains_state(states, state);
    g_object_unref(states);
    return has;
}

// Describes each child as "name (role)" and also checks the way back: the child must name this
// object as its parent and report its own index. A one-sided link therefore fails in every test
// that lists children.
std::vector<std::string> childNames(AtkObject* object) {
    std::vector<std::string> names;
    for (int i = 0; i < atk_object_get_n_accessible_children(object); ++i) {
        AtkObject* child = atk_object_ref_accessible_child(object, i);
        names.push_back(nameOf(child) + " (" + atk_role_get_name(atk_object_get_role(child)) + ")");
        EXPECT_EQ(atk_object_get_parent(child), object);
        EXPECT_EQ(atk_object_get_index_in_parent(child), i);
        // atk_object_ref_accessible_child hands over a reference, unlike the parent getter above.
        g_object_unref(child);
    }
    return names;
}

// Counts the announcements of one property of an accessible object.
class Announcements {
public:
    // Listens for the notify signal of a single property, for example "notify::accessible-name".
    // The handler gets this object's address, which is why copying is forbidden and the destructor
    // disconnects.
    Announcements(AtkObject* object, const char* property) : mObject(object) {
        std::string signal = std::string("notify::") + property;
        mHandler = g_signal_connect(object, signal.c_str(), G_CALLBACK(onNotify), this);
    }
    ~Announcements() { g_signal_handler_disconnect(mObject, mHandler); }
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;
    int count() const { return mCount; }

private:
    static void onNotify(GObject*, GParamSpec*, gpointer data) {
        ++static_cast<Announcements*>(data)->mCount;
    }
    // Held without a reference, so the accessible object has to outlive the counter.
    AtkObject* mObject;
    gulong mHandler = 0;
    int mCount = 0;
};

class Accessibility : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        mRows = makeWindow("accessibility", "Rows");
        // A fatal failure in SetUp keeps the test body from running, so the tests can use mRows
        // without checking it.
        ASSERT_TRUE(mRows);
    }

    ControlRef rows(const char* signature, int id) { return control(mRows, signature, id); }

    WindowRef mRows;
};

// One control of the "controls" window, with the role and the name that ATK should report for it.
// An empty name means that the control has no text to be named by.
struct KindCase {
    const char* signature;
    int id;
    AtkRole role;
    const char* name;
};

TEST_F(Accessibility, EveryKindHasTheRoleAndNameAPersonExpects) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    const KindCase cases[] = {
        {"push", 1, ATK_ROLE_PUSH_BUTTON, "Do it"},
        {"cbox", 2, ATK_ROLE_CHECK_BOX, "Two-sided"},
        {"popb", 3, ATK_ROLE_COMBO_BOX, "Tray 2"}, // no title: the chosen item's text
        {"stxt", 4, ATK_ROLE_LABEL, "A static text"},
        {"etxt", 5, ATK_ROLE_TEXT, ""},
        {"rgrp", 6, ATK_ROLE_PANEL, ""},
        {"sbar", 7, ATK_ROLE_SCROLL_BAR, ""},
        {"sepa", 8, ATK_ROLE_SEPARATOR, ""},
        {"grpb", 9, ATK_ROLE_PANEL, "Group"},
        {"upan", 10, ATK_ROLE_PANEL, ""},
        {"lstv", 11, ATK_ROLE_TREE_TABLE, ""},
    };
    for (const KindCase& each : cases) {
        ControlRef found = control(window, each.signature, each.id);
        ASSERT_TRUE(found) << each.signature;
        AtkObject* object = accessibleOf(found);
        EXPECT_EQ(atk_object_get_role(object), each.role) << each.signature;
        EXPECT_EQ(nameOf(object), each.name) << each.signature;
        // The toolkit's own answer must agree with what ATK gave two lines above.
        EXPECT_EQ(utf8(accessibleName(*found)), each.name) << each.signature;
    }
    // The toolkit has its own role for a pop-up, which ATK shows as a combo box.
    EXPECT_EQ(accessibleRole(*control(window, "popb", 3)), AccessibleRole::PopupButton);
    // The root control is plain structure and appears as a filler, not as a panel like the user
    // pane.
    EXPECT_EQ(atk_object_get_role(accessibleOf(window->rootControl())), ATK_ROLE_FILLER);
}

TEST_F(Accessibility, WindowsAreFramesDialogsOrAlertsByClassAndNamedByTitle) {
    WindowRef confirm = makeWindow("accessibility", "Confirm");
    WindowRef alert;
    ASSERT_EQ(Window::create(WindowClass::SheetAlert, makeRect(0, 0, 200, 80), alert), kToolkitOk);
    EXPECT_EQ(accessibleRole(*mRows), AccessibleRole::Frame);
    EXPECT_EQ(accessibleRole(*confirm), AccessibleRole::Dialog);
    EXPECT_EQ(accessibleRole(*alert), AccessibleRole::Alert);
    EXPECT_EQ(utf8(accessibleName(*confirm)), "Confirm");
    alert->setTitle(*text("Low toner"));
    EXPECT_EQ(utf8(accessibleName(*alert)), "Low toner");
    // An explicit name and role win over the title and the window class; until then the name
    // follows the title.
    setAccessibleName(*alert, text("Printer alert"));
    setAccessibleRole(*alert, AccessibleRole::Dialog);
    EXPECT_EQ(utf8(accessibleName(*alert)), "Printer alert");
    EXPECT_EQ(accessibleRole(*alert), AccessibleRole::Dialog);
}

TEST_F(Accessibility, AFilesLabelForFieldNamesThePopupAndRelatesBoth) {
    ControlRef label = rows("stxt", 1);
    ControlRef popup = rows("popb", 1);
    // A label comes before the chosen item's text: the unlabelled pop-up in the "controls" window
    // is named "Tray 2" after its item.
    EXPECT_EQ(utf8(accessibleName(*popup)), "Duplex");
    EXPECT_EQ(accessibleLabel(*popup), label);
    // The link must be visible from both ends, since assistive technologies may start from the
    // field or from the label. The test makes no call to set it up; it comes from the window file.
    EXPECT_EQ(related(accessibleOf(popup), ATK_RELATION_LABELLED_BY),
              std::vector<AtkObject*>{accessibleOf(label)});
    EXPECT_EQ(related(accessibleOf(label), ATK_RELATION_LABEL_FOR),
              std::vector<AtkObject*>{accessibleOf(popup)});
}

TEST_F(Accessibility, OneCallNamesAControlByItsLabelAndFollowsTheLabelsText) {
    ControlRef label = rows("stxt", 2);
    ControlRef check = rows("cbox", 2);
    EXPECT_EQ(utf8(accessibleName(*check)), "");
    ASSERT_EQ(setAccessibleLabel(*check, *label), kToolkitOk);
    EXPECT_EQ(utf8(accessibleName(*check)), "Staple");
    EXPECT_EQ(labelledControls(*label), std::vector<ControlRef>{check});
    EXPECT_EQ(related(accessibleOf(label), ATK_RELATION_LABEL_FOR),
              std::vector<AtkObject*>{accessibleOf(check)});

    // Connected after the label was set, so just the change of the label's text is counted.
    Announcements announced(accessibleOf(check), "accessible-name");
    label->setText(*text("Staple twice"));
    EXPECT_EQ(utf8(accessibleName(*check)), "Staple twice");
    EXPECT_EQ(announced.count(), 1);

    setAccessibleName(*check, text("Staples"));
    EXPECT_EQ(utf8(accessibleName(*check)), "Staples"); // a name set wins over the label's
    // Null takes back the explicit name, and the label's current text shows through again.
    setAccessibleName(*check, nullptr);
    EXPECT_EQ(utf8(accessibleName(*check)), "Staple twice");

    // Disposing of the label has to clear the link on the check box too, or its relation would
    // point at an object that is gone.
    label->dispose();
    EXPECT_FALSE(accessibleLabel(*check));
    EXPECT_EQ(utf8(accessibleName(*check)), "");
    EXPECT_TRUE(related(accessibleOf(check), ATK_RELATION_LABELLED_BY).empty());
}

// A window file around the widgets given.
std::string windowFile(const std::string& widgets) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><interface>"
           "<object class=\"GtkWindow\" id=\"W\"><child><object class=\"GtkFixed\">" +
           widgets + "</object></child></object></interface>";
}

// The name property carries the signature and id, and may carry further fields, as in "stxt:1
// label-for=cbox:1". The text in more is inserted as it stands, so it must be well-formed XML.
std::string widget(const std::string& type, const std::string& name, const std::string& more = "") {
    return "<child><object class=\"" + type + "\"><property name=\"name\">" + name + "</property>" +
           more + "</object></child>";
}

TEST_F(Accessibility, AFilesLabelForMustComeFromAStaticTextAndNameAnotherControl) {
    // One window file and what opening it should give: the status and a part of the message.
    struct Case {
        const char* what;
        std::string widgets;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"a static text naming a check box",
         widget("GtkLabel", "stxt:1 label-for=cbox:1") + widget("GtkCheckButton", "cbox:1"),
         kToolkitOk, ""},
        {"naming no control", widget("GtkLabel", "stxt:1 label-for=cbox:9"),
         kInterfaceFileMalformed, "label-for=cbox:9 names no other control"},
        {"naming itself", widget("GtkLabel", "stxt:1 label-for=stxt:1"), kInterfaceFileMalformed,
         "names no other control"},
        {"on a push button",
         widget("GtkButton", "push:1 label-for=cbox:1") + widget("GtkCheckButton", "cbox:1"),
         kInterfaceFileMalformed, "label-for is a field of a static text (widget GtkButton)"},
    };
    TemporaryFolder folder("kzo-a11y-files");
    for (const Case& each : cases) {
        std::string path = folder.Write("file.ui", windowFile(each.widgets));
        InterfaceFileRef file;
        std::string message;
        EXPECT_EQ(InterfaceFile::openPath(path, file, &message), each.status) << each.what;
        // An empty expected text is found in every string, so the good case passes whatever the
        // message is.
        EXPECT_NE(message.find(each.message), std::string::npos) << each.what << ": " << message;
    }
}

TEST_F(Accessibility, ANameAndDescriptionGivenInTheFileAreTheControls) {
    TemporaryFolder folder("kzo-a11y-files");
    // The internal child named "accessible" is how a GtkBuilder file sets properties on a widget's
    // AtkObject. The visible label is a mere ellipsis, which would say nothing when read out.
    std::string path = folder.Write(
        "file.ui",
        windowFile(widget("GtkButton", "jobp:1",
                          "<property name=\"label\">…</property>"
                          "<child internal-child=\"accessible\"><object class=\"AtkObject\">"
                          "<property name=\"accessible-name\">Job properties</property>"
                          "<property name=\"accessible-description\">Opens the printer's "
                          "own settings.</property></object></child>")));
    InterfaceFileRef file;
    ASSERT_EQ(InterfaceFile::openPath(path, file, nullptr), kToolkitOk);
    WindowRef window;
    ASSERT_EQ(file->makeWindow("W", window), kToolkitOk);
    ControlRef button = control(window, "jobp", 1);
    EXPECT_EQ(utf8(accessibleName(*button)), "Job properties");
    EXPECT_EQ(utf8(accessibleDescription(*button)), "Opens the printer's own settings.");
    // A new title must not displace the name given in the file.
    button->setTitle(*text("Job Properties…"));
    EXPECT_EQ(utf8(accessibleName(*button)), "Job properties");
}

TEST_F(Accessibility, OnlyAStaticTextCanLabelAnotherControl) {
    ControlRef check = rows("cbox", 2);
    ControlRef popup = rows("popb", 1);
    ControlRef label = rows("stxt", 3);
    // Refused because the would-be label is a pop-up; the next line is refused because a static
    // text cannot label itself.
    EXPECT_EQ(setAccessibleLabel(*check, *popup), kToolkitBadParameter);
    EXPECT_EQ(setAccessibleLabel(*label, *label), kToolkitBadParameter);
    ASSERT_EQ(setAccessibleLabel(*check, *label), kToolkitOk);
    ASSERT_EQ(setAccessibleLabel(*check, *rows("stxt", 2)), kToolkitOk); // replaces it
    // The earlier label must lose its link in the toolkit and in ATK alike, or two labels would
    // claim the same check box.
    EXPECT_TRUE(labelledControls(*label).empty());
    EXPECT_TRUE(related(accessibleOf(label), ATK_RELATION_LABEL_FOR).empty());
    EXPECT_EQ(utf8(accessibleName(*check)), "Staple");
}

TEST_F(Accessibility, TheTooltipIsTheDescriptionOfControlsAndGreyedItems) {
    ControlRef check = rows("cbox", 2);
    ControlRef popup = rows("popb", 1);
    EXPECT_EQ(utf8(accessibleDescription(*check)), "Staples each copy.");
    // Menu items are counted from 1, so item 3 is "Short edge", which is greyed in this menu.
    AtkObject* greyed = gtk_widget_get_accessible(menuItemWidget(*popup->menu(), 3));
    EXPECT_EQ(descriptionOf(greyed), "Needs the duplex unit.");
    EXPECT_FALSE(hasState(greyed, ATK_STATE_ENABLED));

    // The tooltip of a single item is announced on that item's own object.
    Announcements item(greyed, "accessible-description");
    popup->menu()->setItemTooltip(3, text("Conflicts with Staple."));
    EXPECT_EQ(descriptionOf(greyed), "Conflicts with Staple.");
    EXPECT_EQ(item.count(), 1);

    Announcements control(accessibleOf(check), "accessible-description");
    check->disable();
    check->setTooltip(text("Conflicts with Booklet."));
    EXPECT_EQ(utf8(accessibleDescription(*check)), "Conflicts with Booklet.");
    // A description set explicitly hides the tooltip until null removes it.
    setAccessibleDescription(*check, text("Staples in the corner."));
    EXPECT_EQ(utf8(accessibleDescription(*check)), "Staples in the corner.");
    setAccessibleDescription(*check, nullptr);
    EXPECT_EQ(utf8(accessibleDescription(*check)), "Conflicts with Booklet.");
    // Three changes are announced: the new tooltip, the explicit description and its removal.
    // Disabling the check box adds none.
    EXPECT_EQ(control.count(), 3);
}

TEST_F(Accessibility, APopupIsAComboBoxWhoseValueIsTheChosenItem) {
    ControlRef popup = rows("popb", 1);
    AtkObject* object = accessibleOf(popup);
    // The pop-up has one child, its menu, and the items hang below that.
    ASSERT_EQ(atk_object_get_n_accessible_children(object), 1);
    AtkObject* menu = atk_object_ref_accessible_child(object, 0);
    EXPECT_EQ(atk_object_get_role(menu), ATK_ROLE_MENU);
    EXPECT_EQ(childNames(menu),
              (std::vector<std::string>{"Off (menu item)", "Long edge (menu item)",
                                        "Short edge (menu item)", "Booklet (menu item)"}));
    g_object_unref(menu);

    ASSERT_TRUE(ATK_IS_VALUE(object));
    ASSERT_TRUE(ATK_IS_SELECTION(object));
    // Values count from 1 and ATK's children from 0, so value 2 is child 1 in the selection.
    popup->setValue(2);
    gdouble value = 0;
    gchar* valueText = nullptr;
    // The text is allocated for the caller, hence the g_free.
    atk_value_get_value_and_text(ATK_VALUE(object), &value, &valueText);
    EXPECT_EQ(value, 2);
    EXPECT_STREQ(valueText, "Long edge");
    g_free(valueText);
    EXPECT_EQ(atk_selection_get_selection_count(ATK_SELECTION(object)), 1);
    EXPECT_TRUE(atk_selection_is_child_selected(ATK_SELECTION(object), 1));
    // The index here counts the selected children, not the menu items; with one item chosen, 0 is
    // the valid index.
    AtkObject* chosen = atk_selection_ref_selection(ATK_SELECTION(object), 0);
    EXPECT_EQ(nameOf(chosen), "Long edge");
    EXPECT_TRUE(hasState(chosen, ATK_STATE_SELECTED));
    g_object_unref(chosen);
}

TEST_F(Accessibility, ChoosingThroughTheSelectionReachesTheDispatcherOnTheNextTurn) {
    // Showing the window queues work of its own; it is run off first so that the later turns hold
    // just what the test causes.
    mRows->show();
    runUntilIdle();
    ControlRef popup = rows("popb", 1);
    std::vector<std::string> seen;
    mRows->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            seen.push_back("hit part " + std::to_string(event.controlPart()) + " value " +
                           std::to_string(event.control()->value()));
            // Reports the event as not handled, so that watching it does not end its processing.
            return kEventNotHandled;
        },
        {{kEventClassControl, kEventControlHit}});
    AtkObject* object = accessibleOf(popup);
    Announcements value(object, "accessible-value");

    // Child 3 is the fourth item, so the value becomes 4 once the loop has run.
    EXPECT_TRUE(atk_selection_add_selection(ATK_SELECTION(object), 3)); // "Booklet"
    EXPECT_EQ(popup->value(), 1);                                       // not inside the request
    runUntilIdle();
    EXPECT_EQ(popup->value(), 4);
    // The handler already sees the new value: it is set before the hit is sent, as after a choice
    // made by hand.
    EXPECT_EQ(seen, (std::vector<std::string>{"hit part 2 value 4"}));
    EXPECT_EQ(value.count(), 1);

    // Child 2 is the greyed "Short edge". The refusal comes back at once and nothing is queued.
    EXPECT_FALSE(atk_selection_add_selection(ATK_SELECTION(object), 2)); // greyed
    // This path takes a value counted from 1, not a child index, and ends in a second hit event.
    atk_value_set_value(ATK_VALUE(object), 2);
    runUntilIdle();
    EXPECT_EQ(popup->value(), 2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Accessibility, AListsRowsAreReadThroughItsTable) {
    WindowRef window = makeWindow("controls", "Controls");
    ControlRef list = control(window, "lstv", 11);
    // Set before the items are added, since the rows get their text and check marks from this
    // callback.
    list->listView()->setCallbacks(
        {[](Control&, ItemId item, PropertyId property, ItemData& data, bool) {
             if (property == fourCharCode("name")) {
                 data.setText("Row " + std::to_string(item));
             } else {
                 data.setBooleanValue(item == 2);
             }
             return kToolkitOk;
         },
         nullptr, nullptr});
    list->listView()->addItems(0, {1, 2});
    window->show();
    runUntilIdle();
    AtkObject* table = accessibleOf(list);
    ASSERT_TRUE(ATK_IS_TABLE(table));
    EXPECT_EQ(atk_table_get_n_rows(ATK_TABLE(table)), 2);
    std::vector<std::string> cells;
    for (int row = 0; row < 2; ++row) {
        // The cell comes with a reference, which is released once its name has been copied.
        AtkObject* cell = atk_table_ref_at(ATK_TABLE(table), row, 0);
        cells.push_back(nameOf(cell));
        g_object_unref(cell);
    }
    // Sorted because the test is about both rows being readable, not about their order.
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<std::string>{"Row 1", "Row 2"}));
    EXPECT_STREQ(atk_object_get_name(atk_table_get_column_header(ATK_TABLE(table), 0)), "Name");
}

TEST_F(Accessibility, AScrollBarsValueSetByAnAssistiveTechnologyIsAThumbDrag) {
    mRows->show();
    runUntilIdle();
    ControlRef bar = rows("sbar", 4);
    std::vector<int> parts;
    bar->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            parts.push_back(event.controlPart());
            return kEventNotHandled;
        },
        {{kEventClassControl, kEventControlHit}});
    AtkObject* object = accessibleOf(bar);
    ASSERT_TRUE(ATK_IS_VALUE(object));
    // Setting a value through ATK must reach the handlers like a user's drag: one hit, with the
    // thumb as its part.
    atk_value_set_value(ATK_VALUE(object), 7);
    runUntilIdle();
    EXPECT_EQ(bar->value(), 7);
    EXPECT_EQ(parts, std::vector<int>{kControlPartThumb});
    atk_value_set_value(ATK_VALUE(object), 40); // clamped as a drag is
    // Read without another loop turn: the value is already limited to the bar's maximum of 10.
    EXPECT_EQ(bar->value(), 10);
}

TEST_F(Accessibility, PanesContainWhatTheyEmbedAndDecorativePanesAreLeftOut) {
    AtkObject* root = accessibleOf(mRows->rootControl());
    // The group stands as one child in the root's list and its "Fold" check box appears below the
    // group instead. The icon is missing because it is decorative.
    EXPECT_EQ(childNames(root),
              (std::vector<std::string>{"Duplex (label)", "Duplex (combo box)", "Staple (label)",
                                        " (check box)", "Address (label)", " (text)",
                                        " (scroll bar)", "Finishing (panel)",
                                        "Defaults (push button)", "Ask (push button)"}));
    ControlRef group = rows("grpb", 5);
    EXPECT_EQ(childNames(accessibleOf(group)), std::vector<std::string>{"Fold (check box)"});
    EXPECT_TRUE(isDecorative(*rows("icon", 1)));

    setDecorative(*group, true);
    // Ten children become nine. Had "Fold" moved up to the root in its place, the count would have
    // stayed at ten.
    EXPECT_EQ(atk_object_get_n_accessible_children(root), 9);
    setDecorative(*group, false);
    EXPECT_EQ(atk_object_get_n_accessible_children(root), 10);
}

TEST_F(Accessibility, ControlsEmbeddedFromAnotherWindowJoinItsTree) {
    WindowRef host;
    ASSERT_EQ(Window::create(WindowClass::Document, makeRect(0, 0, 560, 300), host), kToolkitOk);
    ControlRef pane = Control::createUserPane(*host, makeRect(10, 10, 430, 270));
    AtkObject* paneObject = accessibleOf(pane);
    int added = 0;
    // The plus turns the lambda into a plain function pointer, which G_CALLBACK needs for its
    // cast.
    auto count = +[](AtkObject*, guint, gpointer, gpointer data) { ++*static_cast<int*>(data); };
    gulong handler =
        g_signal_connect(paneObject, "children-changed::add", G_CALLBACK(count), &added);

    ControlRef group = rows("grpb", 5);
    ASSERT_EQ(group->embedInto(*pane), kToolkitOk);
    // The group now belongs to the other window, so disposing of the one it came from must leave
    // it and its contents alive.
    mRows->dispose();
    // One addition is announced, for the group; the check box inside it arrives with its parent.
    EXPECT_EQ(added, 1);
    EXPECT_EQ(childNames(paneObject), std::vector<std::string>{"Finishing (panel)"});
    // The nested check box is now found by signature and id through the new window.
    AtkObject* fold = accessibleOf(control(host, "cbox", 51));
    EXPECT_EQ(atk_object_get_parent(fold), accessibleOf(group));
    // The handler writes to a local variable, so it is taken off before the test returns.
    g_signal_handler_disconnect(paneObject, handler);
}

TEST_F(Accessibility, AnAssistiveTechnologysClickRunsOnTheNextTurnLikeAUsersClick) {
    mRows->show();
    runUntilIdle();
    std::vector<std::string> commands;
    mRows->installEventHandler(
        [&](EventHandlerCall&, Event& event, void*) {
            commands.push_back(fourCharCodeText(event.commandRecord()->commandId));
            return kEventHandled;
        },
        {{kEventClassCommand, kEventCommandProcess}});
    AtkObject* button = accessibleOf(rows("dflt", 7));
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(button), 0), "click");
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(button), 0));
    // The request has been accepted, but the command must not run inside the ATK call; it arrives
    // with the next loop turn.
    EXPECT_TRUE(commands.empty());
    runUntilIdle();
    EXPECT_EQ(commands, std::vector<std::string>{"dflt"});

    ControlRef check = rows("cbox", 51);
    // The default action of a check box switches it, here from 0 to 1.
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(accessibleOf(check)), 0));
    runUntilIdle();
    EXPECT_EQ(check->value(), 1);

    rows("dflt", 7)->disable(); // refused, as a click on a greyed button is
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(button), 0));
    WindowRef confirm = makeWindow("accessibility", "Confirm");
    confirm->show(); // blocks the rows
    // The check box itself is still enabled; the request is refused because the dialog blocks its
    // window, just as a click would be.
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(accessibleOf(check)), 0));
}

} // namespace
