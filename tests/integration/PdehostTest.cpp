// The whole dialog: pdehost loads the plug-in's module, shows its window under
// Xvfb and runs a script on it; the print-settings ticket it keeps, the data file
// the commit writes and a second dialog on the same ticket.

#include "MadeDataFiles.h"
#include "PdehostCommand.h"
#include "PrintedJobChecks.h"
#include "SystemVSegments.h"
#include "TemporaryFolder.h"
#include "ToolRun.h"

#include "pde/PDEIdentity.h"

#include "platform/foundation/Dictionary.h"
#include "platform/printing/Ticket.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

#include <sys/shm.h>
#include <sys/stat.h>

namespace {

using printed_job::kSamplePPD;

const std::string kSampleClient =
    "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.KZO_ColorServer_900.PInf";

class PdehostTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& path : mMade)
            std::remove(path.c_str());
    }

    // Runs pdehost with HOME in the test's folder and the arguments; the JSON it
    // printed (null when it printed none).
    nlohmann::json run(const std::string& arguments, ToolRun* out = nullptr) {
        const ToolRun ran = RunCapturing(PdehostCommand(mHome.Path()) + " " + arguments);
        RememberDataFilesIn(ran.out, mMade);
        if (out != nullptr)
            *out = ran;
        EXPECT_EQ(ran.err.find("ERROR: AddressSanitizer"), std::string::npos) << ran.err;
        return nlohmann::json::parse(ran.out, nullptr, false);
    }

    std::string script(const std::string& name, const std::string& text) {
        return mHome.Write(name, text);
    }

    static std::vector<std::string> operationNames(const nlohmann::json& report) {
        std::vector<std::string> names;
        for (const auto& op : report["operations"]) {
            EXPECT_EQ(op["status"], 0) << op["operation"];
            names.push_back(op["operation"]);
        }
        return names;
    }

    TemporaryFolder mHome{"kzo-pdehost"};
    std::vector<std::string> mMade;
};

// Print commits the choices made in the panel: the ticket file keeps the values
// under the client identifier, the data file is the user's alone and holds the
// feature block, and the next dialog on that ticket shows the value in the
// panel's pop-up. A re-initialising sync there rebuilds the panel from the
// ticket: the rows are shown again, with the saved value, the unsaved edit gone.
TEST_F(PdehostTest, PrintSavesThePanelsChoicesWhichTheNextDialogShows) {
    const std::string ticket = mHome.File("ticket.plist");
    const std::string first = script("first.txt", "# the duplex in the panel, a note, then print\n"
                                                  "pick Cntl:2000 Short Edge\n"
                                                  "set *Notes1=Call me\n"
                                                  "print\n");
    ToolRun ran;
    const nlohmann::json report = run("--ppd " + ShellQuoted(kSamplePPD) + " --settings " +
                                          ShellQuoted(ticket) + " --script " + ShellQuoted(first),
                                      &ran);
    ASSERT_TRUE(report.is_object()) << ran.out << ran.err;
    EXPECT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(report["status"], 0);
    EXPECT_EQ(report["ended"], "print");
    EXPECT_EQ(operationNames(report),
              (std::vector<std::string>{"retain", "apiVersion", "prologue", "initialize", "open",
                                        "close", "sync", "summaryText", "terminate", "release"}));
    EXPECT_EQ(report["prologue"]["width"], 525);
    EXPECT_EQ(report["prologue"]["creator"], "KZO2");
    EXPECT_EQ(ran.out.find("Call me"), std::string::npos) << "set values are not echoed";

    platform::TicketRef saved;
    ASSERT_EQ(platform::Ticket::readFromFile(ticket, saved), 0);
    platform::DictionaryRef values;
    ASSERT_EQ(saved->getDictionary(kSampleClient, values), 0);
    EXPECT_EQ(values->get<platform::String>("*KZDuplex")->utf8(), "DuplexTumble");
    struct stat info {};
    ASSERT_EQ(::stat(ticket.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    ASSERT_TRUE(report["psDataFile"].is_string());
    const std::string dataFile = report["psDataFile"];
    ASSERT_EQ(::stat(dataFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const ToolRun shown = RunCommand(ToolCommand("kzojob") + " show " + ShellQuoted(dataFile));
    ASSERT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("%%BeginFeature: *KZDuplex DuplexTumble"), std::string::npos);
    EXPECT_NE(shown.out.find("%%BeginFeature: *Notes1 "), std::string::npos);

    const std::string second = script("second.txt", "pick Cntl:2000 Long Edge\n"
                                                    "sync reinitialize\n"
                                                    "read Cntl:2000\n"
                                                    "read Ttle:2000\n"
                                                    "get *KZDuplex\n"
                                                    "cancel\n");
    const nlohmann::json again = run("--ppd " + ShellQuoted(kSamplePPD) + " --settings " +
                                     ShellQuoted(ticket) + " --script " + ShellQuoted(second));
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["status"], 0) << again.dump(2);
    const nlohmann::json& script = again["script"];
    ASSERT_EQ(script.size(), 6u) << again.dump(2);
    EXPECT_EQ(script[1]["action"], "sync reinitialize");
    EXPECT_EQ(script[1]["status"], 0);
    const nlohmann::json& popup = again["controls"]["Cntl:2000"];
    EXPECT_EQ(popup["text"], "Short Edge") << again.dump(2);
    EXPECT_EQ(popup["value"], 3);
    EXPECT_EQ(popup["visible"], true);
    EXPECT_EQ(popup["enabled"], true);
    EXPECT_EQ(again["controls"]["Ttle:2000"]["text"], "Two-Sided Printing: ");
    EXPECT_EQ(again["controls"]["Ttle:2000"]["visible"], true);
    EXPECT_EQ(again["values"]["*KZDuplex"], "DuplexTumble");
    EXPECT_EQ(again["ended"], "cancel");
    EXPECT_TRUE(again["psDataFile"].is_null()) << "Cancel writes nothing";
    EXPECT_NE(std::find(again["operations"].begin(), again["operations"].end(),
                        nlohmann::json{{"operation", "sync (reinitialize)"}, {"status", 0}}),
              again["operations"].end());
}

// The dialog opens with the saved choice in the pop-up, read from the control.
TEST_F(PdehostTest, NextDialogOpensWithTheSavedChoiceInThePopup) {
    const std::string ticket = mHome.File("ticket.plist");
    ASSERT_EQ(run("--ppd " + ShellQuoted(kSamplePPD) + " --settings " + ShellQuoted(ticket) +
                  " --script " +
                  ShellQuoted(script("first.txt", "pick Cntl:2000 Short Edge\nprint\n")))["status"],
              0);
    const nlohmann::json again =
        run("--ppd " + ShellQuoted(kSamplePPD) + " --settings " + ShellQuoted(ticket) +
            " --script " + ShellQuoted(script("second.txt", "read Cntl:2000\ncancel\n")));
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["controls"]["Cntl:2000"]["text"], "Short Edge") << again.dump(2);
    EXPECT_EQ(again["controls"]["Cntl:2000"]["value"], 3);
}

// A choice the panel's two-sided row forbids is greyed in the media row's menu,
// and its tooltip, read back through the toolkit, says why and what to change.
TEST_F(PdehostTest, GreyedMenuItemSaysWhyInItsTooltip) {
    const std::string picture = mHome.File("greyed.png");
    const nlohmann::json report =
        run("--ppd " + ShellQuoted(kSamplePPD) + " --settings " +
            ShellQuoted(mHome.File("t.plist")) + " --script " +
            ShellQuoted(script("s.txt", "pick Cntl:2000 Short Edge\n"
                                        "click Cntl:2003\n"
                                        "read Cntl:2003 Transparency\n"
                                        "read Cntl:2003 Heavy Stock\n"
                                        "pick Cntl:2003 Transparency\n")) +
            " --snapshot " + ShellQuoted(picture));
    ASSERT_TRUE(report.is_object());
    const nlohmann::json& greyed = report["controls"]["Cntl:2003 Transparency"];
    EXPECT_EQ(greyed["enabled"], false) << report.dump(2);
    EXPECT_EQ(greyed["tooltip"], "Not available with Two-Sided Printing: Short Edge. "
                                 "Choose Two-Sided Printing: Off to allow it.");
    EXPECT_EQ(report["controls"]["Cntl:2003 Heavy Stock"]["enabled"], true);
    EXPECT_TRUE(report["controls"]["Cntl:2003 Heavy Stock"]["tooltip"].is_null());
    // The greyed item cannot be chosen: the script stops there, nothing printed.
    EXPECT_NE(report["script"].back()["status"], 0);
    EXPECT_EQ(report["ended"], "cancel");
    EXPECT_EQ(report["snapshot"], picture);
}

// Without --settings the ticket is kept per printer below the configuration folder.
TEST_F(PdehostTest, TicketIsKeptPerPrinterBelowTheConfigurationFolder) {
    const nlohmann::json report =
        run("--ppd " + ShellQuoted(kSamplePPD) + " --printer Office --script " +
            ShellQuoted(script("print.txt", "print\n")));
    ASSERT_TRUE(report.is_object());
    const std::string expected = mHome.File("config") + "/kzopde/printers/Office.plist";
    EXPECT_EQ(report["settings"], expected);
    struct stat info {};
    ASSERT_EQ(::stat(expected.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// The script's host controls go through the window (the orientation and the
// paper reach the job); --output gets the placed job, and a value read from a
// file never shows in the output.
TEST_F(PdehostTest, PrintToAFileWritesThePlacedJob) {
    const std::string password = mHome.Write("password.txt", printed_job::kPassword + "\n");
    const std::string job = mHome.File("job.ps");
    const nlohmann::json report =
        run("--ppd " + ShellQuoted(kSamplePPD) + " --settings " +
            ShellQuoted(mHome.File("t.plist")) + " --output " + ShellQuoted(job) + " --document " +
            ShellQuoted(printed_job::kSampleDocument) + " --script " +
            ShellQuoted(script("s.txt", "pick ornt:1 Landscape\npick papr:1 Letter\n"
                                        "set *KZUserAuthName=ann\n"
                                        "set-from *KZUserAuthPwd=" +
                                            password + "\nprint\n")));
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["status"], 0) << report.dump(2);
    EXPECT_EQ(report["job"]["output"], job);
    const std::string placed = printed_job::readText(job);
    EXPECT_NE(placed.find("%%Orientation: Landscape\n"), std::string::npos) << "as chosen";
    // The paper chosen in the host's pop-up after the dialog opened (the PPD's
    // default is A4) is the job's page size, once.
    EXPECT_EQ(printed_job::occurrences(placed, "/PageSize["), 1u);
    EXPECT_EQ(printed_job::occurrences(placed, "%%BeginFeature: *PageSize Letter\n"), 1u) << placed;
    EXPECT_NE(placed.find("/PageSize[612 792]"), std::string::npos);
    EXPECT_NE(placed.find("%%BeginFeature: *KZPrintSize SameAsPageSize\n"), std::string::npos);
    EXPECT_EQ(placed.find(printed_job::kPassword), std::string::npos);
    EXPECT_EQ(report.dump().find(printed_job::kPassword), std::string::npos);
}

// The next dialog on a ticket opens on the paper the last Print used, so that the
// pop-up shows what the job gets; a paper given then is a change the job follows.
TEST_F(PdehostTest, NextDialogOpensOnThePaperTheLastPrintUsed) {
    const std::string ticket = mHome.File("t.plist");
    struct Print {
        const char* name;
        std::string arguments;
        const char* script;
        const char* shown; // the paper pop-up's text when the dialog opened
        const char* code;  // the job's page size
    };
    const std::vector<Print> prints = {
        {"Letter picked", "", "pick papr:1 Letter\nprint\n", nullptr, "/PageSize[612 792]"},
        {"the next dialog", "", "read papr:1\nprint\n", "Letter", "/PageSize[612 792]"},
        {"A3 given", "--paper A3", "read papr:1\nprint\n", "A3", "/PageSize[842 1191]"},
    };
    for (const Print& print : prints) {
        SCOPED_TRACE(print.name);
        const std::string job = mHome.File("job.ps");
        const nlohmann::json report =
            run("--ppd " + ShellQuoted(kSamplePPD) + " --settings " + ShellQuoted(ticket) + " " +
                print.arguments + " --output " + ShellQuoted(job) + " --document " +
                ShellQuoted(printed_job::kSampleDocument) + " --script " +
                ShellQuoted(script("s.txt", print.script)));
        ASSERT_TRUE(report.is_object());
        ASSERT_EQ(report["status"], 0) << report.dump(2);
        if (print.shown != nullptr) {
            EXPECT_EQ(report["controls"]["papr:1"]["text"], print.shown);
        }
        const std::string placed = printed_job::readText(job);
        EXPECT_EQ(printed_job::occurrences(placed, "/PageSize["), 1u);
        EXPECT_NE(placed.find(print.code), std::string::npos);
    }
}

TEST_F(PdehostTest, SnapshotDrawsTheDialogWithThePane) {
    const std::string picture = mHome.File("dialog.png");
    const nlohmann::json report =
        run("--ppd " + ShellQuoted(kSamplePPD) + " --snapshot " + ShellQuoted(picture));
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["snapshot"], picture);
    EXPECT_EQ(report["ended"], "cancel");
    const std::string bytes = printed_job::readText(picture);
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

struct Refusal {
    const char* name;
    std::string arguments;
    const char* says;
};

// Bad input is refused before any window opens, with exit 2 and a line that says
// what is wrong.
TEST_F(PdehostTest, BadInputExitsTwoWithAReason) {
    const std::string bad = script("bad.txt", "set *KZDuplex=Simplex\nfrobnicate now\n");
    const std::string unclosed = script("unclosed.txt", "when One Line\nclick ok:0\n");
    const std::vector<Refusal> cases = {
        {"no printer", "", "--ppd FILE or --queue NAME"},
        {"an unknown action", "--ppd " + ShellQuoted(kSamplePPD) + " --script " + ShellQuoted(bad),
         "line 2: 'frobnicate' is not an action"},
        {"a when without end",
         "--ppd " + ShellQuoted(kSamplePPD) + " --script " + ShellQuoted(unclosed),
         "line 1: when without end"},
        {"a PPD that is not there", "--ppd " + ShellQuoted(mHome.File("none.ppd")),
         "cannot read the PPD"},
        {"no plug-in",
         "--ppd " + ShellQuoted(kSamplePPD) + " --plugins " + ShellQuoted(mHome.Path()),
         "cannot load the plug-in"},
    };
    for (const Refusal& refusal : cases) {
        SCOPED_TRACE(refusal.name);
        ToolRun ran;
        run(refusal.arguments, &ran);
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find(refusal.says), std::string::npos) << ran.err;
        EXPECT_TRUE(ran.out.empty());
    }
}

// SIGTERM while the dialog waits for a person ends it as Cancel does: the plug-in
// is torn down, its shared segment removed, and pdehost answers as after Cancel.
TEST_F(PdehostTest, TermSignalCancelsTheWaitingDialogAndTearsThePlugInDown) {
    const std::string answer = mHome.File("answer.json");
    // The panel's segment (119,050 bytes), made by pdehost itself, shows the
    // dialog is up.
    const std::string command =
        PdehostCommand(mHome.Path()) + " --ppd " + ShellQuoted(kSamplePPD) + " >" +
        ShellQuoted(answer) +
        " & pid=$!; seen=no; i=0; while [ $i -lt 400 ]; do"
        " if awk -v p=$pid '$4 == 119050 && $5 == p { f = 1 } END { exit !f }' /proc/sysvipc/shm;"
        " then seen=yes; break;"
        " fi; i=$((i + 1)); sleep 0.05; done; kill -TERM $pid; wait $pid;"
        " echo \"$pid $? $seen\"";
    const ToolRun ran = RunCapturing("sh -c " + ShellQuoted(command));
    std::istringstream said(ran.out);
    pid_t pid = 0;
    int status = -1;
    std::string seen;
    said >> pid >> status >> seen;
    ASSERT_EQ(seen, "yes") << ran.out << ran.err;
    EXPECT_EQ(status, 0) << ran.err;
    for (const SystemVSegment& segment : SegmentsMadeBy({pid}))
        if (segment.size == 119050u) {
            ADD_FAILURE() << "the panel's segment " << segment.id << " is left";
            ::shmctl(segment.id, IPC_RMID, nullptr);
        }

    std::ifstream in(answer);
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["ended"], "cancel");
    const std::vector<std::string> names = operationNames(report);
    EXPECT_NE(std::find(names.begin(), names.end(), "terminate"), names.end());
    EXPECT_TRUE(report["psDataFile"].is_null());
}

TEST_F(PdehostTest, WithoutADisplayItSaysSoAndExitsTwo) {
    const ToolRun ran =
        RunCapturing("env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + ShellQuoted(mHome.Path()) + " " +
                     PdehostProgram() + " --ppd " + ShellQuoted(kSamplePPD));
    EXPECT_EQ(ran.status, 2);
    EXPECT_NE(ran.err.find("xvfb-run"), std::string::npos) << ran.err;
    EXPECT_TRUE(ran.out.empty());
}

} // namespace
