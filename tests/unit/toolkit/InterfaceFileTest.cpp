/*
 * Opens interface files and checks what they turn into: statuses and messages for faulty files,
 * and windows, controls, menus and lists for good ones. A file object is opened once and can then
 * make any number of windows, each with its own controls. The tests compare those controls with
 * what the fixture files hold, so a change to a fixture means a change here. Bounds are compared
 * in window coordinates, and controls are looked up by id within one window.
 */
#include "ToolkitTestSupport.h"

#include "platform/foundation/Bundle.h"
#include "platform/toolkit/ListView.h"
#include "platform/toolkit/Menu.h"
#include "platform/toolkit/gtk/WindowState.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

using namespace platform;
using toolkit_test::fixturePath;
using toolkit_test::ToolkitTest;

namespace {

// Adds no set-up of its own, since the tests open different fixtures and one needs a whole bundle
// on disk.
class InterfaceFiles : public ToolkitTest {};

TEST_F(InterfaceFiles, OpenAnswersAStatusForEachFault) {
    struct Case {
        const char* name;
        int status;
    };
    for (const Case& c : {Case{"controls", kToolkitOk}, Case{"no-such-file", kToolkitFileNotFound},
                          Case{"malformed", kInterfaceFileMalformed},
                          Case{"not-a-control", kInterfaceFileMalformed}}) {
        InterfaceFileRef file;
        std::string message;
        EXPECT_EQ(InterfaceFile::openPath(fixturePath(c.name), file, &message), c.status) << c.name;
        // The file reference must be set exactly when the status is kToolkitOk, so callers may
        // test either.
        EXPECT_EQ(file != nullptr, c.status == kToolkitOk) << c.name;
        if (c.status != kToolkitOk) {
            // The message has to name the file, because the status alone does not say which one
            // failed.
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
        }
    }
}

TEST_F(InterfaceFiles, TheMessageOfAFileWithAStrangeWidgetNamesIt) {
    InterfaceFileRef file;
    std::string message;
    InterfaceFile::openPath(fixturePath("not-a-control"), file, &message);
    // Both the widget's class and its own name are expected, so that the author of a file can find
    // the widget.
    EXPECT_NE(message.find("GtkSpinner"), std::string::npos) << message;
    EXPECT_NE(message.find("Spinning"), std::string::npos) << message;
}

TEST_F(InterfaceFiles, OpensByNameFromABundlesResources) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/kzo-toolkit-bundle-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    std::string root = folder;
    std::string resources = root + "/Contents/Resources";
    // The fixture is copied under a new name, Dialogs.ui, which is what opening "Dialogs" from the
    // bundle has to find.
    ASSERT_EQ(std::system(("mkdir -p '" + resources + "' && cp '" + fixturePath("dialogs") + "' '" +
                           resources + "/Dialogs.ui'")
                              .c_str()),
              0);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before Bundle::open looks at the folder.
    std::ofstream(root + "/Contents/Info.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>CFBundleIdentifier</key><string>com.example.toolkit</string></dict></plist>\n";
    BundleRef bundle = Bundle::open(root);
    ASSERT_TRUE(bundle);
    InterfaceFileRef file;
    EXPECT_EQ(InterfaceFile::open(*bundle, "Dialogs", file), kToolkitOk);
    ASSERT_TRUE(file);
    // The names are expected in this order, not merely as a set.
    EXPECT_EQ(file->windowNames(), (std::vector<std::string>{"Dialog", "Alert Sheet", "Blocker"}));
    EXPECT_EQ(InterfaceFile::open(*bundle, "Missing", file), kToolkitFileNotFound);
    std::system(("rm -rf '" + root + "'").c_str());
}

TEST_F(InterfaceFiles, EveryCallMakesAFreshHiddenInstance) {
    InterfaceFileRef file = openFixture("dialogs");
    ASSERT_TRUE(file);
    WindowRef first;
    WindowRef second;
    ASSERT_EQ(file->makeWindow("Dialog", first), kToolkitOk);
    // Asking twice for the same name must build a second window rather than hand back the first.
    ASSERT_EQ(file->makeWindow("Dialog", second), kToolkitOk);
    EXPECT_NE(first, second);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(first->name(), "Dialog");
    EXPECT_EQ(first->windowClass(), WindowClass::ApplicationModal);
    EXPECT_EQ(first->title()->utf8(), "Dialog");
    EXPECT_EQ(first->contentBounds().width(), 300);
    EXPECT_EQ(first->contentBounds().height(), 120);
    // The instances are independent.
    first->findControl(makeControlId("alrt", 1))->setText(*String::fromUtf8("changed"));
    // The first window's text was changed just above; the second still shows the text from the
    // file, so the two share no controls.
    EXPECT_EQ(second->findControl(makeControlId("alrt", 1))->text()->utf8(),
              "Something to confirm.");
}

TEST_F(InterfaceFiles, AWindowStartsHiddenEvenWhenTheFileSaysVisible) {
    WindowRef blocker = makeWindow("dialogs", "Blocker"); // visible True in the file
    ASSERT_TRUE(blocker);
    EXPECT_FALSE(blocker->isVisible());
    // Visibility is checked in the toolkit, in the GTK widget beneath it and in the input check,
    // since a file's visible property could otherwise show the GTK window behind the toolkit's
    // back.
    EXPECT_FALSE(gtk_widget_get_visible(blocker->internals().gtkWindow));
    EXPECT_FALSE(windowTakesInput(*blocker));
}

TEST_F(InterfaceFiles, AnUnknownWindowIsAnErrorAndMakesNothing) {
    InterfaceFileRef file = openFixture("dialogs");
    ASSERT_TRUE(file);
    // Counting all windows before and after catches a window that was built and registered
    // although the call failed.
    std::size_t before = allWindows().size();
    WindowRef window;
    EXPECT_EQ(file->makeWindow("No Such Window", window), kInterfaceWindowUnknown);
    EXPECT_FALSE(window);
    EXPECT_EQ(allWindows().size(), before);
}

TEST_F(InterfaceFiles, ControlIdsRepeatAcrossWindowsOfOneFile) {
    InterfaceFileRef file = openFixture("dialogs");
    ASSERT_TRUE(file);
    WindowRef dialog;
    WindowRef sheet;
    ASSERT_EQ(file->makeWindow("Dialog", dialog), kToolkitOk);
    ASSERT_EQ(file->makeWindow("Alert Sheet", sheet), kToolkitOk);
    EXPECT_EQ(sheet->windowClass(), WindowClass::SheetAlert);
    // Both windows have a control alrt:1. Each lookup searches its own window, so the two calls
    // give different controls with different owners and texts.
    ControlRef inDialog = dialog->findControl(makeControlId("alrt", 1));
    ControlRef inSheet = sheet->findControl(makeControlId("alrt", 1));
    ASSERT_TRUE(inDialog && inSheet);
    EXPECT_EQ(inSheet->owner(), sheet);
    EXPECT_EQ(inSheet->text()->utf8(), "Are you sure?");
}

TEST_F(InterfaceFiles, KindsFollowTheWidgetClasses) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    struct Case {
        const char* signature;
        int id;
        ControlKind kind;
        const char* code;
    };
    // In this fixture every signature equals the code of the control's kind, which is why the
    // first and last columns match. The id's signature does not set the kind; the widget class
    // does.
    for (const Case& c : {Case{"push", 1, ControlKind::PushButton, "push"},
                          Case{"cbox", 2, ControlKind::CheckBox, "cbox"},
                          Case{"popb", 3, ControlKind::PopupButton, "popb"},
                          Case{"stxt", 4, ControlKind::StaticText, "stxt"},
                          Case{"etxt", 5, ControlKind::EditText, "etxt"},
                          Case{"rgrp", 6, ControlKind::RadioGroup, "rgrp"},
                          Case{"sbar", 7, ControlKind::ScrollBar, "sbar"},
                          Case{"sepa", 8, ControlKind::Separator, "sepa"},
                          Case{"grpb", 9, ControlKind::GroupBox, "grpb"},
                          Case{"upan", 10, ControlKind::UserPane, "upan"},
                          Case{"lstv", 11, ControlKind::ListView, "lstv"}}) {
        ControlRef found = control(window, c.signature, c.id);
        ASSERT_TRUE(found) << c.signature;
        EXPECT_EQ(found->kind(), c.kind) << c.signature;
        EXPECT_EQ(fourCharCodeText(found->kindCode()), c.code);
    }
}

TEST_F(InterfaceFiles, TheFileGivesBoundsValuesTextsAndCommands) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    ControlRef push = control(window, "push", 1);
    // The order is top, left, bottom, right, so this button is 110 - 10 = 100 wide and 38 - 10 =
    // 28 high.
    EXPECT_EQ(push->bounds(), (Rect{10, 10, 38, 110}));
    EXPECT_EQ(push->command(), fourCharCode("doit"));
    EXPECT_EQ(push->title()->utf8(), "Do it");
    EXPECT_EQ(push->tooltip()->utf8(), "Does it.");
    ControlRef check = control(window, "cbox", 2);
    EXPECT_EQ(check->value(), 1);
    EXPECT_EQ(check->title()->utf8(), "Two-sided");
    ControlRef scroll = control(window, "sbar", 7);
    EXPECT_EQ(scroll->minimum(), 0);
    EXPECT_EQ(scroll->maximum(), 10);
    EXPECT_EQ(scroll->value(), 3);
    EXPECT_EQ(control(window, "etxt", 5)->text()->utf8(), "printer.local");
    EXPECT_EQ(control(window, "stxt", 4)->fontRecord().size, 11);
    // The flags say which fields of the font record apply; here the size is the one given.
    EXPECT_EQ(control(window, "stxt", 4)->fontRecord().flags, kFontFlagSize);
}

TEST_F(InterfaceFiles, APopupsMenuIsTheGtkMenuAttachedToIt) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    ControlRef popup = control(window, "popb", 3);
    Menu* menu = popup->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->itemCount(), 3);
    // Menu items count from 1, and the popup's minimum, maximum and value below use the same
    // numbers: three items give 1 to 3, and the value 2 means the second item is chosen.
    EXPECT_EQ(menu->itemText(1)->utf8(), "Tray 1");
    EXPECT_FALSE(menu->isItemEnabled(3));
    EXPECT_EQ(menu->itemTooltip(3)->utf8(), "Not installed");
    EXPECT_EQ(popup->minimum(), 1);
    EXPECT_EQ(popup->maximum(), 3);
    EXPECT_EQ(popup->value(), 2);
}

TEST_F(InterfaceFiles, ControlsInPanesAndGroupsAreEmbeddedAndPlacedInWindowCoordinates) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    ControlRef inPane = control(window, "stxt", 101);
    ControlRef pane = control(window, "upan", 10);
    EXPECT_EQ(inPane->embedder(), pane);
    // The bounds are measured from the window's content and not from the pane, although the pane
    // is the embedder. The size is 325 - 225 = 100 by 165 - 147 = 18.
    EXPECT_EQ(inPane->bounds(), (Rect{147, 225, 165, 325}));
    ControlRef inGroup = control(window, "cbox", 91);
    EXPECT_EQ(inGroup->embedder(), control(window, "grpb", 9));
    EXPECT_EQ(inGroup->bounds().left, 20);
    EXPECT_EQ(inGroup->bounds().top, 170);
    // Both states come from the file, which is why the input tests can use this check box as a
    // control that refuses clicks.
    EXPECT_FALSE(inGroup->isShown());   // "hidden"
    EXPECT_FALSE(inGroup->isEnabled()); // sensitive False
    // A control that sits in no other pane or group still has an embedder: the window's root
    // control.
    EXPECT_EQ(pane->embedder(), window->rootControl());
}

TEST_F(InterfaceFiles, ListColumnsAreNamedByTheirBuilderIds) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    ListView* list = control(window, "lstv", 11)->listView();
    ASSERT_NE(list, nullptr);
    // Each column's builder id is read as a four-character code, and the list keeps the columns in
    // this order.
    EXPECT_EQ(list->columns(),
              (std::vector<PropertyId>{fourCharCode("name"), fourCharCode("togl")}));
    EXPECT_EQ(list->disclosureColumn(), fourCharCode("name"));
}

} // namespace
