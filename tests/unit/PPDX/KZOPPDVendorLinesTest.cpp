// The vendor's option lines: ranges, job notes, the custom print size, special
// options and shortcuts.

#include "KZOPPDTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXFloatRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"

namespace {

using KZOPPDVendorLinesTest = ParsedModelTest;

// Looks a control up with everything shown and restores the display options on return, so hidden
// controls and those without a parent can be examined while the test keeps its own options. Null
// means either no such control or one of another type. The model keeps ownership, so the pointer
// is good only as long as the model is.
template <class T> T* find(KZOPPD& model, const char* keyword) {
    const ScopedDisplayOptions everything(kDisplayEverything);
    return dynamic_cast<T*>(model.GetControls()->Lookup(keyword));
}

TEST_F(KZOPPDVendorLinesTest, RangeLinesThatGoWrongAreReportedAndLeftOut) {
    auto model = Parse("range-line-faults.ppd");
    // The first three lines are dropped with their controls. "*KZGutter" is different: only its
    // template is at fault, so it is reported here and still appears among the controls below.
    EXPECT_EQ(ErrorsOf(*model),
              (std::vector<ErrorEntry>{{kPPDXErrRangeLine, "*KZOther", false},
                                       {kPPDXErrRangeLine, "*KZCopies", false},
                                       {kPPDXErrRangeLine, "*KZDarkness", false},
                                       {kPPDXErrRangeTemplate, "*KZGutter", false}}));
    EXPECT_EQ(ControlKeywords(*model),
              (std::vector<std::string>{"*KZScale", "*KZGutter", "*KZGamma"}));

    auto* scale = find<PPDXRangeControl>(*model, "*KZScale");
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->CFStringUserName()->utf8(), " Scale "); // blanks kept
    EXPECT_EQ(scale->GetMinimum(), 25);
    EXPECT_EQ(scale->GetMaximum(), 400);
    EXPECT_EQ(scale->GetIncrement(), 1);
    EXPECT_EQ(scale->GetValue(), 100);
    // The template is stored unfilled: it still contains the place for the value, <*KZScale>, and
    // not the current 100.
    EXPECT_EQ(scale->ControlPostScript(), "<</KZScale <*KZScale>>> setpagedevice\n");
    EXPECT_NE(scale->GetParent(), nullptr);

    auto* gutter = find<PPDXFloatRangeControl>(*model, "*KZGutter");
    ASSERT_NE(gutter, nullptr);
    // The faulty template leaves an empty text, while the numbers of the range line are kept.
    EXPECT_TRUE(gutter->ControlPostScript().empty());
    EXPECT_FLOAT_EQ(gutter->GetIncrement(), 0.25f);
    EXPECT_FLOAT_EQ(gutter->GetValue(), 1.25f);
    auto* gamma = find<PPDXFloatRangeControl>(*model, "*KZGamma");
    ASSERT_NE(gamma, nullptr);
    EXPECT_FLOAT_EQ(gamma->GetMaximum(), 3.0f);
    // 1.8 has no exact binary form, so the comparison has to allow for rounding in the last
    // places.
    EXPECT_FLOAT_EQ(gamma->GetValue(), 1.8f);
}

struct NoteFlagsCase {
    const char* keyword;
    // The complete flag word. It is compared for equality, so an unexpected extra bit fails the
    // case as surely as a missing one.
    uint32_t flags;
    // May be negative: "*Notes3" expects -1, so a negative length is stored as it is and not
    // raised to 0.
    int32_t minLength;
    int32_t maxLength;
};

class JobNoteFlagsTest : public ParsedModelTest,
                         public ::testing::WithParamInterface<NoteFlagsCase> {};

TEST_P(JobNoteFlagsTest, FlagWordAndMinimumLength) {
    const NoteFlagsCase& c = GetParam();
    // Every case parses the fixture afresh and looks at one note, so the whole file has to be free
    // of errors for any case to pass.
    auto model = Parse("job-note-flags.ppd");
    EXPECT_TRUE(ErrorsOf(*model).empty());
    auto* note = find<PPDXJobNote>(*model, c.keyword);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->GetFlags().mFlags, c.flags);
    EXPECT_EQ(note->GetMinLength(), c.minLength);
    EXPECT_EQ(note->GetMaxLength(), c.maxLength);
}

// Valid for n from 0 to 31, the width of the flag word. For example, bit(1) | bit(3) | bit(22) is
// 2 + 8 + 4194304 = 4194314.
constexpr uint32_t bit(int n) {
    return 1u << n;
}

INSTANTIATE_TEST_SUITE_P(Notes, JobNoteFlagsTest,
                         ::testing::Values(
                             // In a group: "MinLength" carries the minimum length.
                             NoteFlagsCase{"*Notes1", bit(1) | bit(3) | bit(22), 4, 31},
                             NoteFlagsCase{"*Notes2", bit(0) | bit(22), 12, 40},
                             NoteFlagsCase{"*Notes3", bit(22), -1, 10},
                             NoteFlagsCase{"*Instruct", bit(22), -2, 10},
                             NoteFlagsCase{"*Resume", bit(22) | bit(15), -3, 10},
                             NoteFlagsCase{"*DeptPassword", bit(5) | bit(22), 0, 10},
                             // At the top level only the bare word counts, and the length stays 0.
                             NoteFlagsCase{"*KZUserAuthName", bit(0), 0, 127},
                             NoteFlagsCase{"*KZUserAuthPwd", bit(5) | bit(22), 0, 31}),
                         [](const ::testing::TestParamInfo<NoteFlagsCase>& info) {
                             // Skips the leading asterisk, which a test name may not contain:
                             // "*Notes1" gives "Notes1".
                             return std::string(info.param.keyword + 1);
                         });

std::string templateOf(PPDXJobNote* note) {
    return std::string(note->ControlPostScript());
}

TEST_F(KZOPPDVendorLinesTest, JobNoteTakesItsDefaultOrItsTemplateNeverBoth) {
    auto model = Parse("job-note-default-then-template.ppd");
    EXPECT_TRUE(ErrorsOf(*model).empty());

    auto* first = find<PPDXJobNote>(*model, "*Notes1");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetDefaultNotes(), "Operator note");
    // The default also becomes the current text of the note, before anyone has edited it.
    EXPECT_STREQ(first->GetNotes(), "Operator note");
    EXPECT_EQ(templateOf(first), "");

    auto* second = find<PPDXJobNote>(*model, "*Notes2");
    ASSERT_NE(second, nullptr);
    // Without a default the pointer is null rather than an empty text, so code that reads it has
    // to test for that.
    EXPECT_EQ(second->GetDefaultNotes(), nullptr);
    EXPECT_EQ(templateOf(second), "/KZNotes2 (<*Notes2>) def\n");

    // At the top level the default line is taken and the template line after
    // it stays for the main loop, which ignores it.
    auto* mailbox = find<PPDXJobNote>(*model, "*KZMailboxNum");
    ASSERT_NE(mailbox, nullptr);
    EXPECT_STREQ(mailbox->GetDefaultNotes(), "1,2,3");
    EXPECT_EQ(templateOf(mailbox), "");
    EXPECT_NE(mailbox->GetParent(), nullptr); // placed in "FPKZNotes"

    // A top-level template goes on over its "*%" continuation lines.
    auto* name = find<PPDXJobNote>(*model, "*KZMailboxName");
    ASSERT_NE(name, nullptr);
    // The two lines are joined with a line end after each, and the blanks that indent the second
    // one are kept.
    EXPECT_EQ(templateOf(name), "%%KZOMailbox:\n  <*KZMailboxName>\n");
}

// Both kinds of note are followed by a flags line that belongs to another option. Whether that
// option survives shows who read the line: "*KZDuplex" is lost without an error, while "*KZSort"
// is there.
TEST_F(KZOPPDVendorLinesTest, NoteInAGroupConsumesTheNextLineTopLevelNoteLeavesIt) {
    auto model = Parse("job-note-next-line.ppd");
    EXPECT_TRUE(ErrorsOf(*model).empty());
    // The flags line of *KZDuplex went to *Notes1; the one of *KZSort did not
    // go to *Instruct.
    EXPECT_EQ(ControlKeywords(*model),
              (std::vector<std::string>{"*Notes1", "*Instruct", "*KZSort"}));
}

TEST_F(KZOPPDVendorLinesTest, TwoSizeParameterLinesMakeOneCustomPrintSize) {
    auto model = Parse("custom-print-size-lines.ppd");
    // The width line and the height line must feed one control; a second "*CustomPrintSize" would
    // show up in this list.
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::string>{"*CustomPrintSize"});
    auto* size = find<PPDXCustomPageSizeControl>(*model, "*CustomPrintSize");
    ASSERT_NE(size, nullptr);
    EXPECT_NE(size->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(size->GetMinWidth(), 252);
    EXPECT_FLOAT_EQ(size->GetMaxWidth(), 1296);
    EXPECT_FLOAT_EQ(size->GetMinHeight(), 360);
    EXPECT_FLOAT_EQ(size->GetMaxHeight(), 1836);
}

TEST_F(KZOPPDVendorLinesTest, SizeParameterLinesWithoutPaperGroupStillMakeOneControl) {
    auto model = Parse("custom-print-size-no-paper-group.ppd");
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::string>{"*CustomPrintSize"});
    auto* size = find<PPDXCustomPageSizeControl>(*model, "*CustomPrintSize");
    ASSERT_NE(size, nullptr);
    // With no paper group to go into, the control is kept in the model without a parent, and the
    // second line still has to find it there.
    EXPECT_EQ(size->GetParent(), nullptr);
    EXPECT_FLOAT_EQ(size->GetMinWidth(), 252);
    EXPECT_FLOAT_EQ(size->GetMaxWidth(), 1296);
    // Without the blank after the colon the minimum is lost and the maximum
    // read as the minimum.
    EXPECT_FLOAT_EQ(size->GetMinHeight(), 1836);
    // Once the only number read has gone into the minimum, the maximum stays 0, so the minimum is
    // larger than the maximum here.
    EXPECT_FLOAT_EQ(size->GetMaxHeight(), 0);
}

TEST_F(KZOPPDVendorLinesTest, ShortcutRefusedAtOnceOrNotFoundAfterTheParse) {
    auto model = Parse("shortcut-lines.ppd");
    // The order shows when each check runs. The watermark keyword is refused while its line is
    // read, before the error for the control outside a roll-down; the other two shortcuts are
    // looked up only after the parse. "*KZOrphan" therefore appears twice, once as a control and
    // once as a shortcut.
    EXPECT_EQ(ErrorsOf(*model),
              (std::vector<ErrorEntry>{{kPPDXErrShortcut, "*KZ_PROP_WATERMARK", false},
                                       {kPPDXErrOutsideRollDown, "*KZOrphan", false},
                                       {kPPDXErrShortcut, "*KZNoSuchOption", false},
                                       {kPPDXErrShortcut, "*KZOrphan", false}}));
    const PointerList<PPDXControl>& shortcuts = model->GetShortcuts()->Controls();
    // Has to stop the test on failure, since the next line reads the first element.
    ASSERT_EQ(shortcuts.Size(), 1);
    EXPECT_STREQ((*shortcuts.Begin())->Keyword(), "*KZDuplex");
}

// The keywords are compared whole. "*KZ_PROP_WATERMARK" is refused but the longer
// "*KZ_PROP_WATERMARKS" is accepted, and so is "*KZ_PROP_TN", which is only the beginning of a
// refused one.
TEST(ValidKeywordTest, RefusesNullAndTheKeywordsThatMayNotBeShortcuts) {
    EXPECT_FALSE(PPDXControl::ValidKeyword(nullptr));
    for (const char* refused : {"*KZTintora", "*KZ_PROP_WATERMARK", "*KZ_PROP_TN_CRD_TEXT_HT",
                                "*KZ_LOCAL_PROP_BACKPAGEMEDIA", "*KZ_PROP_LOCAL_KZLANDSCAPE"})
        EXPECT_FALSE(PPDXControl::ValidKeyword(refused)) << refused;
    for (const char* accepted : {"*KZDuplex", "*KZ_PROP_WATERMARKS", "*KZ_PROP_TN", ""})
        EXPECT_TRUE(PPDXControl::ValidKeyword(accepted)) << accepted;
}

} // namespace
