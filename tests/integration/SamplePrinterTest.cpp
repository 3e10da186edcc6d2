// The bundled sample printer's PPD: a standard reader accepts it, and the
// option model reads every construct in it without an error.

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "PPDX/PPDObjects/PPDXScrollPane.h"
#include "PPDX/PPDXErrors.h"

#include "Fixtures.h"
#include "PPDX/ScopedDisplayOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Filled by dynamic initialisation at namespace scope, so SamplePPDPath() normally runs before
// main and can't count on anything a test sets up.
const std::string kSample = SamplePPDPath();

// Each test runs under the display options the session parses under.
class SamplePrinterTest : public ::testing::Test {
protected:
    // Built anew for each test before its body and destroyed after it, so the options outlive a
    // model local to the body.
    const ScopedDisplayOptions mSessionOptions{kDisplayDefault};
};

TEST_F(SamplePrinterTest, StandardCheckerPassesIt) {
    // A machine without the checker reports a skipped test, not a failed one.
    if (access("/usr/bin/cupstestppd", X_OK) != 0)
        GTEST_SKIP() << "cupstestppd is not installed (scripts/bootstrap installs it)";
    // The single quotes keep a path with spaces one shell word.
    const std::string command = "/usr/bin/cupstestppd -q '" + kSample + "'";
    // system() answers a wait status: 0 means the shell ran and the checker exited with 0, while
    // -1 means no child could be started.
    EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(SamplePrinterTest, ParsesWithoutAnyErrorAndUsesEveryKind) {
    // An invalid model ends the test, whereas parse errors are reported one by one, so a single
    // run lists them all.
    KZOPPD model(kSample, kParseEverything);
    ASSERT_TRUE(model.IsValidPPD());
    for (const PPDXErrorObj* error : model.GetErrors()->All())
        ADD_FAILURE() << "error " << error->Code() << " "
                      << (error->Keyword() ? error->Keyword() : "");

    // Every kind, and every control but the special options in a roll-down.
    std::set<int> kinds;
    std::set<std::string> keywords;
    for (PPDXControl* control : model.GetControls()->All()) {
        const CNTL_TYPE kind = control->Type();
        kinds.insert(kind);
        keywords.insert(control->Keyword());
        // The cast also gives null for a null parent, so a control without any parent fails here
        // too.
        if (kind != kControlSpecialOption) {
            EXPECT_NE(dynamic_cast<PPDXRollDown*>(control->GetParent()), nullptr)
                << control->Keyword();
        }
    }
    // Set equality works both ways: a missing kind fails, and so does a kind not listed.
    EXPECT_EQ(kinds,
              (std::set<int>{kControlJobNote, kControlRange, kControlFloatRange, kControlBoolean,
                             kControlPopup, kControlSpecialOption, kControlCustomPageSize}));
    // Unlike the kinds, this is a subset check: further keywords in the PPD pass.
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
    for (PPDXProperty* page : model.GetProperties()->All()) {
        ++pages;
        ASSERT_NE(page->GetScrollDown(), nullptr) << page->Keyword();
        EXPECT_FALSE(page->GetScrollDown()->RollDowns()->Shown(kDisplayEverything).empty())
            << page->Keyword();
    }
    // With no properties the loop above would check nothing and pass; the count rules that out.
    EXPECT_EQ(pages, 3);
    EXPECT_FALSE(model.GetShortcuts()->Popups().empty());
    EXPECT_TRUE(model.GetControls()->FindPopup("*KZFinisherUnit")->IsInstallableOption());
}

} // namespace
