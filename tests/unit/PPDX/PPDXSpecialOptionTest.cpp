/*
 * Tests an option whose value is given at construction and cannot be set from a string.
 */
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltest;

namespace {

TEST(PPDXSpecialOption, ValueIsFixedAndResetEmptiesIt) {
    PPDXSpecialOption option("*KZModelCode", U("Model"), {}, "C5500", "", false);
    EXPECT_STREQ(option.GetValue(), "C5500");
    option.SetCurrentControlWithCFString(U("other").get());
    EXPECT_EQ(Text(option.CopyCurrentControlValueString()), "C5500");
    // Resetting does not bring back C5500 but leaves an empty value.
    option.ResetToDefaultValue();
    EXPECT_STREQ(option.GetValue(), "");
    EXPECT_EQ(Text(option.CopyCurrentControlValueString()), "");
}

TEST(PPDXSpecialOption, NoValueReadsAsEmpty) {
    // A null value must read as an empty string, so that callers can compare it without a null
    // check.
    PPDXSpecialOption option("*K", U("K"), {}, nullptr, "", false);
    EXPECT_STREQ(option.GetValue(), "");
    EXPECT_EQ(Text(option.CopyCurrentControlValueString()), "");
}

TEST(PPDXSpecialOption, PostScriptIsTheCodeWithoutAFeatureBlock) {
    // The code comes out as given, without the BeginFeature and EndFeature lines that the other
    // controls write.
    PPDXSpecialOption option("*K", U("K"), {}, "v", "/special true\n", false);
    EXPECT_EQ(option.PostScriptData(), "/special true\n");
}

} // namespace
