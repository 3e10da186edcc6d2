// The bundled sample printer's PPD: a standard reader accepts it, and the
// option model reads every construct in it without an error.

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "PPDX/PPDObjects/PPDXScrollPane.h"
#include "PPDX/PPDXErrors.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace {

const std::string kSample = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";

class SamplePrinterTest : public ::testing::Test {
protected:
    void SetUp() override { KZOPPD::Options(kDisplayDefault); }
    void TearDown() override { KZOPPD::Options(kDisplayDefault); }
};

TEST_F(SamplePrinterTest, StandardCheckerPassesIt) {
    if (access("/usr/bin/cupstestppd", X_OK) != 0)
        GTEST_SKIP() << "cupstestppd is not installed (scripts/bootstrap installs it)";
    const std::string command = "/usr/bin/cupstestppd -q '" + kSample + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(SamplePrinterTest, ParsesWithoutAnyErrorAndUsesEveryKind) {
    KZOPPD model(kSample, kParseEverything);
    ASSERT_TRUE(model.IsValidPPD());
    const PPDXErrors* errors = model.GetErrors();
    for (int i = 0; errors && i < errors->Count(); ++i)
        ADD_FAILURE() << "error " << errors->At(i)->Code() << " "
                      << (errors->At(i)->Keyword() ? errors->At(i)->Keyword() : "");

    // Every kind, and every control but the special options in a roll-down.
    KZOPPD::Options(kDisplayEverything);
    std::set<int> kinds;
    std::set<std::string> keywords;
    CNTL_TYPE kind = kControlPlain;
    PPDXControls* controls = model.GetControls();
    for (PPDXControl* control = controls->First(&kind); control; control = controls->Next(&kind)) {
        kinds.insert(kind);
        keywords.insert(control->Keyword());
        if (kind != kControlSpecialOption) {
            EXPECT_NE(dynamic_cast<PPDXRollDown*>(control->GetParent()), nullptr)
                << control->Keyword();
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    for (const char* wanted :
         {"*PageSize",         "*KZPrintSize",      "*CustomPrintSize",   "*KZDuplex",
          "*KZRIPBooklet",     "*KZSort",           "*Collate",           "*KZScale",
          "*KZOrientation",    "*KZOutProfile",     "*KZSimulation",      "*KZRGBOverride",
          "*KZOutProfileBidi", "*KZSimulationBidi", "*KZRGBOverrideBidi", "*KZDestination",
          "*KZMailboxName",    "*KZMailboxNum",     "*KZUserAuthName",    "*KZUserAuthPwd",
          "*Instruct"})
        EXPECT_TRUE(keywords.count(wanted)) << wanted;

    // Each page shows a scroll pane that holds roll-downs.
    int pages = 0;
    for (PPDXProperty* page = model.GetProperties()->First(); page;
         page = model.GetProperties()->Next(), ++pages) {
        ASSERT_NE(page->GetScrollDown(), nullptr) << page->Keyword();
        EXPECT_NE(page->GetScrollDown()->RollDowns()->First(), nullptr) << page->Keyword();
    }
    EXPECT_EQ(pages, 3);
    EXPECT_NE(model.GetShortcuts()->First(), nullptr);
    EXPECT_TRUE(model.GetControls()->FindPopup("*KZFinisherUnit")->IsInstallableOption());
}

} // namespace
