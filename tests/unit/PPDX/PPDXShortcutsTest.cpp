#include "PPDX/PPDObjects/PPDXShortcuts.h"

#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(shortcuts.First(), &duplex);
    EXPECT_EQ(shortcuts.Next(), nullptr);
    EXPECT_EQ(shortcuts.Controls().Size(), 2);
}

TEST(PPDXShortcuts, EmptyListWalksNothing) {
    PPDXShortcuts shortcuts;
    EXPECT_EQ(shortcuts.First(), nullptr);
    EXPECT_EQ(shortcuts.Next(), nullptr);
}

} // namespace
