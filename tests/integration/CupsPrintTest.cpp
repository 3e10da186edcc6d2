// A job printed end to end on the sample printer, without the dialog: a private
// CUPS server with a queue made from the sample PPD, the queue read back from the
// server, kzojob make committing options, a job note and a first-page watermark,
// kzojob place putting the data into the sample document, the job submitted raw
// through libcups, and the file the server writes checked and rendered.

#include "host/cups/CupsConnection.h"
#include "host/cups/CupsJobSubmission.h"
#include "host/cups/CupsQueueInfo.h"
#include "host/cups/CupsQueuePPD.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEIdentity.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "MadeDataFiles.h"
#include "PrintedJobChecks.h"
#include "PrivateCupsd.h"
#include "RenderedPages.h"
#include "ToolRun.h"

#include "platform/foundation/String.h"
#include "platform/printing/Ticket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace printed_job;

class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string reason = PrivateCupsd::CannotRunReason();
        if (!reason.empty())
            GTEST_SKIP() << "no private CUPS server: " << reason;
        mCupsd = std::make_unique<PrivateCupsd>();
        ASSERT_TRUE(mCupsd->Started()) << mCupsd->Failure();
        ASSERT_EQ(mCupsd->AddQueue(kQueue, kSamplePPD), "");
    }
    void TearDown() override {
        for (const std::string& path : mMade)
            fs::remove(path);
    }

    std::unique_ptr<PrivateCupsd> mCupsd;
    ScratchDir mHome{"kzo-cups-home"};
    std::vector<std::string> mMade;
};

TEST_F(CupsPrintTest, PlacedJobReachesThePrinterAsPlacedAndPrintsTheWatermarkOnPageOne) {
    std::string error;
    std::unique_ptr<CupsConnection> connection = CupsConnection::Open(mCupsd->Socket(), error);
    ASSERT_TRUE(connection) << error;

    // The printer as the dialog gets it from the server.
    const std::optional<CupsQueueInfo> queue = ReadCupsQueue(*connection, kQueue, error);
    ASSERT_TRUE(queue) << error;
    EXPECT_EQ(queue->name, kQueue);
    EXPECT_EQ(queue->makeAndModel, "KZO ColorServer 900 v2.1");
    EXPECT_EQ(queue->deviceUri, "file://" + mCupsd->OutputOf(kQueue));
    const std::unique_ptr<CupsQueuePPD> ppd = CupsQueuePPD::Fetch(*connection, kQueue, error);
    ASSERT_TRUE(ppd) << error;
    EXPECT_NE(readText(ppd->Path()).find("*ModelName: \"KZO ColorServer 900\""), std::string::npos);
    EXPECT_FALSE(ReadCupsQueue(*connection, "NoSuchQueue", error));
    EXPECT_NE(error.find("has no queue NoSuchQueue"), std::string::npos) << error;

    // The user's saved choices: the watermark in the printer's preferences and
    // the print settings that select it.
    storeWatermark(mHome.Path(), kQueue);
    const std::string ticketPath = mHome.Path() + "/settings.plist";
    {
        const platform::StringRef client =
            CreateClientIdentifier(platform::String::fromUtf8(queue->makeAndModel).get());
        auto ticket = platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
        ASSERT_EQ(ticket->setInt32(client->utf8(), ".SelectedWatermarkKey", 0), 0);
        ASSERT_EQ(ticket->writeToFile(ticketPath), 0);
    }

    // The commit, as the dialog's Print makes it.
    std::string make = "env -u KZOPDE_SETTINGS HOME=" + ShellQuoted(mHome.Path()) + " " +
                       ToolCommand("kzojob") + " make";
    for (const std::string& arg :
         {std::string("--ppd"),         ppd->Path(),
          std::string("--printer"),     kQueue,
          std::string("--make-model"),  queue->makeAndModel,
          std::string("--device-uri"),  queue->deviceUri,
          std::string("--settings"),    ticketPath,
          std::string("--orientation"), std::string("1"),
          std::string("--set"),         std::string("*KZDuplex=DuplexTumble"),
          std::string("--set"),         std::string("*InputSlot=Tray2"),
          std::string("--set"),         "*Notes1=" + kNote,
          std::string("--set"),         std::string("*KZUserAuthName=ann"),
          std::string("--set"),         "*KZUserAuthPwd=" + kPassword})
        make += " " + ShellQuoted(arg);
    const ToolRun made = RunCommand(make + " 2>/dev/null");
    RememberDataFilesIn(made.out, mMade);
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string dataFile = nlohmann::json::parse(made.out)["psDataFile"];

    // The printer side: the blocks placed into the sample document.
    const std::string jobPath = mHome.Path() + "/job.ps";
    const ToolRun placed =
        RunCommand(ToolCommand("kzojob") + " place --data " + ShellQuoted(dataFile) + " --in " +
                   ShellQuoted(kSampleDocument) + " --out " + ShellQuoted(jobPath) + " --ppd " +
                   ShellQuoted(ppd->Path()) + " --paper A4");
    ASSERT_EQ(placed.status, 0);
    const std::string job = readText(jobPath);

    // Submitted raw, it comes out of the queue's device byte for byte.
    const std::optional<int> jobId =
        SubmitRawJob(*connection, *queue, {"Three pages", {}}, job, error);
    ASSERT_TRUE(jobId) << error;
    const std::optional<CupsJobEnd> end =
        WaitForCupsJob(*connection, *jobId, std::chrono::seconds(30), error);
    ASSERT_TRUE(end) << error << "\n" << mCupsd->ErrorLog();
    ASSERT_EQ(*end, CupsJobEnd::kCompleted) << mCupsd->ErrorLog();
    const std::string printed = readText(mCupsd->OutputOf(kQueue));
    ASSERT_EQ(printed.size(), job.size());
    EXPECT_TRUE(printed == job) << "the printer gets exactly the placed job";

    // Our blocks and comments are there once each, and neither the note nor the
    // password as text; three pages print, the watermark on the first only.
    expectPrintedSampleJob(printed);
}

} // namespace
