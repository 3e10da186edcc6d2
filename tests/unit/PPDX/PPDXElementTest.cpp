/*
 * Checks when a model element may be displayed and which C string it gives as its name, using
 * PPDXGroup as the concrete element. Display depends on the parent link, the visible flag and the
 * option passed in. The name is converted from the translation into the system encoding on the
 * first UserName call and then kept, so a test has to set the encoding before that call.
 * CFStringToCString makes the same conversion without an element, but answers null differently.
 */
#include "PPDX/PPDObjects/PPDXElement.h"
#include "PPDX/PPDObjects/PPDXGroup.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace modeltest;

namespace {

// One row of the truth table: the two properties of the element, the option and the expected
// answer. The option is an int so that rows can hold numbers without a named option, such as 7 and
// -1.
struct DisplayCase {
    bool hasParent;
    bool visible;
    int options;
    bool shown;
};

class OkayToDisplay : public testing::TestWithParam<DisplayCase> {};

TEST_P(OkayToDisplay, FollowsParentAndVisibility) {
    const DisplayCase& c = GetParam();
    PPDXGroup parent("Parent", U("Parent"), true);
    PPDXGroup element("Element", U("Element"), c.visible);
    // Without this call the element stays an orphan; the parent itself is visible in each row, so
    // it can't be what hides the element.
    if (c.hasParent)
        element.SetParent(&parent);
    EXPECT_EQ(element.OkayToDisplay(static_cast<_DISPLAY_OPTIONS_>(c.options)), c.shown);
}

INSTANTIATE_TEST_SUITE_P(EveryOption, OkayToDisplay,
                         testing::Values(
                             // default: visible with a parent only
                             DisplayCase{true, true, 0, true}, DisplayCase{false, true, 0, false},
                             DisplayCase{true, false, 0, false},
                             DisplayCase{false, false, 0, false},
                             // include orphans: visible ones
                             DisplayCase{false, true, 1, true}, DisplayCase{true, false, 1, false},
                             // include hidden: those with a parent
                             DisplayCase{true, false, 2, true}, DisplayCase{false, true, 2, false},
                             // everything, also for values beyond the named ones
                             DisplayCase{false, false, 3, true}, DisplayCase{false, false, 7, true},
                             DisplayCase{false, false, -1, true}));

TEST(PPDXElement, EmptyOrNullKeywordIsAbsent) {
    PPDXGroup empty("", U("x"), true);
    PPDXGroup null(nullptr, U("x"), true);
    PPDXGroup named("Finishing", U("x"), true);
    // An empty keyword reads as null, just like a missing one, so callers have one case to test
    // for.
    EXPECT_EQ(empty.Keyword(), nullptr);
    EXPECT_EQ(null.Keyword(), nullptr);
    EXPECT_STREQ(named.Keyword(), "Finishing");
}

TEST(PPDXElement, UserNameIsTheTranslationInTheSystemEncoding) {
    ScopedSystemEncoding latin1(platform::TextEncoding::Iso8859_1);
    PPDXGroup group("G", U("Qualit\xC3\xA9"), true);
    // The two UTF-8 bytes C3 A9 are one character, U+00E9, which Latin-1 holds as the single byte
    // E9.
    EXPECT_EQ(std::string(group.UserName()), "Qualit\xE9");
}

TEST(PPDXElement, UnconvertibleOneCharacterNameGivesWhatFourBytesHoldOfTranslationError) {
    ScopedSystemEncoding latin1(platform::TextEncoding::Iso8859_1);
    PPDXGroup group("G", U("\xC4\x80"), true); // U+0100 is not in Latin-1
    // One character gets a four-byte buffer, and the fallback text is cut to fit: three letters
    // and the terminator.
    EXPECT_STREQ(group.UserName(), "Tra");
}

TEST(PPDXElement, UnconvertibleLongNameGivesTranslationError) {
    ScopedSystemEncoding latin1(platform::TextEncoding::Iso8859_1);
    PPDXGroup group("G", U("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xA7\xE3\x81\x99"), true);
    // Five characters give a buffer with room for the 17 letters of the fallback and its
    // terminator, so nothing is cut.
    EXPECT_STREQ(group.UserName(), "Translation Error");
}

TEST(PPDXElement, EmptyTranslationGivesEmptyName) {
    PPDXGroup group("G", U(""), true);
    ASSERT_NE(group.UserName(), nullptr);
    EXPECT_STREQ(group.UserName(), "");
}

TEST(PPDXElement, UserNameIsMadeOnceAndKept) {
    ScopedSystemEncoding latin1(platform::TextEncoding::Iso8859_1);
    PPDXGroup group("G", U("Papier"), true);
    const char* first = group.UserName();
    {
        // A later change of the system encoding is not seen: the name is cached.
        ScopedSystemEncoding roman(platform::TextEncoding::MacRoman);
        // EXPECT_EQ on two char pointers compares addresses, so this demands the same buffer and
        // not just equal text.
        EXPECT_EQ(group.UserName(), first);
    }
}

TEST(PPDXElement, NoTranslationGivesNoName) {
    PPDXGroup group("G", nullptr, true);
    EXPECT_EQ(group.UserName(), nullptr);
    EXPECT_EQ(group.CFStringUserName(), nullptr);
}

TEST(CFStringToCString, ConvertsLikeUserName) {
    ScopedSystemEncoding latin1(platform::TextEncoding::Iso8859_1);
    EXPECT_STREQ(CFStringToCString(U("A\xC3\xA9").get()), "A\xE9");
    EXPECT_STREQ(CFStringToCString(U("\xC4\x80").get()), "Tra");
    // A null string gives an empty C string here, whereas an element without a translation answers
    // null from UserName.
    EXPECT_STREQ(CFStringToCString(nullptr), "");
}

} // namespace
