/*
 * Checks controls and menus by calling them directly and reading back values, text, bounds and
 * status codes. The fixture opens a document window that stays hidden, and tests build controls in
 * it through make(); the popup value test loads a window of its own with makeWindow. State lives
 * in the controls, apart from the application encoding, which is process-wide and has to be put
 * back by the test that changes it.
 */
#include "ToolkitTestSupport.h"

#include "platform/foundation/TextEncoding.h"
#include "platform/toolkit/EventTarget.h"
#include "platform/toolkit/Menu.h"

using namespace platform;
using toolkit_test::ToolkitTest;

namespace {

class Controls : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // The base set-up has to run first. A fatal failure here makes GoogleTest skip the test
        // body, so bodies may dereference mWindow without checking it.
        ASSERT_EQ(Window::create(WindowClass::Document, makeRect(50, 50, 400, 300), mWindow),
                  kToolkitOk);
    }

    // Uses EXPECT because the ASSERT macros need a function returning void. After a failed create
    // the test therefore carries on with whatever the control reference holds.
    ControlRef make(ControlKind kind, const Rect& bounds) {
        ControlRef control;
        EXPECT_EQ(Control::create(*mWindow, kind, bounds, control), kToolkitOk);
        return control;
    }

    WindowRef mWindow;
};

// Callers dereference the result where a String is wanted and pass the reference itself where null
// is also meaningful, as with a tooltip.
StringRef text(const char* utf8) {
    return String::fromUtf8(utf8);
}

TEST_F(Controls, TheValueSetterClampsToTheRange) {
    struct Case {
        std::int32_t minimum, maximum, set, expected;
    };
    // Within 0..5, setting 7 gives 5, setting -3 gives 0 and 4 is kept; within 2..9, setting 0 is
    // lifted to 2.
    for (const Case& c : {Case{0, 5, 7, 5}, Case{0, 5, -3, 0}, Case{0, 5, 4, 4}, Case{2, 9, 0, 2},
                          Case{0, -4, 3, 0}}) { // a maximum below the minimum leaves the minimum
        // A new scroll bar for each case keeps the previous range and value from influencing how
        // the next setters clamp.
        ControlRef scroll = make(ControlKind::ScrollBar, makeRect(0, 0, 16, 100));
        scroll->setMinimum(c.minimum);
        scroll->setMaximum(c.maximum);
        scroll->setValue(c.set);
        EXPECT_EQ(scroll->value(), c.expected)
            << c.minimum << ".." << c.maximum << " set " << c.set;
    }
}

TEST_F(Controls, NarrowingTheRangeClampsTheValueAndReportsTheChange) {
    ControlRef scroll = make(ControlKind::ScrollBar, makeRect(0, 0, 16, 100));
    scroll->setMaximum(10);
    scroll->setValue(8);
    int changes = 0;
    // Installed after the range and the value 8 are in place, so the count starts with the
    // narrowing below.
    scroll->installEventHandler(
        [&](EventHandlerCall&, Event&, void*) {
            ++changes;
            return kEventNotHandled;
        },
        {{kEventClassControl, kEventControlValueFieldChanged}});
    // The value 8 no longer fits 0..5, so it drops to 5 and one change is reported although
    // setValue was not called.
    scroll->setMaximum(5);
    EXPECT_EQ(scroll->value(), 5);
    scroll->setValue(5); // no change, no event
    EXPECT_EQ(changes, 1);
}

TEST_F(Controls, APopupsValueIsItsChosenItemNumber) {
    WindowRef window = makeWindow("controls", "Controls");
    ASSERT_TRUE(window);
    ControlRef popup = control(window, "popb", 3);
    popup->setValue(1);
    EXPECT_EQ(popup->value(), 1);
    popup->setValue(9);
    EXPECT_EQ(popup->value(), 3); // clamped to the item count, the maximum
    popup->menu()->appendItem(*text("Envelope"));
    // The menu now holds four items. The maximum is set from that count so that 4 is in range for
    // the next call.
    popup->setMaximum(popup->menu()->itemCount());
    popup->setValue(4);
    EXPECT_EQ(popup->menu()->itemText(popup->value())->utf8(), "Envelope");
}

TEST_F(Controls, MenuItemsAreNumberedFromOneAndKeepTheirStateAndTooltip) {
    ControlRef popup = make(ControlKind::PopupButton, makeRect(10, 10, 150, 26));
    Menu* menu = popup->menu();
    ASSERT_NE(menu, nullptr);
    for (const char* item : {"A4", "Letter", "Legal"}) {
        EXPECT_EQ(menu->appendItem(*text(item)), kToolkitOk);
    }
    EXPECT_EQ(menu->itemCount(), 3);
    // With three items the valid numbers are 1 to 3, so 4 and 0 test both sides of the range.
    EXPECT_EQ(menu->setItemText(4, *text("x")), kMenuItemNotFound);
    EXPECT_EQ(menu->setItemText(0, *text("x")), kMenuItemNotFound);
    menu->disableAllItems();
    // Enabling just the middle item gives it a state unlike its neighbours, which lets the
    // deletion below show whether state follows the item or the number.
    menu->enableItem(2);
    EXPECT_FALSE(menu->isItemEnabled(1));
    EXPECT_TRUE(menu->isItemEnabled(2));
    EXPECT_EQ(menu->setItemTooltip(3, text("Conflicts with Duplex")), kToolkitOk);
    EXPECT_EQ(menu->itemTooltip(3)->utf8(), "Conflicts with Duplex");
    // Deleting item 1 renumbers the rest: Letter goes from 2 to 1, and Legal goes from 3 to 2 with
    // its tooltip.
    EXPECT_EQ(menu->deleteItem(1), kToolkitOk);
    EXPECT_EQ(menu->itemText(1)->utf8(), "Letter");
    EXPECT_TRUE(menu->isItemEnabled(1)); // the state moved with the item
    EXPECT_EQ(menu->itemTooltip(2)->utf8(), "Conflicts with Duplex");
    // Measured with Letter and Legal left in the menu. The test compares widths before and after a
    // longer item and depends on no exact pixel count.
    int narrow = menu->width();
    EXPECT_GT(narrow, 0);
    menu->appendItem(*text("A much longer paper size name"));
    EXPECT_GT(menu->width(), narrow);
    menu->deleteAllItems();
    EXPECT_EQ(menu->itemCount(), 0);
}

TEST_F(Controls, PropertiesRoundTripBytesByCreatorAndTag) {
    ControlRef list = make(ControlKind::ListView, makeRect(0, 0, 200, 100));
    // The zero bytes at both ends would be lost if the data were handled as a C string; the size
    // must come back as 5.
    const std::vector<std::uint8_t> bytes{0x00, 0xFF, 0x10, 0x80, 0x00};
    list->setProperty(fourCharCode("KZO "), fourCharCode("REFC"), bytes);
    std::vector<std::uint8_t> read;
    EXPECT_EQ(list->getProperty(fourCharCode("KZO "), fourCharCode("REFC"), read), kToolkitOk);
    EXPECT_EQ(read, bytes);
    std::size_t size = 0;
    EXPECT_EQ(list->propertySize(fourCharCode("KZO "), fourCharCode("REFC"), size), kToolkitOk);
    EXPECT_EQ(size, bytes.size());
    // These two lookups change one half of the key at a time, showing that creator and tag must
    // both match.
    EXPECT_EQ(list->getProperty(fourCharCode("KZO "), fourCharCode("OTHR"), read),
              kControlPropertyNotFound);
    EXPECT_EQ(list->getProperty(fourCharCode("XXXX"), fourCharCode("REFC"), read),
              kControlPropertyNotFound);
    EXPECT_EQ(list->removeProperty(fourCharCode("KZO "), fourCharCode("REFC")), kToolkitOk);
    EXPECT_EQ(list->propertySize(fourCharCode("KZO "), fourCharCode("REFC"), size),
              kControlPropertyNotFound);
}

TEST_F(Controls, TextBytesAreInTheApplicationEncoding) {
    ControlRef field = make(ControlKind::EditText, makeRect(0, 0, 200, 28));
    // The encoding is shared by the whole application, so it is saved here and restored on the
    // last line. The checks in between are EXPECTs, since a failing ASSERT would return before the
    // restore.
    TextEncoding saved = applicationEncoding();
    setApplicationEncoding(TextEncoding::Iso8859_1);
    // The single Latin-1 byte E9 becomes the two UTF-8 bytes C3 A9 in the stored text, while the
    // size in the application encoding stays 4.
    EXPECT_EQ(field->setTextBytes("caf\xE9"), kToolkitOk);
    EXPECT_EQ(field->text()->utf8(), "caf\xC3\xA9");
    std::size_t size = 0;
    EXPECT_EQ(field->textByteSize(size), kToolkitOk);
    EXPECT_EQ(size, 4u);
    field->setText(*text("\xE2\x82\xAC")); // the euro sign has no Latin-1 byte
    // A recognisable starting value proves that a failed conversion leaves the caller's string
    // untouched.
    std::string bytes = "unchanged";
    EXPECT_EQ(field->textBytes(bytes), kTextNotEncodable);
    EXPECT_EQ(bytes, "unchanged");
    setApplicationEncoding(TextEncoding::Utf8);
    // The same stored text converts once the encoding is UTF-8, so the earlier failure lost
    // nothing.
    EXPECT_EQ(field->textBytes(bytes), kToolkitOk);
    EXPECT_EQ(bytes, "\xE2\x82\xAC");
    // The byte FF cannot occur in UTF-8, so setting fails with the same code as reading did.
    EXPECT_EQ(field->setTextBytes("\xFF"), kTextNotEncodable);
    setApplicationEncoding(saved);
}

TEST_F(Controls, MovingAPaneMovesWhatItEmbedsAndResizingMovesNothing) {
    ControlRef pane = make(ControlKind::UserPane, makeRect(10, 10, 200, 100));
    ControlRef inner = make(ControlKind::UserPane, makeRect(20, 20, 100, 50));
    ControlRef button = make(ControlKind::PushButton, makeRect(30, 30, 60, 20));
    ASSERT_EQ(inner->embedInto(*pane), kToolkitOk);
    ASSERT_EQ(button->embedInto(*inner), kToolkitOk);

    // The pane moves by 100 across and 50 down. Bounds are not relative to the embedder, so both
    // descendants shift by the same amount: inner from 20,20 to 120,70 and the button from 30,30
    // to 130,80.
    pane->setBounds(makeRect(110, 60, 200, 100));
    EXPECT_EQ(inner->bounds(), makeRect(120, 70, 100, 50));
    EXPECT_EQ(button->bounds(), makeRect(130, 80, 60, 20));

    Rect taller = pane->bounds();
    taller.bottom -= 40; // only the bottom changes
    pane->setBounds(taller);
    EXPECT_EQ(pane->bounds(), taller);
    EXPECT_EQ(button->bounds(), makeRect(130, 80, 60, 20));
}

// Covers an embedder placed inside its own descendant, a pane inside itself, a push button used as
// embedder, and the window's root control placed inside a pane.
TEST_F(Controls, EmbeddingRefusesCyclesAndControlsThatCannotEmbed) {
    ControlRef pane = make(ControlKind::UserPane, makeRect(0, 0, 100, 100));
    ControlRef inner = make(ControlKind::UserPane, makeRect(0, 0, 50, 50));
    ControlRef button = make(ControlKind::PushButton, makeRect(0, 0, 50, 20));
    ASSERT_EQ(inner->embedInto(*pane), kToolkitOk);
    EXPECT_EQ(pane->embedInto(*inner), kControlCannotEmbed);
    EXPECT_EQ(pane->embedInto(*pane), kControlCannotEmbed);
    EXPECT_EQ(inner->embedInto(*button), kControlCannotEmbed);
    EXPECT_EQ(mWindow->rootControl()->embedInto(*pane), kControlCannotEmbed);
}

TEST_F(Controls, VisibilityCountsEveryEmbedderButNotTheWindow) {
    ControlRef pane = make(ControlKind::UserPane, makeRect(0, 0, 100, 100));
    ControlRef check = make(ControlKind::CheckBox, makeRect(0, 0, 80, 20));
    ASSERT_EQ(check->embedInto(*pane), kToolkitOk);
    // The fixture never shows its window, yet the check box counts as visible: the answer stops at
    // the embedders.
    EXPECT_FALSE(mWindow->isVisible());
    EXPECT_TRUE(check->isVisible());
    pane->setVisible(false);
    EXPECT_FALSE(check->isVisible());
    // isShown reports the control's own setting, which hiding the pane leaves alone; isVisible
    // also takes the pane into account.
    EXPECT_TRUE(check->isShown());
    pane->setVisible(true);
    EXPECT_TRUE(check->isVisible());
}

TEST_F(Controls, DisablingAnEmbedderTakesInputFromWhatItEmbeds) {
    ControlRef pane = make(ControlKind::UserPane, makeRect(0, 0, 100, 100));
    ControlRef check = make(ControlKind::CheckBox, makeRect(0, 0, 80, 20));
    ASSERT_EQ(check->embedInto(*pane), kToolkitOk);
    pane->disable();
    // isEnabled likewise keeps the control's own state. acceptsInput combines it with the
    // embedder's state and with activation, so deactivating the check box alone also blocks input.
    EXPECT_TRUE(check->isEnabled());
    EXPECT_FALSE(check->acceptsInput());
    pane->enable();
    check->deactivate();
    EXPECT_FALSE(check->acceptsInput());
    check->activate();
    EXPECT_TRUE(check->acceptsInput());
}

TEST_F(Controls, FindsControlsAtAnyDepthFirstInEmbeddingOrder) {
    ControlRef pane = make(ControlKind::UserPane, makeRect(0, 0, 100, 100));
    ControlRef deep = make(ControlKind::StaticText, makeRect(0, 0, 80, 20));
    ControlRef later = make(ControlKind::StaticText, makeRect(0, 0, 80, 20));
    ASSERT_EQ(deep->embedInto(*pane), kToolkitOk);
    deep->setId(makeControlId("Ttle", 2000));
    // Two controls may share an ID. The search goes down into the pane before it reaches the later
    // sibling, so the deeper control wins.
    later->setId(makeControlId("Ttle", 2000));
    EXPECT_EQ(mWindow->findControl(makeControlId("Ttle", 2000)), deep);
    ControlRef found;
    EXPECT_EQ(mWindow->findControl(makeControlId("Ttle", 2001), found), kControlNotFound);
    // Disposal takes the control out of the search, which uncovers its duplicate. The reference
    // held here still works for asking about its state, but it has no owner any more.
    deep->dispose();
    EXPECT_EQ(mWindow->findControl(makeControlId("Ttle", 2000)), later);
    EXPECT_TRUE(deep->isDisposed());
    EXPECT_FALSE(deep->owner());
}

TEST_F(Controls, TheFontRecordAndTheReferenceSlotKeepWhatIsSet) {
    ControlRef label = Control::createStaticText(*mWindow, makeRect(0, 0, 200, 20), *text("Name"));
    FontRecord font;
    font.flags = kFontFlagFont | kFontFlagSize | kFontFlagStyle | kFontFlagJustification;
    font.font = kSystemFontNumber;
    font.size = 11;
    font.style = kFontStyleBold;
    font.justification = kJustifyRight;
    label->setFontRecord(font);
    EXPECT_EQ(label->fontRecord(), font);
    int owner = 0;
    // The slot holds a plain pointer, which this test compares but does not follow.
    label->setReference(&owner);
    EXPECT_EQ(label->reference(), &owner);
    label->setTooltip(text("The printer's name"));
    EXPECT_EQ(label->tooltip()->utf8(), "The printer's name");
    label->setTooltip(nullptr);
    EXPECT_FALSE(label->tooltip());
}

TEST_F(Controls, ADisposedControlsRegistrationsEnd) {
    ControlRef button = make(ControlKind::PushButton, makeRect(0, 0, 80, 20));
    EventHandlerRef registration;
    ASSERT_EQ(button->installEventHandler(
                  [](EventHandlerCall&, Event&, void*) { return kEventHandled; },
                  {{kEventClassControl, kEventControlHit}}, nullptr, &registration),
              kToolkitOk);
    // Disposal drops the registrations at once. The registration reference kept outside then no
    // longer names an installed handler, and new installations are refused with kWindowDisposed
    // even though the target is a control.
    button->dispose();
    EXPECT_EQ(button->eventHandlerCount(), 0u);
    EXPECT_EQ(removeEventHandler(registration), kEventHandlerNotInstalled);
    EXPECT_EQ(
        button->installEventHandler([](EventHandlerCall&, Event&, void*) { return kEventHandled; },
                                    {{kEventClassControl, kEventControlHit}}),
        kWindowDisposed);
}

} // namespace
