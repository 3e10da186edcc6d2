/*
 * Checks what the control base class gives to every kind: the PostScript feature block, the
 * insertion of a value into a code template, the flag list, and the preset value. FakeControl
 * stands in for real kinds, so a test can pick the kind that steers the insertion. Flags are read
 * in two ways, through a cursor kept in the control and through a walk that leaves that cursor
 * alone, and the tests hold both to the same order.
 */
#include "PPDX/PPDObjects/PPDXControl.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace modeltest;

namespace {

// Uses the two-step protocol of GeneratePSOutputData: a null buffer only asks for the length, then
// a second call fills a buffer of that size. Both calls must report the same length, or the string
// returned here would be cut short or padded with zero bytes.
std::string featureBlock(const PPDXControl& control, std::string_view code,
                         std::string_view option) {
    int32_t length = control.GeneratePSOutputData(nullptr, code, option);
    std::string out(static_cast<std::size_t>(length), '\0');
    EXPECT_EQ(control.GeneratePSOutputData(out.data(), code, option), length);
    return out;
}

// The 47 bytes are 16 for "%%BeginFeature: ", 9 for the keyword, 1 space, 6 for "Letter", 2 line
// feeds and 13 for the closing line.
TEST(GeneratePSOutputData, WithoutCodeWritesTwoLineFeedsIn47Bytes) {
    FakeControl pageSize("*PageSize", kControlPlain, true);
    EXPECT_EQ(pageSize.GeneratePSOutputData(nullptr, {}, "Letter"), 47);
    EXPECT_EQ(featureBlock(pageSize, {}, "Letter"),
              "%%BeginFeature: *PageSize Letter\n\n%%EndFeature\n");
}

TEST(GeneratePSOutputData, WritesCodeBytesAsStored) {
    FakeControl control("*KZDuplex", kControlPlain, true);
    // The explicit length keeps the embedded zero byte, which would otherwise end the string. It
    // counts 30 bytes up to the line feed, then the zero, 0xFF and the literal's own terminating
    // zero. The code must therefore be copied by length, not as a C string.
    std::string code("<</Duplex true>>setpagedevice\n\0\xFF", 33);
    std::string block = featureBlock(control, code, "DuplexTumble");
    EXPECT_EQ(block, "%%BeginFeature: *KZDuplex DuplexTumble\n" + code + "%%EndFeature\n");
    EXPECT_EQ(block.size(), 16 + 9 + 1 + 12 + 1 + code.size() + 13);
}

struct InjectCase {
    const char* name;
    CNTL_TYPE kind;
    const char* tmpl;
    const char* value;
    const char* expected;
};

class Inject : public testing::TestWithParam<InjectCase> {};

TEST_P(Inject, PutsTheValueIntoTheTemplate) {
    const InjectCase& c = GetParam();
    FakeControl control("*N", c.kind, true);
    EXPECT_EQ(control.Inject("*N", c.tmpl, c.value), c.expected);
}

// For a job note the parentheses of the string literal give way to angle brackets and each byte
// becomes two hex digits: "AB" is 0x41 0x42, hence <4142>. A template starting with %% takes the
// value unchanged. Otherwise a backslash is doubled for a range value, because PostScript treats
// it as an escape inside parentheses.
INSTANTIATE_TEST_SUITE_P(
    Cases, Inject,
    testing::Values(
        InjectCase{"JobNoteBecomesHexLiteral", kControlJobNote, "(<*N>) show", "AB", "<4142> show"},
        InjectCase{"RangeKeepsTheStringLiteral", kControlRange, "(<*N>) show", "AB", "(AB) show"},
        InjectCase{"JobNoteHexIsUpperCase", kControlJobNote, "<*N>", "\x01\xFE", "<01FE>"},
        InjectCase{"JobNoteInCommentTemplateIsPlain", kControlJobNote, "%%Note: <*N>", "A\\B",
                   "%%Note: A\\B"},
        InjectCase{"EmptyJobNoteIsNotEncoded", kControlJobNote, "(<*N>) show", "", "() show"},
        InjectCase{"BackslashDoubledInCode", kControlRange, "(<*N>) show", "a\\b", "(a\\\\b) show"},
        InjectCase{"BackslashKeptInCommentTemplate", kControlRange, "%%Title: <*N>", "a\\b",
                   "%%Title: a\\b"},
        InjectCase{"PlaceholderFoundIgnoringCaseAndEverywhere", kControlRange, "<*n> x<*N>y <*N>",
                   "7", "7 x7y 7"},
        InjectCase{"NoPlaceholderGivesTemplate", kControlRange, "/Copies 1 def", "5",
                   "/Copies 1 def"},
        InjectCase{"ValueIsNotSearchedAgain", kControlRange, "<*N>", "<*N>", "<*N>"}),
    [](const testing::TestParamInfo<InjectCase>& info) { return std::string(info.param.name); });

TEST(PPDXControl, FlagsAreListedAndTestedByName) {
    PPDXControlFlags flags;
    flags.emplace_back("Dynamic");
    flags.emplace_back("Setup");
    FakeControl control("*K", kControlPlain, true, nullptr, {}, std::move(flags));
    EXPECT_TRUE(control.IsDynamic());
    EXPECT_FALSE(control.IsNoTandelDriverUI());
    EXPECT_TRUE(control.FindControlFlag("Setup"));
    // Flag names match whole and with case, so neither "setup" nor the prefix "Dyn" is found.
    EXPECT_FALSE(control.FindControlFlag("setup"));
    EXPECT_FALSE(control.FindControlFlag("Dyn"));
    EXPECT_EQ(control.ControlFlagCount(), 2);
    EXPECT_STREQ(control.FirstControlFlag(), "Dynamic");
    EXPECT_STREQ(control.NextControlFlag(), "Setup");
    EXPECT_EQ(control.NextControlFlag(), nullptr);
}

TEST(PPDXControl, WithoutFlagsNothingIsFound) {
    FakeControl control("*K", kControlPlain, true);
    EXPECT_FALSE(control.FindControlFlag("Dynamic"));
    EXPECT_EQ(control.FirstControlFlag(), nullptr);
    EXPECT_FALSE(control.HasControlFlag("Dynamic"));
    EXPECT_EQ(control.ControlFlags().begin(), control.ControlFlags().end());
}

// The empty flag in the middle shows that only a null pointer ends the cursor walk; an empty word
// is an ordinary entry.
TEST(PPDXControl, FlagWalkAndTestWithoutTheCursorLeaveTheCursorWalkAlone) {
    FakeControl control("*K", kControlPlain, true, nullptr, {},
                        PPDXControlFlags{"Dynamic", "", "Setup"});
    ASSERT_STREQ(control.FirstControlFlag(), "Dynamic");
    std::vector<std::string> words;
    for (const char* word : control.ControlFlags()) {
        words.emplace_back(word);
        EXPECT_TRUE(control.HasControlFlag("Setup"));
        EXPECT_FALSE(control.HasControlFlag("Set"));
        EXPECT_FALSE(control.HasControlFlag(nullptr));
    }
    EXPECT_EQ(words, (std::vector<std::string>{"Dynamic", "", "Setup"}));
    EXPECT_STREQ(control.NextControlFlag(), ""); // the cursor walk goes on where it was
}

TEST(PPDXControl, BasePostScriptIsTheControlCode) {
    FakeControl withCode("*K", kControlPlain, true, nullptr, "/a 1 def\n");
    FakeControl without("*K", kControlPlain, true);
    EXPECT_EQ(withCode.PostScriptData(), "/a 1 def\n");
    EXPECT_EQ(without.PostScript(nullptr), 0);
}

TEST(PPDXControl, PresetValueIsTheCurrentValue) {
    FakeControl control("*K", kControlPlain, true);
    control.SetPresetValueString(U("abc").get());
    EXPECT_EQ(Text(control.CopyCurrentControlValueString()), "abc");
    EXPECT_EQ(Text(control.CopyPresetValueString()), "abc");
}

} // namespace

// The fourth flag is added after construction, so the list has to grow before it is moved. The
// copy is taken before the second move and must keep its own four entries.
TEST(PPDXControl, FlagsBeyondTheInlineOnesKeepTheirOrderThroughMoves) {
    PPDXControlFlags flags{"One", "Two", "Three"};
    flags.emplace_back("Four");
    PPDXControlFlags moved(std::move(flags));
    EXPECT_TRUE(flags.empty()); // a moved-from list is empty
    PPDXControlFlags copy = moved;
    FakeControl control("*K", kControlPlain, true, nullptr, {}, std::move(moved));
    std::vector<std::string> words;
    for (const char* flag = control.FirstControlFlag(); flag; flag = control.NextControlFlag())
        words.emplace_back(flag);
    EXPECT_EQ(words, (std::vector<std::string>{"One", "Two", "Three", "Four"}));
    EXPECT_TRUE(control.FindControlFlag("Four"));
    ASSERT_EQ(copy.size(), 4u);
    EXPECT_STREQ(copy[3], "Four");
}
