// The job of a workflow printer committed by kzojob make, a separate process that
// loads the built workflow client stand-in named by its settings file.

#include "WorkflowStandIn.h"

#include "pde/PostScriptDataFile.h"
#include "pde/PostScriptInjectionSite.h"

#include "MadeDataFiles.h"
#include "TemporaryFolder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Names = std::vector<std::string>;

// The password the fixture's printer is set up with.
const std::string kPassword = "Xq7-secret-pw";

// The keyword comes with its leading asterisk, which substr(1) drops for the PostScript name:
// "*KZMVNewJobID" with "0" gives the line "/KZMVNewJobID 0 def". An empty keyword would throw.
std::string IdentifierBlock(const std::string& keyword, const std::string& identifier) {
    return "%%BeginFeature: " + keyword + " " + identifier + "\n/" + keyword.substr(1) + " " +
           identifier + " def\n%%EndFeature\n";
}

class WorkflowJobTest : public ::testing::Test {
protected:
    // This is only the default; a test may call UseLibrary again before Make to name another
    // library.
    void SetUp() override { UseLibrary(WorkflowStandIn::LibraryPath()); }
    void TearDown() override {
        // Make fills mMade. Removing a path that no longer exists is no error here.
        for (const auto& path : mMade)
            fs::remove(path);
    }

    // A settings file that names path as the workflow client library.
    void UseLibrary(const std::string& path) {
        // Opening truncates, so a later call replaces the earlier settings. The unnamed stream
        // closes at the end of the statement, so the file is complete before the tool starts.
        std::ofstream(mHome + "/Settings.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
            << "<key>WorkflowLibrary</key><string>" << path << "</string>\n</dict>\n</plist>\n";
    }

    // status stays -1 until the command has run, and blocks stays empty when the answer names no
    // data file.
    struct Job {
        int status = -1;
        std::string out;
        std::string err;
        std::vector<PostScriptDataBlock> blocks;
    };

    // Commits the job of the fixture ppd with kzojob make, with HOME and the
    // settings file of the test's own folder, and reads its data file back.
    Job Make(const std::string& ppd) {
        // The assignments before the command reach that process only. Its error output goes to a
        // file, which keeps it out of the text parsed as JSON and lets a test search it
        // separately.
        const std::string command =
            "HOME=" + ShellQuoted(mHome) +
            " KZOPDE_SETTINGS=" + ShellQuoted(mHome + "/Settings.plist") + " " +
            ToolCommand("kzojob") + " make --ppd " + ShellQuoted(FixturePath(ppd)) +
            " --job-name 'Spring brochure' --settings " + ShellQuoted(TicketFile()) + " 2>" +
            ShellQuoted(mHome + "/stderr");
        Job job;
        const ToolRun run = RunCommand(command);
        job.out = run.out;
        job.status = run.status;
        job.err = FileBytes(mHome + "/stderr");
        // Done before the answer is parsed, so that the early return below does not skip it.
        RememberDataFilesIn(job.out, mMade);

        // With false as the last argument, bad JSON gives a discarded value instead of an
        // exception; the job then returns without blocks.
        const Json answer = Json::parse(job.out, nullptr, false);
        if (!answer.is_object() || !answer["psDataFile"].is_string())
            return job;
        std::string error;
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(ReadPostScriptDataFile(answer["psDataFile"], job.blocks, error)) << error;
        return job;
    }

    // The print-settings ticket file the job keeps between runs.
    std::string TicketFile() const { return mHome + "/ticket.plist"; }

    // The feature blocks of the two identifier options, in order.
    static std::vector<std::string> IdentifierBlocksIn(const Job& job) {
        // The space ending each prefix keeps out longer keywords that merely begin the same way.
        std::vector<std::string> found;
        for (const auto& block : job.blocks)
            if (block.site == kPSSiteFeatureCode &&
                (block.bytes.starts_with("%%BeginFeature: *KZMervaneJobId ") ||
                 block.bytes.starts_with("%%BeginFeature: *KZMVNewJobID ")))
                found.push_back(block.bytes);
        return found;
    }

    // Comparing with this whole list also fails on a repeated, missing or swapped block.
    static std::vector<std::string> IdentifierBlocks(const std::string& identifier) {
        return {IdentifierBlock("*KZMervaneJobId", identifier),
                IdentifierBlock("*KZMVNewJobID", identifier)};
    }

    // Must stay ahead of mHome, whose initializer reads its path.
    TemporaryFolder mFolder{"workflow-job"};
    std::string mHome = mFolder.Path();
    std::vector<std::string> mMade;
    WorkflowStandIn mStandIn;
};

TEST_F(WorkflowJobTest, WorkflowPrinterJobCarriesTheServersNewJobIdentifier) {
    mStandIn.AnswerJobId("4711");
    mStandIn.ExpectPassword(kPassword);
    const Job job = Make("workflow-printer.ppd");
    ASSERT_EQ(job.status, 0) << job.out;

    EXPECT_EQ(IdentifierBlocksIn(job), IdentifierBlocks("4711"));
    EXPECT_EQ(mStandIn.CallNames(),
              (Names{"load", "MVOpenSession", "MVCreateNewJobEx", "MVCloseSession", "unload"}));
    // Indexes follow the names above: 0 is the load, 1 MVOpenSession, 2 MVCreateNewJobEx.
    const auto calls = mStandIn.Calls();
    EXPECT_EQ(calls[1]["server"], "192.0.2.40");
    EXPECT_EQ(calls[1]["user"], "ann");
    EXPECT_EQ(calls[1]["password"], "matched");
    EXPECT_EQ(calls[2]["folder"], "Brochures");
    EXPECT_EQ(calls[2]["jobName"], "Spring brochure");
    EXPECT_EQ(calls[2]["descriptionFile"], "/tmp/Brochure Flow.xml");

    // The password went to the library only.
    EXPECT_EQ(job.out.find(kPassword), std::string::npos);
    EXPECT_EQ(job.err.find(kPassword), std::string::npos);
    EXPECT_EQ(mStandIn.RecordText().find(kPassword), std::string::npos);
    for (const auto& block : job.blocks)
        EXPECT_EQ(block.bytes.find(kPassword), std::string::npos) << block.bytes;
    const std::string ticketText = FileBytes(TicketFile());
    // Without this, an empty ticket would pass the search below.
    EXPECT_FALSE(ticketText.empty());
    EXPECT_EQ(ticketText.find(kPassword), std::string::npos);
}

TEST_F(WorkflowJobTest, PrinterWithoutHaldenNeverLoadsTheLibrary) {
    const Job job = Make("workflow-inputs-without-halden.ppd");
    ASSERT_EQ(job.status, 0) << job.out;

    EXPECT_EQ(IdentifierBlocksIn(job), IdentifierBlocks("0"));
    // Loading alone leaves a "load" entry, so no record means the library was not loaded.
    EXPECT_FALSE(mStandIn.RecordExists());
}

TEST_F(WorkflowJobTest, JobWithoutASessionOrALibraryIsWrittenAsBefore) {
    {
        SCOPED_TRACE("session refused");
        mStandIn.Fail("open");
        const Job job = Make("workflow-printer.ppd");
        ASSERT_EQ(job.status, 0) << job.out;
        EXPECT_EQ(IdentifierBlocksIn(job), IdentifierBlocks("0"));
        // A refused session is neither used nor closed, but the library is still unloaded.
        EXPECT_EQ(mStandIn.CallNames(), (Names{"load", "MVOpenSession", "unload"}));
    }
    {
        SCOPED_TRACE("no library at the configured path");
        WorkflowStandIn standIn;
        UseLibrary(mHome + "/no-such-library.so");
        const Job job = Make("workflow-printer.ppd");
        ASSERT_EQ(job.status, 0) << job.out;
        EXPECT_EQ(IdentifierBlocksIn(job), IdentifierBlocks("0"));
        EXPECT_FALSE(standIn.RecordExists());
    }
}

} // namespace
