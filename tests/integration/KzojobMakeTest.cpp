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

    // Runs kzojob make with HOME set to the test's own folder (and standard input
    // from input when given); a run that hangs is stopped after a minute.
    ToolRun Make(const std::vector<std::string>& args, const std::string& input = "") {
        std::string command = mEnvironment + "HOME=" + ShellQuoted(mHome) + " timeout 60 " +
                              ToolCommand("kzojob") + " make";
        for (const std::string& arg : args)
            command += " " + ShellQuoted(arg);
        command += " <" + ShellQuoted(input.empty() ? "/dev/null" : mFolder.Write("stdin", input));
        ToolRun run = RunCapturing(command);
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
// tool, so a protected note goes out protected; a settings file that is named but
// cannot be read is a bad argument: nothing is committed, so no note is dropped.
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
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.out.empty()) << refused.out;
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

// As Initialize: a PPD that cannot be read or whose *PCFileName is not accepted
// fails with exit 2 before the ticket is touched (it once answered 0 and emptied
// the saved values).
TEST_F(KzojobMakeTest, PPDThatInitializeWouldRefuseLeavesTheTicketUntouched) {
    const std::string ppd = FixturePath("job-data-plain-options.ppd");
    ASSERT_EQ(Make({"--ppd", ppd, "--settings", mTicket, "--set", "*KZDuplex=DuplexTumble"}).status,
              0);
    const std::string kept = FileBytes(mTicket);
    ASSERT_NE(kept.find("DuplexTumble"), std::string::npos);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a folder", {"--ppd", mHome}, "cannot read the PPD"},
        {"a name not accepted",
         {"--ppd", ppd, "--accept", "OTHER.PPD"},
         "PPD file name not accepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With a make and model given, nothing else stops the commit.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--settings", mTicket, "--make-model", "KZO Test Printer"});
        const ToolRun run = Make(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(FileBytes(mTicket), kept);
    }
}

// Every argument the tool cannot use is named, with exit 2 and nothing written:
// texts that are not UTF-8 (they were dropped on the way into the tickets), paths
// the file system refuses (they threw out of the tool).
TEST_F(KzojobMakeTest, BadArgumentsAreNamedAndNothingIsWritten) {
    const std::string ppd = FixturePath("job-data-plain-options.ppd");
    const std::string notUtf8 = "caf\xE9";
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const std::vector<Case> cases = {
        {{"--printer", notUtf8}, "--printer"},
        {{"--make-model", notUtf8}, "--make-model"},
        {{"--job-name", notUtf8}, "--job-name"},
        {{"--paper", notUtf8}, "--paper"},
        {{"--accept", notUtf8}, "--accept"},
        {{"--device-uri", "not a uri"}, "--device-uri"},
        {{"--set", "*KZDuplex=" + notUtf8}, "*KZDuplex"},
        {{"--settings", mHome + "/" + std::string(300, 'n') + ".plist"}, "--settings"},
        {{"--settings", mHome + "/no/such/folder/ticket.plist"}, "--settings"},
        {{"--settings", mHome}, "--settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<std::string> args = {"--ppd", ppd};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolRun run = Make(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    }
    const ToolRun ppdNotUtf8 = Make({"--ppd", mHome + "/" + notUtf8 + ".ppd"});
    EXPECT_EQ(ppdNotUtf8.status, 2);
    EXPECT_NE(ppdNotUtf8.err.find("--ppd"), std::string::npos) << ppdNotUtf8.err;
}

// A ticket path that is not UTF-8 is a path like any other: the JSON answer gives
// it, like every other byte, as the character of the same code point (the writer
// once threw on it after the data file was written).
TEST_F(KzojobMakeTest, PathsInTheAnswerAreLatin1Text) {
    const std::string ticket = mHome + "/caf\xE9.plist";
    const ToolRun run =
        Make({"--ppd", FixturePath("job-data-plain-options.ppd"), "--settings", ticket});
    ASSERT_EQ(run.status, 0) << run.err;
    const Json answer = Answer(run);
    EXPECT_EQ(answer["ticket"], mHome + "/caf\u00e9.plist");
    EXPECT_TRUE(answer["psDataFile"].is_string());
    EXPECT_TRUE(fs::exists(ticket));
}

// A value can come from standard input or a file instead of the argument list, where
// every local user sees it; a mistyped --set never shows its value.
TEST_F(KzojobMakeTest, SetValuesComeFromAFileOrStandardInputAndAreNeverEchoed) {
    const std::string ppd = FixturePath("job-data-plain-options.ppd");
    const auto duplexBlock = [this](const ToolRun& run) {
        std::vector<PostScriptDataBlock> blocks;
        std::string error;
        EXPECT_TRUE(ReadPostScriptDataFile(Answer(run)["psDataFile"], blocks, error)) << error;
        for (const PostScriptDataBlock& block : blocks)
            if (block.bytes.starts_with("%%BeginFeature: *KZDuplex "))
                return block.bytes;
        return std::string();
    };
    const ToolRun fromStdin = Make({"--ppd", ppd, "--set-from", "*KZDuplex=-"}, "DuplexTumble\n");
    ASSERT_EQ(fromStdin.status, 0) << fromStdin.err;
    EXPECT_EQ(duplexBlock(fromStdin),
              "%%BeginFeature: *KZDuplex DuplexTumble\ntrue setduplex\n%%EndFeature\n");
    const ToolRun fromFile = Make(
        {"--ppd", ppd, "--set-from", "*KZDuplex=" + mFolder.Write("value", "DuplexTumble\r\n")});
    ASSERT_EQ(fromFile.status, 0) << fromFile.err;
    EXPECT_EQ(duplexBlock(fromFile), duplexBlock(fromStdin));

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--set", "Secret-Pw0rd"},
          std::vector<std::string>{"--set", "=Secret-Pw0rd"},
          std::vector<std::string>{"--set", "*KZNone=Secret-Pw0rd"},
          std::vector<std::string>{"--set-from", "*KZDuplex=" + mHome + "/missing"}}) {
        std::vector<std::string> all = {"--ppd", ppd};
        all.insert(all.end(), args.begin(), args.end());
        const ToolRun run = Make(all);
        EXPECT_EQ(run.status, 2) << args[1];
        EXPECT_EQ(run.err.find("Secret-Pw0rd"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

} // namespace
