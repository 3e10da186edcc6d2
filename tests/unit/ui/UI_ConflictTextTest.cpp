/*
 * Builds explanations of why a choice is blocked and compares the sentences made from them. Small
 * helpers turn literals into option names, forbidding selections and a whole explanation; CopyText
 * then fills the fixed texts of a bundle's table with those names. The parameterized cases cover
 * the joining rules with the plug-in's own table, while the single tests use other tables or
 * unusual input.
 */
#include "ui/UI_ConflictText.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Null stays null, which is how a case describes a name without a translation.
platform::StringRef U(const char* utf8) {
    return utf8 ? platform::String::fromUtf8(utf8) : nullptr;
}

KZOOptionName Option(const char* option, const char* translation) {
    return {option, U(translation)};
}

// The empty optional is the selection's shown option; followingPrintSize is the case that fills
// it.
KZOForbiddingSelection Forbidding(const char* keyword, const char* translation,
                                  KZOOptionName option, std::vector<KZOOptionName> alternatives) {
    return {keyword, U(translation), std::move(option), std::nullopt, std::move(alternatives)};
}

// The blocked choice is the same in all cases and appears in none of the expected sentences, which
// speak of the forbidding selections alone.
KZOConflictExplanation Blocked(std::vector<KZOForbiddingSelection> forbiddenBy) {
    return {"*KZWanted", U("Wanted"), Option("On", "On"), std::move(forbiddenBy)};
}

platform::BundleRef OpenBundle(const std::string& path) {
    std::string error;
    platform::BundleRef bundle = platform::Bundle::open(path, &error);
    EXPECT_TRUE(bundle) << path << ": " << error;
    return bundle;
}

// The plug-in's own bundle as the build assembles it: its default table.
const UI_ConflictText& English() {
    // Built on the first call and then shared by the tests, so the plug-in's bundle is opened
    // once.
    static const UI_ConflictText texts(*OpenBundle(PluginBundlePath()));
    return texts;
}

// Gives null a visible form, so that a missing text fails a comparison with a readable message.
std::string Sentence(const UI_ConflictText& texts, const KZOConflictExplanation& explanation) {
    platform::StringRef text = texts.CopyText(explanation);
    return text ? text->utf8() : "<null>";
}

// Two of these selections have one alternative and the last has two, so combining them shows both
// "or" within a selection and "and" between selections.
const KZOForbiddingSelection kStapleTopLeft =
    Forbidding("*KZStaple", "Staple", Option("TopLeft", "Top Left"), {Option("None", "None")});
const KZOForbiddingSelection kTransparency = Forbidding(
    "*MediaType", "Media Type", Option("Transparency", "Transparency"), {Option("Plain", "Plain")});
const KZOForbiddingSelection kNoFinisher =
    Forbidding("*KZFinisherUnit", "Finisher", Option("None", "Not Installed"),
               {Option("FS1", "Finisher FS-1"), Option("FS2", "Finisher FS-2")});

// The name becomes the suffix of the test's name, so it must be unique and made of letters, digits
// or underscores.
struct SentenceCase {
    const char* name;
    KZOConflictExplanation explanation;
    const char* expected;
};

class ConflictTextCaseTest : public testing::TestWithParam<SentenceCase> {};

TEST_P(ConflictTextCaseTest, JoinsSelectionsAndAlternativesIntoTwoSentences) {
    EXPECT_EQ(Sentence(English(), GetParam().explanation), GetParam().expected);
}

// Tabloid is the option in conflict, but the user sees "Same as Page Size" selected. The sentence
// gives the shown name first and the real option in parentheses, while the advice lists just the
// alternatives.
KZOForbiddingSelection followingPrintSize() {
    KZOForbiddingSelection printSize =
        Forbidding("*KZPrintSize", "Print Size", Option("Tabloid", "Tabloid"),
                   {Option("A4", "A4"), Option("Letter", "Letter")});
    printSize.shown = Option("SameAsPageSize", "Same as Page Size");
    return printSize;
}

// Selections are joined with commas and a final "and", alternatives with commas and a final "or".
// The advice puts a comma before its "and", because a selection there may hold an "or" of its own:
// "Media Type: Plain, and Finisher: Finisher FS-1 or Finisher FS-2".
INSTANTIATE_TEST_SUITE_P(
    Explanations, ConflictTextCaseTest,
    testing::Values(
        SentenceCase{"OneSelectionOneAlternative", Blocked({kStapleTopLeft}),
                     "Not available with Staple: Top Left. Choose Staple: None to allow it."},
        SentenceCase{"SeveralAlternatives",
                     Blocked({Forbidding("*KZStaple", "Staple", Option("TopLeft", "Top Left"),
                                         {Option("None", "None"), Option("Center", "Center"),
                                          Option("DualLeft", "Dual Left")})}),
                     "Not available with Staple: Top Left. Choose Staple: None, Center or Dual "
                     "Left to allow it."},
        SentenceCase{"TwoSelections", Blocked({kTransparency, kNoFinisher}),
                     "Not available with Media Type: Transparency and Finisher: Not Installed. "
                     "Choose Media Type: Plain, and Finisher: Finisher FS-1 or Finisher FS-2 to "
                     "allow it."},
        SentenceCase{"ThreeSelections", Blocked({kStapleTopLeft, kTransparency, kNoFinisher}),
                     "Not available with Staple: Top Left, Media Type: Transparency and Finisher: "
                     "Not Installed. Choose Staple: None, Media Type: Plain, and Finisher: "
                     "Finisher FS-1 or Finisher FS-2 to allow it."},
        // Changing the others would not be enough: no advice is given.
        SentenceCase{"ASelectionWithoutAlternatives",
                     Blocked({kTransparency,
                              Forbidding("*KZMirror", "Mirror", Option("True", "Mirrored"), {})}),
                     "Not available with Media Type: Transparency and Mirror: Mirrored."},
        SentenceCase{"PrintSizeFollowingThePageSize", Blocked({followingPrintSize()}),
                     "Not available with Print Size: Same as Page Size (Tabloid). Choose Print "
                     "Size: A4 or Letter to allow it."},
        // Names the PPD does not give: the keyword without its asterisk, the
        // option keyword, its bytes read as ISO Latin-1.
        SentenceCase{"NamesWithoutTranslations",
                     Blocked({Forbidding("*KZTray", nullptr, Option("Upper", ""),
                                         {Option("R\xE9serve", nullptr)})}),
                     "Not available with KZTray: Upper. Choose KZTray: R\xC3\xA9serve to allow "
                     "it."}),
    [](const testing::TestParamInfo<SentenceCase>& info) { return info.param.name; });

// An empty list of forbidding selections gives null rather than an empty string, so a caller can
// test the pointer.
TEST(ConflictTextTest, AnAllowedChoiceHasNoText) {
    KZOConflictExplanation allowed = Blocked({});
    EXPECT_EQ(English().CopyText(allowed), nullptr);
}

TEST(ConflictTextTest, FixedTextsComeFromTheBundlesTable) {
    const UI_ConflictText german(
        *OpenBundle(std::string(KZO_FIXTURES_DIR) + "/bundle-conflict-strings-de"));
    // The names stay as the explanation gives them; the words and quotation marks around them come
    // from the table. The literals are split before "Finisher" because F is a hexadecimal digit
    // and would be read as part of the escape in front of it.
    EXPECT_EQ(Sentence(german, Blocked({kTransparency, kNoFinisher})),
              "Nicht verf\xC3\xBCgbar mit Media Type \xE2\x80\x9ETransparency\xE2\x80\x9C und "
              "Finisher \xE2\x80\x9ENot Installed\xE2\x80\x9C. W\xC3\xA4hlen Sie Media Type "
              "\xE2\x80\x9EPlain\xE2\x80\x9C sowie Finisher \xE2\x80\x9E"
              "Finisher FS-1 oder Finisher FS-2\xE2\x80\x9C, um es zu erlauben.");
    // Numbered arguments may come in any order.
    EXPECT_EQ(Sentence(german, Blocked({followingPrintSize()})),
              "Nicht verf\xC3\xBCgbar mit Print Size \xE2\x80\x9ETabloid, Same as Page "
              "Size\xE2\x80\x9C. W\xC3\xA4hlen Sie Print Size \xE2\x80\x9E"
              "A4 oder Letter\xE2\x80\x9C, um es zu erlauben.");
}

TEST(ConflictTextTest, ATableWithoutTheKeysReadsAsTheKeys) {
    const UI_ConflictText bare(
        *OpenBundle(std::string(KZO_FIXTURES_DIR) + "/bundle-server-language-ja"));
    // A missing key stands in for its own text. The key holds no placeholders, so the selection
    // and its alternative vanish from the result.
    EXPECT_EQ(Sentence(bare, Blocked({kStapleTopLeft})), "ConflictTwoSentences");
}

TEST(ConflictTextTest, PercentSignsAndUnknownPlaceholdersStayAsWritten) {
    // The names themselves hold a percent sign and something that looks like a numbered argument.
    // Both must come out unchanged, which fails if inserted names are scanned for placeholders
    // again. With no alternatives, the advice is left out.
    KZOConflictExplanation explanation =
        Blocked({Forbidding("*KZTint", "Tint 100%", Option("P", "50%@ %1$@"), {})});
    EXPECT_EQ(Sentence(English(), explanation), "Not available with Tint 100%: 50%@ %1$@.");
}

} // namespace
