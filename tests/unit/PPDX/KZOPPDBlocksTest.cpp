// Option blocks of a PPD: flags lines, group lines, *OpenUI headers, choice,
// boolean and skipped blocks, each shown by a small fixture.

#include "KZOPPDTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXBooleanControl.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "constraints/UIConstraints.h"

#include <optional>

namespace {

using KZOPPDBlocksTest = ParsedModelTest;

// Keeps the order of the items, so comparisons with a list also check the order of the options.
std::vector<std::string> ItemKeywords(const PPDXPopupControl& control) {
    std::vector<std::string> keywords;
    for (const _PopupItem& item : control.Items())
        keywords.emplace_back(item.mKeyword);
    return keywords;
}

// A missing translation gives nullopt, which keeps it apart from an empty one. An index past the
// end throws and fails the test instead of reading beyond the items.
std::optional<std::string> ItemTranslation(const PPDXPopupControl& control, std::size_t index) {
    const platform::StringRef& text = control.Items().at(index).mTranslation;
    return text ? std::optional(text->utf8()) : std::nullopt;
}

// The third member of an error entry marks a fatal error. All three are false here, so the PPD
// stays valid although it yields no control.
TEST_F(KZOPPDBlocksTest, StandardOpenUIWithoutFlagsLineIsNotModelled) {
    auto model = Parse("openui-without-flags.ppd");
    EXPECT_TRUE(ControlKeywords(*model).empty());
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrNoPropertyPage, "", false},
                                                         {kPPDXErrNoGroup, "", false},
                                                         {kPPDXErrNoControl, "", false}}));
    EXPECT_TRUE(model->IsValidPPD());
}

// The first block wins: the control keeps the options and the default it got there, and the
// duplicate is reported without being fatal.
TEST_F(KZOPPDBlocksTest, DuplicateFlagsLineLeavesItsBlockToTheMainLoop) {
    auto model = Parse("flags-duplicate-keyword.ppd");
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrDuplicate, "", false},
                                                         {kPPDXErrNoPropertyPage, "", false}}));
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::string>{"*KZFinisher"});
    PPDXPopupControl* finisher = model->GetControls()->FindPopup("*KZFinisher");
    ASSERT_NE(finisher, nullptr);
    EXPECT_EQ(ItemKeywords(*finisher), (std::vector<std::string>{"None", "FS1"}));
    EXPECT_STREQ(finisher->DefaultKeyword(), "None");

    // The lines of the second block were read one by one as top-level lines,
    // so its constraint line counts.
    UIConstraints* constraints = model->GetUIConstraints();
    // The constraint becomes visible only once the tray it names is selected, so the selection is
    // entered into the facade by hand.
    constraints->UpdateKVCache("*KZTray", "Tray2");
    EXPECT_TRUE(constraints->IsKVConstrained("*KZFinisher", "FS1"));
}

// One fixture with a "*KZTray" block, the full list of errors it must give, and the default that
// must come out.
struct DefaultCase {
    const char* fixture;
    std::vector<ErrorEntry> errors;
    const char* defaultKeyword; // null: no default
};

class ChoiceDefaultTest : public ParsedModelTest,
                          public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(ChoiceDefaultTest, DefaultOfTheBlock) {
    const DefaultCase& expected = GetParam();
    auto model = Parse(expected.fixture);
    EXPECT_EQ(ErrorsOf(*model), expected.errors);
    PPDXPopupControl* tray = model->GetControls()->FindPopup("*KZTray");
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(ItemKeywords(*tray), (std::vector<std::string>{"Tray1", "Tray2"}));
    // A default must be both remembered as a keyword and selected as the current item. Without
    // one, the keyword and the item are null and the value is 0, while the block still makes a
    // control with both options.
    if (expected.defaultKeyword) {
        EXPECT_STREQ(tray->DefaultKeyword(), expected.defaultKeyword);
        ASSERT_NE(tray->CurrentItem(), nullptr);
        EXPECT_EQ(tray->CurrentItem()->mKeyword, expected.defaultKeyword);
    } else {
        EXPECT_EQ(tray->DefaultKeyword(), nullptr);
        EXPECT_EQ(tray->CurrentItem(), nullptr);
        EXPECT_EQ(tray->GetValue(), 0);
    }
}

// Only a missing default is reported. A default that names no option passes without an error of
// its own and gives Tray1, the first item. The default line may also follow the option lines, so
// the choice cannot be settled before the block ends.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ChoiceDefaultTest,
    ::testing::Values(
        DefaultCase{"choice-default-missing.ppd",
                    {{kPPDXErrNoDefault, "*KZTray", false}, {kPPDXErrNoPropertyPage, "", false}},
                    nullptr},
        DefaultCase{"choice-default-unknown.ppd", {{kPPDXErrNoPropertyPage, "", false}}, "Tray1"},
        DefaultCase{
            "choice-default-after-options.ppd", {{kPPDXErrNoPropertyPage, "", false}}, "Tray2"},
        // "*Default: keyword/option" counts only for its own keyword.
        DefaultCase{
            "choice-default-keyword-form.ppd", {{kPPDXErrNoPropertyPage, "", false}}, "Tray2"}));

// A fatal error stops the making of controls, but the checks for a missing property page and
// missing controls still add their entries after it.
TEST_F(KZOPPDBlocksTest, SecondDefaultIsFatalAfterTheBlock) {
    auto model = Parse("choice-two-defaults.ppd");
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrChoiceBlock, "*KZTray", true},
                                                         {kPPDXErrNoPropertyPage, "", false},
                                                         {kPPDXErrNoControl, "", false}}));
    // Neither the block nor anything after it became a control.
    EXPECT_TRUE(ControlKeywords(*model).empty());
    EXPECT_FALSE(model->IsValidPPD());
}

// Gives the same list as a second default does: the unfinished block is reported by a single fatal
// entry, not by one for the block and another for the end of the file.
TEST_F(KZOPPDBlocksTest, EndOfFileInsideChoiceBlockIsFatalOnce) {
    auto model = Parse("choice-ends-in-block.ppd");
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrChoiceBlock, "*KZTray", true},
                                                         {kPPDXErrNoPropertyPage, "", false},
                                                         {kPPDXErrNoControl, "", false}}));
    EXPECT_TRUE(ControlKeywords(*model).empty());
}

// The bad option costs only its own block: the error is not fatal, and the next boolean is still
// read in full.
TEST_F(KZOPPDBlocksTest, BooleanOptionOtherThanTrueOrFalseMakesNoControl) {
    auto model = Parse("boolean-bad-option.ppd");
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrBooleanOption, "*KZFold", false},
                                                         {kPPDXErrNoPropertyPage, "", false}}));
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::string>{"*KZMirror"});

    PPDXBooleanControl* mirror = model->GetControls()->FindBoolean("*KZMirror");
    ASSERT_NE(mirror, nullptr);
    EXPECT_TRUE(mirror->GetDefaultValue());
    EXPECT_TRUE(mirror->IsTrue());
    EXPECT_STREQ(mirror->TrueText(), "Mirrored");
    EXPECT_STREQ(mirror->FalseText(), "Normal");
    // The code of an option keeps its line end.
    EXPECT_EQ(mirror->TrueCode(), "true setmirror\n");
    EXPECT_EQ(mirror->FalseCode(), "false setmirror\n");
    // Compares pointers, so the parent has to be the very group object that the model's collection
    // holds.
    EXPECT_EQ(mirror->GetParent(), model->GetGroups()->Find("InstallableOptions"));
}

// Skipping is reported but not fatal, and the block that follows is parsed as usual. If the inner
// *CloseUI had ended the skipping, the rest of the block would have been read as top-level lines.
TEST_F(KZOPPDBlocksTest, OpenUIKZOBlockIsSkippedUpToItsEnd) {
    auto model = Parse("openuikzo-skipped.ppd");
    EXPECT_EQ(ErrorsOf(*model),
              (std::vector<ErrorEntry>{{kPPDXErrOpenUIKZOSkipped, "*KZInternal", false},
                                       {kPPDXErrNoPropertyPage, "", false}}));
    // The indented end line closed the block, not the *CloseUI inside it.
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::string>{"*KZStaple"});
}

// The entries come in the order of discovery: skipping is reported when the block starts, the
// missing end only when the file runs out. The second is fatal and makes the PPD invalid.
TEST_F(KZOPPDBlocksTest, UnterminatedOpenUIKZOBlockIsFatal) {
    auto model = Parse("openuikzo-unterminated.ppd");
    EXPECT_EQ(ErrorsOf(*model),
              (std::vector<ErrorEntry>{{kPPDXErrOpenUIKZOSkipped, "*KZInternal", false},
                                       {kPPDXErrOpenUIKZOEnd, "*KZInternal", true},
                                       {kPPDXErrNoPropertyPage, "", false},
                                       {kPPDXErrNoControl, "", false}}));
    EXPECT_FALSE(model->IsValidPPD());
}

// Parses one fixture in two modes. With kParseEverything the two blocks become controls and are
// reported as outside a roll-down; with kParseDefault they are reported as not parsed and dropped.
// The missing-control error appears in both, so orphans do not count as controls for that check.
TEST_F(KZOPPDBlocksTest, OptionBlockOutsideAnyGroupDependsOnOrphanParsing) {
    auto withOrphans = Parse("orphan-options.ppd", kParseEverything);
    EXPECT_EQ(ErrorsOf(*withOrphans),
              (std::vector<ErrorEntry>{{kPPDXErrOutsideRollDown, "*KZDuplex", false},
                                       {kPPDXErrOutsideRollDown, "*KZMirror", false},
                                       {kPPDXErrNoPropertyPage, "", false},
                                       {kPPDXErrNoGroup, "", false},
                                       {kPPDXErrNoControl, "", false}}));
    EXPECT_EQ(ControlKeywords(*withOrphans), (std::vector<std::string>{"*KZDuplex", "*KZMirror"}));
    EXPECT_TRUE(withOrphans->GetControls()->FindPopup("*KZDuplex")->IsOrphan());

    auto withoutOrphans = Parse("orphan-options.ppd", kParseDefault);
    EXPECT_EQ(ErrorsOf(*withoutOrphans),
              (std::vector<ErrorEntry>{{kPPDXErrOrphanNotParsed, "*KZDuplex", false},
                                       {kPPDXErrOrphanNotParsed, "*KZMirror", false},
                                       {kPPDXErrNoPropertyPage, "", false},
                                       {kPPDXErrNoGroup, "", false},
                                       {kPPDXErrNoControl, "", false}}));
    EXPECT_TRUE(ControlKeywords(*withoutOrphans).empty());
}

// None of these errors is fatal, so a single fixture can hold them all, and the list shows that
// each bad block leaves the later ones readable. "*KZEight" gets two entries and is still made:
// neither a missing default nor a missing roll-down prevents a control.
TEST_F(KZOPPDBlocksTest, MalformedBlocksAreReportedAndTheParseGoesOn) {
    auto model = Parse("malformed-blocks.ppd");
    EXPECT_EQ(
        ErrorsOf(*model),
        (std::vector<ErrorEntry>{
            {kPPDXErrFlagsLine, "", false},           // flags line without keyword
            {kPPDXErrFlagsLine, "*KZOne", false},     // no block after the flags line
            {kPPDXErrOpenUIKeyword, "*KZTwo", false}, // *OpenUI without option keyword
            {kPPDXErrOpenUIType, "*KZThree", false},  // unknown type
            {kPPDXErrOpenUIType, "*KZFour", false},   // no slash: the type became the translation
            {kPPDXErrGroupLine, "", false},           // group line without keyword
            {kPPDXErrGroupLine, "*KZSix", false},     // no block after the group line
            {kPPDXErrNoDefault, "*KZEight", false},   // no default
            {kPPDXErrOutsideRollDown, "*KZEight", false}, // made, outside any roll-down
            {kPPDXErrNoPropertyPage, "", false},
            {kPPDXErrNoGroup, "", false},
            {kPPDXErrNoControl, "", false},
        }));
    // A group line for another keyword makes nothing and says nothing.
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::string>{"*KZEight"});
}

// Translations are decoded to Unicode and compared here as UTF-8. A substring with a character
// that is not a hexadecimal digit stays in the text, and an option line without a slash has no
// translation at all, rather than an empty one.
TEST_F(KZOPPDBlocksTest, PickManyItemTranslationsDecodeHexSubstrings) {
    auto model = Parse("pickmany-hex-translation.ppd");
    PPDXPopupControl* finishing = model->GetControls()->FindPopup("*KZFinishing");
    ASSERT_NE(finishing, nullptr);
    EXPECT_TRUE(finishing->CanSelectMultipleItems());
    EXPECT_EQ(finishing->CFStringUserName()->utf8(), "Finition");
    EXPECT_EQ(ItemKeywords(*finishing), (std::vector<std::string>{"Fold", "Cut", "Trim", "Plain"}));
    EXPECT_EQ(ItemTranslation(*finishing, 0), "Pli\u00e9");
    EXPECT_EQ(ItemTranslation(*finishing, 1), "D\u00e9coupe AB");
    EXPECT_EQ(ItemTranslation(*finishing, 2), "Bad <4G> hex"); // not hexadecimal: kept
    EXPECT_EQ(ItemTranslation(*finishing, 3), std::nullopt);   // no slash
    // PostScript code stays 8-bit: E9 is still a single byte here, whereas the same letter in a
    // translation takes two bytes in UTF-8.
    EXPECT_EQ(finishing->Items().at(1).mPostScript, "cut\xE9\n");
    EXPECT_STREQ(finishing->DefaultKeyword(), "Fold");
}

// The position in the file matters: a block that comes before the language keywords cannot have
// its translations decoded. Its control then shows its keyword without the asterisk, and its items
// have no translation. The block after those keywords is translated normally.
TEST_F(KZOPPDBlocksTest, TranslationBeforeLanguageKeywordsIsTheKeyword) {
    auto model = Parse("translation-before-language.ppd");
    PPDXPopupControl* duplex = model->GetControls()->FindPopup("*KZDuplex");
    PPDXPopupControl* staple = model->GetControls()->FindPopup("*KZStaple");
    ASSERT_NE(duplex, nullptr);
    ASSERT_NE(staple, nullptr);
    EXPECT_EQ(duplex->CFStringUserName()->utf8(), "KZDuplex");
    EXPECT_EQ(ItemTranslation(*duplex, 0), std::nullopt);
    EXPECT_EQ(staple->CFStringUserName()->utf8(), "Staple");
    EXPECT_EQ(ItemTranslation(*staple, 0), "Off");
}

TEST_F(KZOPPDBlocksTest, FlagsLineWordsBelongToTheControl) {
    auto model = Parse("installable-options.ppd");
    PPDXPopupControl* duplex = model->GetControls()->FindPopup("*KZDuplex");
    ASSERT_NE(duplex, nullptr);
    std::vector<std::string> flags;
    // The control keeps the position between the two calls, and null ends the walk. Starting with
    // FirstControlFlag is what makes the list complete.
    for (const char* flag = duplex->FirstControlFlag(); flag; flag = duplex->NextControlFlag())
        flags.emplace_back(flag);
    EXPECT_EQ(flags, (std::vector<std::string>{"Dynamic", "Setup"}));
    // Agrees with the word "Dynamic" in the list above.
    EXPECT_TRUE(duplex->IsDynamic());
}

} // namespace
