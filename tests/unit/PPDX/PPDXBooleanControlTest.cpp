/*
 * Checks an on/off control from three sides: how a string becomes its state, what PostScript each
 * state emits, and how its changes reach a UIConstraints facade. One helper builds the control for
 * every test. Most tests pass no facade and look at the control alone; the last one reads the
 * control's state back through the facade's answers about a conflicting option.
 */
#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"

#include "constraints/UIConstraints.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace modeltest;

namespace {

// Both default code strings end in their own line feed. A test passes an empty string to get a
// state without code, and a null facade to leave constraints out.
std::unique_ptr<PPDXBooleanControl> makeStaple(UIConstraints* facade, bool defaultValue,
                                               std::string trueCode = "/Staple true\n",
                                               std::string falseCode = "/Staple false\n") {
    return std::make_unique<PPDXBooleanControl>("*KZStaple", U("Staple"), PPDXControlFlags{}, true,
                                                CString("On"), std::move(trueCode), CString("Off"),
                                                std::move(falseCode), defaultValue, facade);
}

struct StringCase {
    const char* text;
    bool state;
};

class BooleanFromString : public testing::TestWithParam<StringCase> {};

TEST_P(BooleanFromString, TrueOnlyWhenTheFirstFourLettersAreTrue) {
    // Starting in the opposite state means the expected result can only come from the string that
    // is set.
    auto control = makeStaple(nullptr, !GetParam().state);
    control->SetCurrentControlWithCFString(U(GetParam().text).get());
    EXPECT_EQ(control->IsTrue(), GetParam().state) << GetParam().text;
    EXPECT_EQ(Text(control->CopyCurrentControlValueString()), GetParam().state ? "True" : "False");
}

// Case is ignored and text after the fourth letter does not matter, so "tRuEly" is true. "Tru" is
// too short, and the leading space in " True" is not skipped.
INSTANTIATE_TEST_SUITE_P(Cases, BooleanFromString,
                         testing::Values(StringCase{"True", true}, StringCase{"true", true},
                                         StringCase{"TRUE", true}, StringCase{"tRuEly", true},
                                         StringCase{"Tru", false}, StringCase{"", false},
                                         StringCase{"False", false}, StringCase{" True", false},
                                         StringCase{"Yes", false}));

TEST(PPDXBooleanControl, NullStringSetsFalse) {
    auto control = makeStaple(nullptr, true);
    control->SetCurrentControlWithCFString(nullptr);
    EXPECT_FALSE(control->IsTrue());
}

TEST(PPDXBooleanControl, StateWithoutCodeEmitsTwoLineFeeds) {
    auto control = makeStaple(nullptr, true, "");
    // A line feed stands in for the empty code, which leaves a blank line before %%EndFeature.
    EXPECT_EQ(control->PostScriptData(), "%%BeginFeature: *KZStaple True\n\n%%EndFeature\n");
    control->SetValue(false);
    EXPECT_EQ(control->PostScriptData(),
              "%%BeginFeature: *KZStaple False\n/Staple false\n%%EndFeature\n");
}

TEST(PPDXBooleanControl, StartsAtItsDefaultAndResetsToIt) {
    auto control = makeStaple(nullptr, true);
    EXPECT_TRUE(control->IsTrue());
    control->SetValue(false);
    control->ResetToDefaultValue();
    EXPECT_TRUE(control->IsTrue());
    EXPECT_STREQ(control->TrueText(), "On");
    EXPECT_STREQ(control->FalseText(), "Off");
}

// While *KZStaple is True, choosing DuplexTumble for *KZDuplex conflicts.
TEST(PPDXBooleanControl, EveryChangeIsAnnouncedToTheFacade) {
    // The facade is declared before the control so that it outlives it. The first check follows
    // construction with no setter call, so the constructor itself has to announce the default.
    UIConstraints facade;
    facade.Add("*KZDuplex", "DuplexTumble", "*KZStaple", "True", false);
    auto control = makeStaple(&facade, true);
    EXPECT_TRUE(facade.IsKVConstrained("*KZDuplex", "DuplexTumble")); // the default
    control->SetValue(false);
    EXPECT_FALSE(facade.IsKVConstrained("*KZDuplex", "DuplexTumble"));
    control->SetCurrentControlWithCFString(U("TRUE").get());
    EXPECT_TRUE(facade.IsKVConstrained("*KZDuplex", "DuplexTumble"));
    control->SetCurrentControlWithCFString(U("no").get());
    EXPECT_FALSE(facade.IsKVConstrained("*KZDuplex", "DuplexTumble"));
    control->ResetToDefaultValue();
    EXPECT_TRUE(facade.IsKVConstrained("*KZDuplex", "DuplexTumble"));
}

} // namespace
