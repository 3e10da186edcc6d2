/*
 * Tests the shortcut list, which holds controls of several kinds but hands out just the choice
 * controls. First and Next walk them with a cursor kept in the object, while Popups and Lookup
 * answer without touching that cursor. The controls are locals of each test, so neither the list
 * nor the shortcuts may delete them.
 */
#include "PPDX/PPDObjects/PPDXShortcuts.h"

#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modeltest;

namespace {

TEST(PPDXShortcuts, WalkAnswersOnlyChoiceControlsButListsAll) {
    PPDXBooleanControl staple("*KZStaple", U("Staple"), {}, true, std::nullopt, "", std::nullopt,
                              "", false, nullptr);
    PopupItemList items;
    items.push_back(_PopupItem{CString("None"), U("None"), ByteString(), 0});
    PPDXPopupControl duplex("*KZDuplex", U("Duplex"), {}, true, false, false, std::move(items),
                            "None", nullptr);
    PointerList<PPDXControl> list;
    list.PushBack(&staple);
    list.PushBack(&duplex);

    PPDXShortcuts shortcuts(list);
    list.MakeEmpty(); // the shortcuts keep their own copy of the list
    // The boolean control comes first in the list and is passed over, so the walk has to test the
    // kind of each control.
    EXPECT_EQ(shortcuts.First(), &duplex);
    EXPECT_EQ(shortcuts.Next(), nullptr);
    EXPECT_EQ(shortcuts.Controls().Size(), 2);
}

// Next is also asked when First has found nothing, and must give null again.
TEST(PPDXShortcuts, EmptyListWalksNothing) {
    PPDXShortcuts shortcuts;
    EXPECT_EQ(shortcuts.First(), nullptr);
    EXPECT_EQ(shortcuts.Next(), nullptr);
    EXPECT_TRUE(shortcuts.Popups().empty());
    EXPECT_EQ(shortcuts.Lookup("*KZDuplex"), nullptr);
}

TEST(PPDXShortcuts, PopupsAndLookupAnswerTheChoicesWithoutTheCursor) {
    PPDXBooleanControl staple("*KZStaple", U("Staple"), {}, true, std::nullopt, "", std::nullopt,
                              "", false, nullptr);
    // These choices have no items and no default. They still count, because the kind of control
    // decides and not its content.
    PPDXPopupControl duplex("*KZDuplex", U("Duplex"), {}, true, false, false, {}, nullptr, nullptr);
    PPDXPopupControl tray("*KZTray", U("Tray"), {}, true, false, false, {}, nullptr, nullptr);
    PointerList<PPDXControl> list;
    list.PushBack(&duplex);
    list.PushBack(&staple);
    list.PushBack(&tray);
    PPDXShortcuts shortcuts(list);

    // Starts the cursor walk before the loop, so that a loop or lookup using the same cursor would
    // spoil the last check.
    ASSERT_EQ(shortcuts.First(), &duplex);
    std::vector<PPDXPopupControl*> walked;
    for (PPDXPopupControl* popup : shortcuts.Popups()) {
        walked.push_back(popup);
        EXPECT_EQ(shortcuts.Lookup("*KZTray"), &tray);
    }
    EXPECT_EQ(walked, (std::vector<PPDXPopupControl*>{&duplex, &tray}));
    EXPECT_EQ(shortcuts.Lookup("*KZStaple"), nullptr); // listed, but not a choice
    EXPECT_EQ(shortcuts.Lookup(nullptr), nullptr);
    EXPECT_EQ(shortcuts.Next(), &tray); // the cursor walk went on where it was
}

} // namespace
