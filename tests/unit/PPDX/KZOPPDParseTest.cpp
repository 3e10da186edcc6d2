// The main loop of the parse: header test, installable-options group,
// constraint lines, the end of the input, the errors after the parse and the
// accepted printer names.

#include "KZOPPDTestSupport.h"

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "constraints/UIConstraints.h"
#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

namespace {

using KZOPPDParseTest = ParsedModelTest;

std::vector<std::string> Members(PPDXRollDown& rollDown) {
    std::vector<std::string> keywords;
    PPDXControls* controls = rollDown.Controls();
    for (PPDXControl* control = controls->First(); control; control = controls->Next())
        keywords.emplace_back(control->Keyword());
    return keywords;
}

TEST_F(KZOPPDParseTest, InstallableOptionsGroupCollectsItsBlocks) {
    auto model = Parse("installable-options.ppd");
    // Only the block after the group closed, without a group line, is outside.
    EXPECT_EQ(ErrorsOf(*model),
              (std::vector<ErrorEntry>{{kPPDXErrOutsideRollDown, "*KZStaple", false},
                                       {kPPDXErrNoPropertyPage, "", false}}));

    auto* installable = dynamic_cast<PPDXRollDown*>(model->GetGroups()->Find("InstallableOptions"));
    ASSERT_NE(installable, nullptr);
    EXPECT_EQ(installable->CFStringUserName()->utf8(), "Installed Options");
    EXPECT_TRUE(installable->IsVisible());
    const ScopedDisplayOptions everything(kDisplayEverything);
    // The group line after the group closed names the roll-down, too.
    EXPECT_EQ(Members(*installable),
              (std::vector<std::string>{"*KZFinisher", "*KZHolePunch", "*KZDuplex"}));
    EXPECT_EQ(model->GetGroups()->Total(), 1);
    EXPECT_TRUE(model->GetControls()->FindPopup("*KZStaple")->IsOrphan());
    // Installable options are those whose group line names the vendor's group.
    EXPECT_FALSE(model->GetControls()->FindPopup("*KZFinisher")->IsInstallableOption());
}

TEST_F(KZOPPDParseTest, ConstraintLinesFeedTheFacade) {
    auto model = Parse("constraints.ppd");
    EXPECT_EQ(ErrorsOf(*model),
              (std::vector<ErrorEntry>{{kPPDXErrConstraintKey, "", false},
                                       {kPPDXErrOutsideRollDown, "*KZDuplex", false},
                                       {kPPDXErrOutsideRollDown, "*KZPaper", false},
                                       {kPPDXErrOutsideRollDown, "*KZMirror", false},
                                       {kPPDXErrNoPropertyPage, "", false},
                                       {kPPDXErrNoGroup, "", false},
                                       {kPPDXErrNoControl, "", false}}));
    UIConstraints* constraints = model->GetUIConstraints();

    // Defaults: *KZDuplex None, *KZPaper Plain, *KZMirror False.
    EXPECT_FALSE(constraints->IsKVConstrained("*KZDuplex", "DuplexTumble"));
    // A line without option2 forbids every option of *KZPaper but None.
    EXPECT_TRUE(constraints->IsKVConstrained("*KZMirror", "True"));
    // A requirement line takes part in no test.
    EXPECT_FALSE(constraints->IsKVConstrained("*KZDuplex", "None"));

    model->GetControls()->FindPopup("*KZPaper")->SetKeywordSelect("Transparency", true);
    EXPECT_TRUE(constraints->IsKVConstrained("*KZDuplex", "DuplexTumble"));
    EXPECT_TRUE(constraints->IsKVConstrained("*KZMirror", "True"));

    model->GetControls()->FindPopup("*KZPaper")->SetKeywordSelect("None", true);
    EXPECT_FALSE(constraints->IsKVConstrained("*KZMirror", "True"));

    model->GetControls()->FindPopup("*KZDuplex")->SetKeywordSelect("DuplexTumble", true);
    EXPECT_TRUE(constraints->IsKVConstrained("*KZPaper", "Transparency"));
}

TEST_F(KZOPPDParseTest, LineOf255BytesEndsTheParseSilently) {
    auto model = Parse("line-255-bytes-ends-parse.ppd");
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrNoPropertyPage, "", false}}));
    EXPECT_EQ(ControlKeywords(*model), std::vector<std::string>{"*KZTray"});
    // Nothing after the long line was read, not even its own tail.
    model->GetUIConstraints()->UpdateKVCache("*KZStaple", "None");
    EXPECT_FALSE(model->GetUIConstraints()->IsKVConstrained("*KZTray", "Tray1"));
    EXPECT_TRUE(model->IsValidPPD());
}

TEST_F(KZOPPDParseTest, LongLineSeenByABlockEndsTheParseForGood) {
    auto model = Parse("long-line-after-flags-line.ppd");
    // The flags line found no block after it, and the rest of the long line,
    // which reads like a constraint line, was never taken for a line.
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrNoPropertyPage, "", false},
                                                         {kPPDXErrNoControl, "", false}}));
    EXPECT_TRUE(ControlKeywords(*model).empty());
    model->GetUIConstraints()->UpdateKVCache("*KZStaple", "None");
    EXPECT_FALSE(model->GetUIConstraints()->IsKVConstrained("*KZTray", "Tray1"));
}

TEST_F(KZOPPDParseTest, FailedHeaderTestReadsNoLine) {
    auto model = Parse("header-bad-version.ppd");
    EXPECT_EQ(ErrorsOf(*model), (std::vector<ErrorEntry>{{kPPDXErrHeader, "", true},
                                                         {kPPDXErrNoPropertyPage, "", false},
                                                         {kPPDXErrNoGroup, "", false},
                                                         {kPPDXErrNoControl, "", false}}));
    EXPECT_TRUE(ControlKeywords(*model).empty());
    EXPECT_EQ(model->PCFileName(), nullptr);
    EXPECT_FALSE(model->IsValidPPD());
}

TEST_F(KZOPPDParseTest, HeaderKeywordsReachTheDocument) {
    auto model = Parse("installable-options.ppd");
    EXPECT_STREQ(model->FormatVersion(), "4.3");
    EXPECT_STREQ(model->PCFileName(), "KZOTEST.PPD");
    EXPECT_STREQ(model->LanguageEncoding(), "ISOLatin1");
    EXPECT_STREQ(model->ModelName(), "KZO Test Printer");
    EXPECT_TRUE(model->IsValidPPD());
}

TEST_F(KZOPPDParseTest, RejectedPrinterNameLeavesTheModelWithoutCollections) {
    auto names = [](const char* name) {
        return platform::Array::create({platform::String::fromUtf8(name)});
    };
    auto refused = Parse("installable-options.ppd", kParseEverything, names("OTHER").get());
    EXPECT_FALSE(refused->IsValidPrinterName());
    EXPECT_EQ(refused->GetControls(), nullptr);
    EXPECT_EQ(refused->GetGroups(), nullptr);
    EXPECT_EQ(refused->GetUIConstraints(), nullptr);

    auto accepted = Parse("installable-options.ppd", kParseEverything, names("KZOTEST").get());
    EXPECT_TRUE(accepted->IsValidPrinterName());
    ASSERT_NE(accepted->GetControls(), nullptr);
    EXPECT_NE(accepted->GetControls()->FindPopup("*KZDuplex"), nullptr);
}

TEST_F(KZOPPDParseTest, MissingFileIsFatal) {
    auto model = Parse("no-such-file.ppd");
    ASSERT_FALSE(ErrorsOf(*model).empty());
    EXPECT_EQ(ErrorsOf(*model).front(), (ErrorEntry{kPPDXErrFileUnreadable, "", true}));
    EXPECT_FALSE(model->IsValidPPD());
}

} // namespace
