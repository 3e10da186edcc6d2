/*
 * Tests the two numeric controls, one for integers and one for floats, from setting a value to the
 * PostScript built from it. A value is held within the limits, put into the feature line and into
 * each placeholder of the template, and the finished code is kept until the value changes. The
 * integer control also rounds to its increment, which the float control does not.
 */
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXFloatRangeControl.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

using namespace modeltest;

namespace {

// The default value 1 is handed over unchecked, so it may lie outside the limits a test chooses.
PPDXRangeControl makeRange(int32_t minimum, int32_t maximum, int32_t increment,
                           std::string tmpl = "/Copies <*KZCopies> def\n", int32_t def = 1) {
    return PPDXRangeControl("*KZCopies", U("Copies"), {}, std::move(tmpl), minimum, maximum,
                            increment, def, true);
}

struct ClampCase {
    int32_t minimum, maximum, increment, input, expected;
};

class RangeSetValue : public testing::TestWithParam<ClampCase> {};

// The value is limited first, then divided by the increment as an integer and multiplied back.
// With 0 to 100 in steps of 25, 60 becomes 60 / 25 = 2, then 50.
TEST_P(RangeSetValue, LimitsThenSnapsTowardZero) {
    const ClampCase& c = GetParam();
    PPDXRangeControl control = makeRange(c.minimum, c.maximum, c.increment);
    control.SetValue(c.input);
    EXPECT_EQ(control.GetValue(), c.expected);
}

// With 5 to 100 in steps of 10, an input of 1 is raised to 5 and then cut to 0, below the minimum.
// An increment of 0 must skip the division. INT32_MIN divided by -1 does not fit in 32 bits, so
// that row needs its own care, and 2147483647 in steps of 7 ends at 306783378 * 7 = 2147483646.
INSTANTIATE_TEST_SUITE_P(
    Table, RangeSetValue,
    testing::Values(ClampCase{1, 999, 1, 0, 1}, ClampCase{1, 999, 1, 1000, 999},
                    ClampCase{1, 999, 1, 500, 500}, ClampCase{0, 100, 25, 60, 50},
                    ClampCase{0, 100, 25, -10, 0}, ClampCase{0, 100, 25, 100, 100},
                    // the grid step comes after the limits and can leave the range
                    ClampCase{5, 100, 10, 7, 0}, ClampCase{5, 100, 10, 1, 0},
                    ClampCase{5, 100, 10, 19, 10},
                    // truncation toward zero below zero
                    ClampCase{-100, 100, 25, -60, -50},
                    // no grid
                    ClampCase{0, 100, 0, 37, 37},
                    // extremes do not overflow
                    ClampCase{INT32_MIN, INT32_MAX, -1, INT32_MIN, INT32_MIN},
                    ClampCase{INT32_MIN, INT32_MAX, 7, INT32_MAX, 2147483646}));

TEST(PPDXRangeControl, StartsAtTheDefaultUnchecked) {
    PPDXRangeControl control = makeRange(1, 9, 1, "", 50);
    EXPECT_EQ(control.GetValue(), 50);
    control.SetValue(3);
    control.ResetToDefaultValue();
    EXPECT_EQ(control.GetValue(), 9); // the reset goes through the limits
}

TEST(PPDXRangeControl, FeatureBlockPutsTheValueIntoEveryPlaceholder) {
    // The two placeholders differ in case, and both must be replaced.
    PPDXRangeControl control = makeRange(1, 999, 1, "<*KZCopies> <*kzcopies> /n exch def\n", 2);
    EXPECT_EQ(control.PostScriptData(),
              "%%BeginFeature: *KZCopies 2\n2 2 /n exch def\n%%EndFeature\n");
}

TEST(PPDXRangeControl, NewValueReplacesTheCachedCode) {
    PPDXRangeControl control = makeRange(1, 999, 1);
    // Reading the code here fills the cache, so code left over from value 1 would show up after
    // SetValue.
    EXPECT_EQ(control.PostScriptData(),
              "%%BeginFeature: *KZCopies 1\n/Copies 1 def\n%%EndFeature\n");
    control.SetValue(12);
    // The length must be fresh as well: 16 for the opening text, 9 for the keyword, a blank, 2
    // digits, a line end, 15 for the code line and 13 for the closing line, 57 in all.
    EXPECT_EQ(control.PostScript(nullptr), 16 + 9 + 1 + 2 + 1 + 15 + 13);
    EXPECT_EQ(control.PostScriptData(),
              "%%BeginFeature: *KZCopies 12\n/Copies 12 def\n%%EndFeature\n");
}

TEST(PPDXRangeControl, TemplateWithoutPlaceholderOrWithoutCode) {
    PPDXRangeControl fixed = makeRange(1, 9, 1, "/Fixed true\n");
    EXPECT_EQ(fixed.PostScriptData(), "%%BeginFeature: *KZCopies 1\n/Fixed true\n%%EndFeature\n");
    PPDXRangeControl empty = makeRange(1, 9, 1, "");
    // An empty template leaves an empty line between the two feature lines.
    EXPECT_EQ(empty.PostScriptData(), "%%BeginFeature: *KZCopies 1\n\n%%EndFeature\n");
}

TEST(PPDXRangeControl, NoKeywordNoPostScript) {
    // The feature line cannot be written without a keyword, so the length is 0 even though there
    // is a template.
    PPDXRangeControl control(nullptr, U("x"), {}, "<>", 0, 9, 1, 1, true);
    EXPECT_EQ(control.PostScript(nullptr), 0);
}

TEST(PPDXRangeControl, ValueStringIsDecimalAndReadsALeadingInteger) {
    PPDXRangeControl control = makeRange(-50, 999, 1);
    struct {
        const char* text;
        int32_t value;
    } cases[] = {{"42", 42}, {"  17 copies", 17},  {"-3", -3},           {"abc", 0},
                 {"", 0},    {"99999999999", 999}, {"-99999999999", -50}};
    // One control serves all rows, so each starts from the value before it. The row abc follows
    // -3, which shows that text without a number sets 0 and does not keep the old value. Numbers
    // too large for 32 bits end at the nearer limit.
    for (const auto& c : cases) {
        control.SetCurrentControlWithCFString(U(c.text).get());
        EXPECT_EQ(control.GetValue(), c.value) << c.text;
    }
    control.SetValue(7);
    EXPECT_EQ(Text(control.CopyCurrentControlValueString()), "7");
}

PPDXFloatRangeControl makeScale(float minimum, float maximum, float increment, float def,
                                std::string tmpl = "<*KZScale> scale\n") {
    return PPDXFloatRangeControl("*KZScale", U("Scale"), {}, std::move(tmpl), minimum, maximum,
                                 increment, def, true);
}

// The number is padded on the left to nine characters with four decimals, so 2.5 gets three blanks
// in front. In the feature line these follow the separating blank.
TEST(PPDXFloatRangeControl, FeatureBlockWritesTheValueInNineCharacters) {
    PPDXFloatRangeControl control = makeScale(0, 10, 0.5f, 2.5f);
    EXPECT_EQ(control.PostScriptData(),
              "%%BeginFeature: *KZScale    2.5000\n   2.5000 scale\n%%EndFeature\n");
}

TEST(PPDXFloatRangeControl, LimitsButKeepsValuesOffTheGrid) {
    PPDXFloatRangeControl control = makeScale(0.5f, 4, 0.25f, 1);
    // 1.3 is no multiple of 0.25, yet it is kept.
    control.SetValue(1.3f);
    EXPECT_FLOAT_EQ(control.GetValue(), 1.3f);
    control.SetValue(9);
    EXPECT_FLOAT_EQ(control.GetValue(), 4);
    control.SetValue(-1);
    EXPECT_FLOAT_EQ(control.GetValue(), 0.5f);
    // Comparisons with NaN are false, so plain limit checks would let it through. It has to end at
    // the minimum.
    control.SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(control.GetValue(), 0.5f);
}

TEST(PPDXFloatRangeControl, ValueStringAndCacheFollowTheValue) {
    PPDXFloatRangeControl control = makeScale(0, 100, 0, 1);
    EXPECT_EQ(control.PostScriptData(),
              "%%BeginFeature: *KZScale    1.0000\n   1.0000 scale\n%%EndFeature\n");
    // The number is read up to the unit. The value string has six decimals, the PostScript four.
    control.SetCurrentControlWithCFString(U("12.75mm").get());
    EXPECT_EQ(Text(control.CopyCurrentControlValueString()), "12.750000");
    EXPECT_EQ(control.PostScriptData(),
              "%%BeginFeature: *KZScale   12.7500\n  12.7500 scale\n%%EndFeature\n");
    control.SetCurrentControlWithCFString(U("x").get());
    EXPECT_FLOAT_EQ(control.GetValue(), 0);
    control.SetCurrentControlWithCFString(U("nan").get());
    EXPECT_FLOAT_EQ(control.GetValue(), 0);
}

} // namespace
