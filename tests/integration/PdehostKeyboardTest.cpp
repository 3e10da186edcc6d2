// The whole dialog from the keyboard alone: pdehost's script presses keys only
// (Tab, the arrows, Space, Return, Escape) through the toolkit's input calls, and
// the choice made that way is in the data file of the print. pdehost runs on an X
// server of the test's own: a menu opened from the keyboard needs the server's
// grab, which other tests' menus on a shared display may hold at that moment.

#include "MadeDataFiles.h"
#include "PdehostCommand.h"
#include "PrintedJobChecks.h"
#include "PrivateXServer.h"
#include "TemporaryFolder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using printed_job::kSamplePPD;

// From the copies field, which has the focus when the dialog opens, in the
// window's layout order: orientation, layout, paper, then the pane's rows
// (two-sided printing first, then output order, staple, media type, colour mode)
// and its buttons (Customize..., Job Properties..., Defaults), the address strip
// (the two-way check box and the address button), then Cancel and Print.
constexpr const char* kKeyboardScript =
    R"(# the two-sided row: Return opens its menu, Down and Space choose Long Edge
key tab
key tab
key tab
key tab
key return
key down
key space
# Customize...: Space opens the dialog, which takes the keyboard; Tab moves in it
# and Escape cancels it, giving the focus back to Customize...
key tab
key tab
key tab
key tab
key tab
when PDECustomize
key tab
key escape
end
key space
get *KZDuplex
# past Job Properties..., Defaults, the strip's check box and address button and
# Cancel to Print, which Return presses
key tab
key tab
key tab
key tab
key tab
key tab
key return
)";

TEST(PdehostKeyboardTest, KeysAloneChooseTheDuplexCancelCustomizeAndPrintIt) {
    kzotest::PrivateXServer display;
    ASSERT_TRUE(display.Started()) << display.Error();
    TemporaryFolder home("kzo-pdehost-keys");
    const std::string script = home.Write("keys.txt", kKeyboardScript);
    std::vector<std::string> made;
    const ToolRun ran =
        // A key that lands elsewhere than meant can leave the dialog open, waiting
        // for a person: the time limit ends it.
        RunCapturing("timeout -k 5 120 " +
                     PdehostCommand(home.Path(), {{"DISPLAY", display.Display()}}) + " --ppd " +
                     ShellQuoted(kSamplePPD) + " --settings " +
                     ShellQuoted(home.File("ticket.plist")) + " --script " + ShellQuoted(script));
    RememberDataFilesIn(ran.out, made);
    struct RemoveMade {
        std::vector<std::string>& paths;
        ~RemoveMade() {
            for (const std::string& path : paths)
                std::remove(path.c_str());
        }
    } removeMade{made};

    const nlohmann::json report = nlohmann::json::parse(ran.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << ran.out << ran.err;
    EXPECT_EQ(ran.status, 0) << ran.err;
    for (const auto& action : report["script"])
        EXPECT_EQ(action["status"], 0) << action["line"] << ": " << action["action"];
    // The dialog's two keys ran inside it: the customize dialog opened.
    EXPECT_EQ(report["script"].size(), 23u) << report["script"].dump();
    EXPECT_EQ(report["values"]["*KZDuplex"], "DuplexNoTumble") << "Escape kept the rows' choice";
    EXPECT_EQ(report["ended"], "print");

    ASSERT_TRUE(report["psDataFile"].is_string());
    const ToolRun shown =
        RunCommand(ToolCommand("kzojob") + " show " + ShellQuoted(report["psDataFile"]));
    ASSERT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("%%BeginFeature: *KZDuplex DuplexNoTumble"), std::string::npos);
}

} // namespace
