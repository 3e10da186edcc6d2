/*
 * Feeds page sizes to a custom page size control as text or as a number and reads them back as
 * floats and as one string with six decimals. The tests share no state, since each builds its own
 * control. Text goes through a parser that turns down non-finite sizes, while SetWidth stores its
 * number without a range check.
 */
#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

TEST(PPDXCustomPageSizeControl, ValueStringHoldsWidthAndHeight) {
    PPDXCustomPageSizeControl control("*CustomPrintSize");
    control.SetCurrentControlWithCFString(U("612 792").get());
    EXPECT_FLOAT_EQ(control.GetWidth(), 612);
    EXPECT_FLOAT_EQ(control.GetHeight(), 792);
    EXPECT_EQ(Text(control.CopyCurrentControlValueString()), "612.000000 792.000000");
}

TEST(PPDXCustomPageSizeControl, OneNumberSetsBoth) {
    PPDXCustomPageSizeControl control("*CustomPrintSize");
    control.SetCurrentControlWithCFString(U("500.5").get());
    EXPECT_FLOAT_EQ(control.GetWidth(), 500.5f);
    EXPECT_FLOAT_EQ(control.GetHeight(), 500.5f);
    // Empty text counts as zero and replaces the 500.5 set before; it does not leave the old value
    // in place.
    control.SetCurrentControlWithCFString(U("").get());
    EXPECT_FLOAT_EQ(control.GetWidth(), 0);
}

// A size that is not a finite number would reach the job as "inf" or "nan": the
// value stays as it was, both numbers together.
TEST(PPDXCustomPageSizeControl, NonFiniteSizesAreRefusedAndTheValueStays) {
    PPDXCustomPageSizeControl control("*CustomPrintSize");
    control.SetCurrentControlWithCFString(U("612 792").get());
    // 1e39 and 1e40 are above the largest float, about 3.4e38, so they become infinite. Several
    // texts pair a good number with a bad one, so storing just the good half would go unnoticed
    // only where it equals the old value.
    for (const char* text : {"1e39 nan", "612 nan", "inf 792", "-inf 792", "NAN", "612 1e40"}) {
        SCOPED_TRACE(text);
        control.SetCurrentControlWithCFString(U(text).get());
        EXPECT_EQ(Text(control.CopyCurrentControlValueString()), "612.000000 792.000000");
    }
}

TEST(PPDXCustomPageSizeControl, IsVisibleWithoutCodeAndKeepsUncheckedValues) {
    PPDXCustomPageSizeControl control("*CustomPrintSize", {}, 100, 900, 100, 1200);
    EXPECT_EQ(control.Type(), kControlCustomPageSize);
    EXPECT_TRUE(control.IsVisible());
    EXPECT_EQ(Text(control.Translation()), "Custom Page Size");
    EXPECT_EQ(control.PostScript(nullptr), 0);
    control.SetWidth(5000); // no check against the limits
    EXPECT_FLOAT_EQ(control.GetWidth(), 5000);
    EXPECT_FLOAT_EQ(control.GetMaxWidth(), 900);
    // Resetting leaves the unchecked 5000 in place, so a caller can't rely on it to restore a
    // size.
    control.ResetToDefaultValue();
    EXPECT_FLOAT_EQ(control.GetWidth(), 5000);
}

} // namespace
