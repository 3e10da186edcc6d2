#include "pde/KZOWatermarkList.h"

#include "pde/KZOWatermarkResource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string definition(int number) {
    return "0,0,0,0,0,0,0,0,0,0,0,12,Courier,Mark " + std::to_string(number);
}

} // namespace

TEST(KZOWatermarkListTest, StartsEmptyWithoutSelection) {
    KZOWatermarkList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelectedIndex(), KZOWatermarkList::kNoSelection);
    EXPECT_EQ(list.GetSelected(), nullptr);
    EXPECT_EQ(list.SelectedResourceText(1, "en"), "");
}

TEST(KZOWatermarkListTest, HoldsAtMostNinetyNine) {
    KZOWatermarkList list;
    for (int i = 0; i < KZOWatermarkList::kMaxCount; ++i) {
        ASSERT_TRUE(list.Add(definition(i)));
    }
    EXPECT_FALSE(list.Add(definition(99)));
    EXPECT_EQ(list.GetCount(), 99);
    EXPECT_EQ(list.GetWatermark(98)->GetText(), "Mark 98");
    EXPECT_EQ(list.GetWatermark(99), nullptr);
    EXPECT_EQ(list.GetWatermark(-1), nullptr);
}

TEST(KZOWatermarkListTest, ResourceIsThatOfTheSelectedWatermark) {
    KZOWatermarkList list;
    list.Add(definition(0));
    list.Add(definition(1));
    list.SetSelectedIndex(1);
    EXPECT_EQ(list.SelectedResourceText(2, "de"),
              watermarkResourceText(*list.GetWatermark(1), 2, "de"));
    EXPECT_NE(list.SelectedResourceText(2, "de").find("<4D61726B2031>"), std::string::npos);

    list.SetSelectedIndex(KZOWatermarkList::kNoSelection);
    EXPECT_EQ(list.SelectedResourceText(2, "de"), "");
}

TEST(KZOWatermarkListTest, SelectionBeyondTheListAddsNothing) {
    // The job-properties application can select a number the list does not
    // reach, and a restored selection can outlive a shorter list.
    KZOWatermarkList list;
    list.Add(definition(0));
    list.SetSelectedIndex(19);
    EXPECT_EQ(list.GetSelected(), nullptr);
    EXPECT_EQ(list.SelectedResourceText(1, "en"), "");
}

TEST(KZOWatermarkListTest, ClearKeepsTheSelection) {
    KZOWatermarkList list;
    list.Add(definition(0));
    list.SetSelectedIndex(0);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    EXPECT_EQ(list.GetSelected(), nullptr);
    list.Add(definition(7));
    EXPECT_EQ(list.GetSelected()->GetText(), "Mark 7");
}
