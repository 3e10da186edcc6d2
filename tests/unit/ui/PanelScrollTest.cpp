// The arithmetic of the panel's scroll bar, without a window.

#include "ui/UI_Panel.h"

#include <gtest/gtest.h>

namespace {

struct MaximumCase {
    int32_t count;
    int32_t visible;
    int32_t maximum;
};

class ScrollMaximumTest : public ::testing::TestWithParam<MaximumCase> {};

// count - visible + 1, rounded toward zero to an even number, so that every
// shortcut can still be reached; never below 0.
TEST_P(ScrollMaximumTest, MaximumIsEvenAndReachesTheLastShortcut) {
    const MaximumCase c = GetParam();
    EXPECT_EQ(ScrollMaximumFor(c.count, c.visible), c.maximum);
    if (c.count > c.visible) {
        EXPECT_GE(c.maximum + c.visible, c.count) << "the last shortcut shows at the maximum";
    }
}

// The formula traced: 10 shortcuts in 8 rows give 3, rounded down to 2; 9 give 2, already even; 11
// give 4, where 3 would have reached the last one. 8 in 8 rows give 1 and so 0, and 3 in 8 rows
// give -4, which is raised to 0.
INSTANTIATE_TEST_SUITE_P(Counts, ScrollMaximumTest,
                         ::testing::Values(MaximumCase{10, 8, 2}, MaximumCase{9, 8, 2},
                                           MaximumCase{11, 8, 4}, MaximumCase{8, 8, 0},
                                           MaximumCase{3, 8, 0}, MaximumCase{0, 8, 0},
                                           MaximumCase{5, 4, 2}, MaximumCase{99, 8, 92},
                                           MaximumCase{99, 4, 96}));

// One click on the scroll bar: value is the position before it, after the position expected from
// it. The arrows move by 1 whatever pageStep says.
struct HitCase {
    int32_t value;
    int32_t minimum;
    int32_t maximum;
    platform::ControlPart part;
    int32_t pageStep;
    int32_t after;
};

class ScrollHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ScrollHitTest, ArrowsStepOnePagesStepAPageWithinTheRange) {
    const HitCase c = GetParam();
    EXPECT_EQ(ScrollValueAfterHit(c.value, c.minimum, c.maximum, c.part, c.pageStep), c.after);
}

// A step that would leave the range ends at its edge: 0 + 4 with a maximum of 2 gives 2, and 1 - 4
// gives 0. The thumb takes no step, so 3 stays 3, but the last case turns -2 into 0 although its
// minimum is -4.
INSTANTIATE_TEST_SUITE_P(Parts, ScrollHitTest,
                         ::testing::Values(HitCase{0, 0, 2, platform::kControlPartPageDown, 4, 2},
                                           HitCase{2, 0, 2, platform::kControlPartPageDown, 4, 2},
                                           HitCase{0, 0, 12, platform::kControlPartPageDown, 4, 4},
                                           HitCase{6, 0, 12, platform::kControlPartPageUp, 4, 2},
                                           HitCase{1, 0, 12, platform::kControlPartPageUp, 4, 0},
                                           HitCase{0, 0, 2, platform::kControlPartDownArrow, 4, 1},
                                           HitCase{2, 0, 2, platform::kControlPartDownArrow, 4, 2},
                                           HitCase{0, 0, 2, platform::kControlPartUpArrow, 4, 0},
                                           HitCase{3, 0, 4, platform::kControlPartUpArrow, 4, 2},
                                           HitCase{0, 0, 6, platform::kControlPartPageDown, 2, 2},
                                           HitCase{3, 0, 12, platform::kControlPartThumb, 4, 3},
                                           HitCase{-2, -4, 2, platform::kControlPartThumb, 4, 0}));

// The case of the letters counts, so *pagesize stays enabled, and a null name is accepted and
// counts as enabled.
TEST(ControlDisabledTest, OnlyThePageSizeRowIsDisabled) {
    EXPECT_TRUE(IsControlDisabled("*PageSize"));
    EXPECT_FALSE(IsControlDisabled("*PageRegion"));
    EXPECT_FALSE(IsControlDisabled("*pagesize"));
    EXPECT_FALSE(IsControlDisabled(nullptr));
}

} // namespace
