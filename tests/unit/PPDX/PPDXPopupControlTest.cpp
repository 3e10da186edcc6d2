/*
 * Exercises the choice control: which items are selected, which item is current, and what is told
 * to the constraints facade. The tests drive a control through keywords, indexes, strings and
 * Rebuild, then compare GetValue, the selection flags, the PostScript block and the facade.
 * Selection and current item are separate states: GetValue follows the flags, while the value
 * string and PostScript follow the current item, so the two can disagree. Indexes count from 1,
 * and 0 means that nothing is selected.
 */
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"

#include "constraints/UIConstraints.h"

#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace modeltest;

namespace {

// The translation is made from the keyword itself, so tests can compare value strings with
// keywords.
PopupItemList items(std::vector<std::pair<const char*, std::string>> entries) {
    PopupItemList list;
    for (auto& [keyword, code] : entries)
        list.push_back(_PopupItem{CString(keyword), U(keyword), ByteString(code), 0});
    return list;
}

// The standard list, where A is 1, B is 2 and C is 3.
PopupItemList abc() {
    return items({{"A", "/a\n"}, {"B", "/b\n"}, {"C", "/c\n"}});
}

// The expected feature block. The code has to bring its own line end: block("B", "/b\n") gives the
// BeginFeature line for B, then /b, then the EndFeature line.
std::string block(const char* option, const char* code) {
    return std::string("%%BeginFeature: *KZOpt ") + option + "\n" + code + "%%EndFeature\n";
}

// Reads the flags in list order, reduced to true or false so that they compare with a plain
// vector.
std::vector<bool> selected(const PPDXPopupControl& control) {
    std::vector<bool> flags;
    for (const _PopupItem& item : control.Items())
        flags.push_back(item.mSelected != 0);
    return flags;
}

// A choice control of *KZOpt and a real facade in which choosing True for
// *KZStaple conflicts while *KZOpt is B.
class PopupTest : public testing::Test {
protected:
    PopupTest() { facade.Add("*KZStaple", "True", "*KZOpt", "B", false); }

    // Passes the facade by pointer. The controls are locals of the test bodies, so they are gone
    // before the fixture destroys the facade.
    std::unique_ptr<PPDXPopupControl> make(bool multiple, const char* defaultKeyword,
                                           PopupItemList list = abc()) {
        return std::make_unique<PPDXPopupControl>("*KZOpt", U("Option"), PPDXControlFlags{}, true,
                                                  multiple, false, std::move(list), defaultKeyword,
                                                  &facade);
    }

    // Shows what the facade last heard about *KZOpt: true after B, false after another keyword.
    // This is how the tests notice an announcement.
    bool stapleBlocked() const { return facade.IsKVConstrained("*KZStaple", "True"); }

    UIConstraints facade;
};

// Nothing is called on the control before the checks, so the constructor itself must have selected
// B and told the facade.
TEST_F(PopupTest, ConstructionSelectsAndAnnouncesTheDefault) {
    auto control = make(false, "B");
    EXPECT_EQ(control->GetValue(), 2);
    EXPECT_TRUE(control->IsKeywordSelected("B"));
    EXPECT_EQ(Text(control->CopyCurrentControlValueString()), "B");
    EXPECT_TRUE(stapleBlocked());
}

// After the unknown Z the two states part: no flag is set and GetValue is 0, but B stays current
// and its code is still emitted.
TEST_F(PopupTest, UnknownKeywordInSingleChoiceDeselectsAllButKeepsTheCurrentItem) {
    auto control = make(false, "A");
    EXPECT_TRUE(control->SetKeywordSelect("B", true));
    EXPECT_TRUE(stapleBlocked());
    EXPECT_FALSE(control->SetKeywordSelect("Z", true));
    EXPECT_EQ(control->GetValue(), 0);
    EXPECT_EQ(selected(*control), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(control->PostScriptData(), block("B", "/b\n"));
    // The facade was told (*KZOpt, Z), so B no longer blocks the staple.
    EXPECT_FALSE(stapleBlocked());
}

TEST_F(PopupTest, SetValueZeroDeselectsAllAndAnnouncesTheCurrentItemAgain) {
    auto control = make(false, "A");
    control->SetValue(2);
    // Sets the stage: B stays current while the facade has heard Z, so a later announcement of B
    // can be noticed.
    control->SetKeywordSelect("Z", true);
    EXPECT_FALSE(stapleBlocked());
    control->SetValue(0);
    EXPECT_EQ(control->GetValue(), 0);
    EXPECT_EQ(selected(*control), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Text(control->CopyCurrentControlValueString()), "B");
    // The facade hears B again although no item is selected, because what is announced is the
    // current item and not the selection.
    EXPECT_TRUE(stapleBlocked());
    control->SetValue(4); // past the end: the same
    EXPECT_EQ(control->GetValue(), 0);
    EXPECT_EQ(Text(control->CopyCurrentControlValueString()), "B");
}

TEST_F(PopupTest, SetValueSelectsExclusivelyAndAnnounces) {
    auto control = make(false, "A");
    control->SetValue(2);
    EXPECT_EQ(selected(*control), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(stapleBlocked());
    // Moving on to C must clear B's flag and also tell the facade, or the staple would stay
    // blocked by a choice that is gone.
    control->SetValue(3);
    EXPECT_EQ(control->GetValue(), 3);
    EXPECT_FALSE(stapleBlocked());
}

TEST_F(PopupTest, MultipleChoiceCurrentItemIsTheLastTouched) {
    auto control = make(true, nullptr);
    control->SetKeywordSelect("A", true);
    control->SetKeywordSelect("C", true);
    EXPECT_EQ(selected(*control), (std::vector<bool>{true, false, true}));
    control->SetKeywordSelect("C", false);
    EXPECT_EQ(selected(*control), (std::vector<bool>{true, false, false}));
    // A is the one item still selected, so the value is 1, although C was touched last and
    // supplies the string and the code below.
    EXPECT_EQ(control->GetValue(), 1);
    EXPECT_EQ(Text(control->CopyCurrentControlValueString()), "C");
    EXPECT_EQ(control->PostScriptData(), block("C", "/c\n"));
}

// The facade gets the keyword without the on or off state, so switching B off blocks the staple
// just as choosing it would.
TEST_F(PopupTest, DeselectingIsAnnouncedLikeSelecting) {
    auto control = make(true, nullptr);
    control->SetKeywordSelect("B", false);
    EXPECT_FALSE(control->IsKeywordSelected("B"));
    EXPECT_TRUE(stapleBlocked());
}

// With the standard list C gives 3. No default, a default that is not in the list and an empty
// list all give 0.
TEST_F(PopupTest, DefaultValueIsTheIndexOfTheDefaultKeyword) {
    EXPECT_EQ(make(false, "C")->DefaultValue(), 3);
    EXPECT_EQ(make(false, nullptr)->DefaultValue(), 0);
    EXPECT_EQ(make(false, "Z")->DefaultValue(), 0);
    EXPECT_EQ(make(false, "A", PopupItemList{})->DefaultValue(), 0);

    auto control = make(false, "C");
    control->SetValue(1);
    control->ResetToDefaultValue();
    EXPECT_EQ(control->GetValue(), 3);
}

TEST_F(PopupTest, ItemWithMultiLineCodeIsEmittedByteForByte) {
    std::string code = "<< /Staple 3\n   /Angle 0 >>\r\nsetpagedevice\n";
    auto control = make(false, "S", items({{"N", ""}, {"S", code}}));
    EXPECT_EQ(control->PostScriptData(), block("S", code.c_str()));
    // A null argument asks for the length alone. The sum is 16 for the opening text with its
    // blank, 6 for *KZOpt, a blank, the S and a line end, then 43 bytes of code and 13 for the
    // closing line: 81 in all.
    EXPECT_EQ(control->PostScript(nullptr),
              static_cast<int32_t>(16 + 6 + 1 + 1 + 1 + code.size() + 13));
    control->SetValue(1);
    // An item without code still gets an empty line between the two feature lines.
    EXPECT_EQ(control->PostScriptData(), block("N", "\n"));
}

TEST_F(PopupTest, KeywordPSDataNeedsANameThatIsOffered) {
    auto control = make(false, "A");
    EXPECT_EQ(control->GetKeywordPSData(nullptr, nullptr), 0);
    EXPECT_EQ(control->GetKeywordPSData("Z", nullptr), 0);
    // C is neither selected nor current here, so the length is worked out for the keyword asked
    // for: 25 + 3 + 13 = 41.
    EXPECT_EQ(control->GetKeywordPSData("C", nullptr),
              static_cast<int32_t>(block("C", "/c\n").size()));
}

// Without a default keyword no item becomes current, and each question about the current item must
// cope with that.
TEST_F(PopupTest, NoCurrentItemMeansNoValueAndNoPostScript) {
    auto control = make(false, nullptr);
    EXPECT_EQ(control->CopyCurrentControlValueString(), nullptr);
    EXPECT_EQ(control->PostScript(nullptr), 0);
    EXPECT_EQ(control->CurrentItem(), nullptr);
}

TEST_F(PopupTest, SettingFromAStringSelectsTheItemWithThatKeyword) {
    auto control = make(false, "A");
    control->SetCurrentControlWithCFString(U("B").get());
    EXPECT_EQ(control->GetValue(), 2);
    EXPECT_TRUE(stapleBlocked());
    // Unlike SetKeywordSelect, which deselects all items on an unknown keyword, setting from a
    // string leaves the control as it was. The case of the keyword counts.
    control->SetCurrentControlWithCFString(U("b").get()); // no item: no change
    EXPECT_EQ(control->GetValue(), 2);
    control->SetCurrentControlWithCFString(nullptr);
    EXPECT_EQ(control->GetValue(), 2);
}

TEST_F(PopupTest, RebuildKeepsTheChoiceWhenTheNewListOffersIt) {
    auto control = make(false, "A");
    control->SetKeywordSelect("B", true);
    EXPECT_TRUE(control->Rebuild("Option", items({{"B", "/b2\n"}, {"D", "/d\n"}}), "D"));
    // B was item 2 and is item 1 in the new list, so the choice is carried over by keyword and not
    // by index. Its code comes from the new list too.
    EXPECT_EQ(control->GetValue(), 1);
    EXPECT_EQ(selected(*control), (std::vector<bool>{true, false}));
    EXPECT_STREQ(control->DefaultKeyword(), "D");
    EXPECT_EQ(control->PostScriptData(), block("B", "/b2\n"));
    EXPECT_TRUE(stapleBlocked());
}

TEST_F(PopupTest, RebuildSelectsTheNewDefaultWhenTheChoiceIsGone) {
    auto control = make(false, "A");
    control->SetKeywordSelect("B", true);
    EXPECT_TRUE(control->Rebuild("Option", items({{"D", ""}, {"E", ""}}), "E"));
    // B was also item 2, so the index alone would not show the change. The string and the facade
    // do.
    EXPECT_EQ(control->GetValue(), 2);
    EXPECT_EQ(Text(control->CopyCurrentControlValueString()), "E");
    EXPECT_FALSE(stapleBlocked());
}

TEST_F(PopupTest, RebuildMayKeepTheControlsOwnDefault) {
    auto control = make(false, "C");
    control->SetValue(1);
    // The name and the default come from the control being rebuilt and may point into it, so
    // Rebuild must not drop its old strings before it has used the arguments.
    EXPECT_TRUE(control->Rebuild(control->UserName(), abc(), control->DefaultKeyword()));
    EXPECT_STREQ(control->DefaultKeyword(), "C");
    EXPECT_EQ(control->GetValue(), 1);
}

TEST_F(PopupTest, RebuildWithoutCurrentItemChangesNothing) {
    auto control = make(false, nullptr);
    // Although D is offered and named as the default, the control refuses. List, default and name
    // must then all stay as they were.
    EXPECT_FALSE(control->Rebuild("Other", items({{"D", ""}}), "D"));
    EXPECT_EQ(control->ItemCount(), 3);
    EXPECT_EQ(control->DefaultKeyword(), nullptr);
    EXPECT_STREQ(control->UserName(), "Option");
}

TEST_F(PopupTest, RebuildUnderANewNameRenamesTheControl) {
    // Has to be in force before the name is converted: byte E9 is é in Latin-1, which is C3 A9 in
    // the UTF-8 text compared at the end.
    ScopedSystemEncoding latin1(platform::TextEncoding::Iso8859_1);
    auto control = make(false, "A");
    EXPECT_STREQ(control->UserName(), "Option");
    EXPECT_TRUE(control->Rebuild("Qualit\xE9", abc(), "A"));
    EXPECT_STREQ(control->UserName(), "Qualit\xE9");
    EXPECT_EQ(Text(control->Translation()), "Qualit\xC3\xA9");
}

TEST_F(PopupTest, ItemWalkUsesTheControlsCursor) {
    auto control = make(false, "A");
    std::string keywords;
    for (_PopupItem* item = control->FirstItem(); item != nullptr; item = control->NextItem())
        keywords += static_cast<const char*>(item->mKeyword);
    EXPECT_EQ(keywords, "ABC");
    // Asking again after the end gives null again and does not restart the walk.
    EXPECT_EQ(control->NextItem(), nullptr);
    EXPECT_EQ(make(false, nullptr, PopupItemList{})->FirstItem(), nullptr);
}

TEST_F(PopupTest, ItemLookupLeavesTheItemWalkAlone) {
    auto control = make(false, "A");
    ASSERT_STREQ(static_cast<const char*>(control->FirstItem()->mKeyword), "A");
    const _PopupItem* c = control->LookupItem("C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mPostScript.view(), "/c\n");
    EXPECT_TRUE(control->LookupItem("A")->mSelected);
    EXPECT_EQ(control->LookupItem("c"), nullptr);
    EXPECT_EQ(control->LookupItem(nullptr), nullptr);
    // The walk stood at A and goes on to B. Had LookupItem moved the shared cursor, this would not
    // be B.
    EXPECT_STREQ(static_cast<const char*>(control->NextItem()->mKeyword), "B");
}

} // namespace
