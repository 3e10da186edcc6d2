// kzojob make run as a separate process: the commit of a job without a dialog,
// its answer, the PostScript data file it writes and the ticket file it keeps
// between runs.

#include "pde/PDEIdentity.h"
#include "pde/PostScriptDataFile.h"
#include "pde/PostScriptInjectionSite.h"
#include "security/KZOJobNoteList.h"

#include "MadeDataFiles.h"
#include "TemporaryFolder.h"
#include "ToolRun.h"

#include "platform/foundation/String.h"
#include "platform/printing/Ticket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class KzojobMakeTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& path : mMade)
            fs::remove(path);
    }

    // Runs kzojob make with HOME set to the test's own folder.
    ToolRun Make(const std::vector<std::string>& args) {
        std::string command =
            mEnvironment + "HOME=" + ShellQuoted(mHome) + " " + ToolCommand("kzojob") + " make";
        for (const std::string& arg : args)
            command += " " + ShellQuoted(arg);
        ToolRun run = RunCommand(command + " 2>/dev/null");
        RememberDataFilesIn(run.out, mMade);
        return run;
    }

    static Json Answer(const ToolRun& run) { return Json::parse(run.out); }

    TemporaryFolder mFolder{"kzojob-make"};
    std::string mHome = mFolder.Path();
    std::string mTicket = mFolder.File("settings.plist");
    std::vector<std::string> mMade;
    // Prefix of the command line: how the run's environment differs from ours.
    std::string mEnvironment = "env -u KZOPDE_SETTINGS ";
};

// Without KZOPDE_SETTINGS the key material comes from the bundle built beside the
// tool, so a protected note goes out protected; a settings file that cannot be read
// leaves no key material, and the commit fails rather than drop the note.
TEST_F(KzojobMakeTest, KeyMaterialComesFromTheBuiltBundleUnlessSettingsAreNamed) {
    const std::string sample = SamplePPDPath();
    const std::vector<std::string> args = {"--ppd", sample, "--set", "*Notes1=Hello"};

    const ToolRun run = Make(args);
    ASSERT_EQ(run.status, 0) << run.out;
    const Json answer = Answer(run);
    ASSERT_TRUE(answer["psDataFile"].is_string()) << run.out;
    std::vector<PostScriptDataBlock> blocks;
    std::string error;
    ASSERT_TRUE(ReadPostScriptDataFile(answer["psDataFile"], blocks, error)) << error;
    bool protectedNote = false;
    for (const PostScriptDataBlock& block : blocks) {
        EXPECT_EQ(block.bytes.find("Hello"), std::string::npos) << block.bytes;
        protectedNote = protectedNote ||
                        (block.site == kPSSiteJobNote && block.bytes.find("%%KZOCustom1: ") == 0);
    }
    EXPECT_TRUE(protectedNote);

    mEnvironment = "KZOPDE_SETTINGS=" + ShellQuoted(mHome + "/missing.plist") + " ";
    const ToolRun refused = Make(args);
    EXPECT_NE(refused.status, 0);
    EXPECT_EQ(Answer(refused)["status"], KZOJobNoteList::kNoKeyMaterial) << refused.out;
}

TEST_F(KzojobMakeTest, CommitWritesTheDataFileAndKeepsTheSettingsInTheTicketFile) {
    const ToolRun run = Make({"--ppd", FixturePath("job-data-plain-options.ppd"), "--settings",
                              mTicket, "--orientation", "2", "--layout", "1x1",
                              "--select-watermark", "3", "--set", "*KZDuplex=DuplexTumble"});
    ASSERT_EQ(run.status, 0) << run.out;
    const Json answer = Answer(run);
    EXPECT_EQ(answer["status"], 0);
    EXPECT_EQ(answer["ticket"], mTicket);
    ASSERT_TRUE(answer["psDataFile"].is_string()) << run.out;

    // The page format's orientation reaches the job's header comments.
    std::vector<PostScriptDataBlock> blocks;
    std::string error;
    ASSERT_TRUE(ReadPostScriptDataFile(answer["psDataFile"], blocks, error)) << error;
    std::vector<std::string> header;
    std::vector<std::string> features;
    for (const auto& block : blocks) {
        if (block.site == kPSSiteHeaderComments)
            header.push_back(block.bytes);
        if (block.site == kPSSiteFeatureCode)
            features.push_back(block.bytes);
    }
    // The --set value reaches the option's feature code.
    EXPECT_EQ(features,
              (std::vector<std::string>{
                  "%%BeginFeature: *PageSize A4\na4\n%%EndFeature\n",
                  "%%BeginFeature: *KZDuplex DuplexTumble\ntrue setduplex\n%%EndFeature\n",
                  "%%BeginFeature: *KZMirror False\nfalse setmirror\n%%EndFeature\n"}));
    EXPECT_EQ(header,
              (std::vector<std::string>{"%%MacCoreNUp: true\n", "%%Orientation: Landscape\n"}));

    // The ticket file records the data file and the job data's own settings
    // under the client identifier of the PPD's model.
    platform::TicketRef ticket;
    ASSERT_EQ(platform::Ticket::readFromFile(mTicket, ticket), 0);
    platform::StringRef recorded;
    ASSERT_EQ(ticket->getString(kPDEPostscriptDataFileKey, recorded), 0);
    EXPECT_EQ(recorded->utf8(), answer["psDataFile"]);
    const platform::Ticket::Item* item = nullptr;
    ASSERT_EQ(ticket->getItem(".SelectedWatermarkKey", &item), 0);
    EXPECT_EQ(item->client,
              "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.KZO_Test_Printer.PInf");
    int32_t selected = -1;
    ASSERT_EQ(ticket->getInt32(".SelectedWatermarkKey", selected), 0);
    EXPECT_EQ(selected, 3);

    // The next run restores the option values and the selection from the ticket
    // and keeps them.
    const ToolRun again = Make({"--ppd", FixturePath("job-data-plain-options.ppd"), "--settings",
                                mTicket, "--orientation", "1", "--layout", "1x1"});
    ASSERT_EQ(again.status, 0) << again.out;
    const Json second = Answer(again);
    EXPECT_NE(second["psDataFile"], answer["psDataFile"]);
    blocks.clear();
    ASSERT_TRUE(ReadPostScriptDataFile(second["psDataFile"], blocks, error)) << error;
    std::vector<std::string> restored;
    for (const auto& block : blocks)
        if (block.site == kPSSiteFeatureCode)
            restored.push_back(block.bytes);
    EXPECT_EQ(restored, features);
    ASSERT_EQ(platform::Ticket::readFromFile(mTicket, ticket), 0);
    ASSERT_EQ(ticket->getInt32(".SelectedWatermarkKey", selected), 0);
    EXPECT_EQ(selected, 3);
}

TEST_F(KzojobMakeTest, ArgumentsAndFilesItCannotUseAreRefusedWithoutWriting) {
    { std::ofstream(mTicket) << "not a ticket"; }
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"ticket file that is not a ticket",
         {"--ppd", FixturePath("job-data-plain-options.ppd"), "--settings", mTicket}},
        {"no such control",
         {"--ppd", FixturePath("job-data-plain-options.ppd"), "--set", "*KZNone=1"}},
        {"unreadable PPD", {"--ppd", mHome + "/missing.ppd"}},
        {"bad orientation",
         {"--ppd", FixturePath("job-data-plain-options.ppd"), "--orientation", "5"}},
        {"no PPD", {"--printer", "Sample"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = Make(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
    EXPECT_EQ(FileBytes(mTicket), "not a ticket");
}

} // namespace
