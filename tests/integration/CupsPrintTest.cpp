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

const std::string kQueue = "KZOCS900";
const std::string kSamplePPD = std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";
const std::string kSampleDocument =
    std::string(KZO_SOURCE_DIR) + "/samples/documents/three-pages.ps";
// What the job note and the password hold; neither may reach the printer as text.
const std::string kNote = "Meet at noon";
const std::string kPassword = "S3cretPw";
// A pure red watermark in 96-point Helvetica at the page centre, first page only.
const std::string kFirstPageWatermark = "0,0,255,0,0,0,1,0,0,0,0,96,Helvetica,DRAFT";

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Each keyword of the job's %%BeginFeature lines with the number of its blocks.
std::map<std::string, int> featureBlocks(const std::string& job) {
    static const std::regex kBegin("(^|\n)%%BeginFeature: *(\\S+)");
    std::map<std::string, int> blocks;
    for (std::sregex_iterator it(job.begin(), job.end(), kBegin), end; it != end; ++it)
        ++blocks[(*it)[2]];
    return blocks;
}

long pixels(const Image& page, bool (*wanted)(const uint8_t*)) {
    long count = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            count += wanted(page.At(x, y)) ? 1 : 0;
    return count;
}
bool red(const uint8_t* p) {
    return p[0] > 200 && p[1] < 80 && p[2] < 80;
}
bool dark(const uint8_t* p) {
    return p[0] < 80 && p[1] < 80 && p[2] < 80;
}

// HOME for the commit: the printer's address list with the watermark in its
// blob 1, written through the address list itself, with HOME set while it runs.
void storeWatermark(const std::string& home, const std::string& printer) {
    const char* saved = std::getenv("HOME");
    const std::string savedHome = saved ? saved : "";
    ::setenv("HOME", home.c_str(), 1);
    {
        KZOCalvexPrinterPList addressList;
        const auto name = platform::String::fromUtf8(printer);
        ASSERT_TRUE(addressList.Add(name, platform::String::fromUtf8("10.0.0.7"), false));
        std::vector<char> item(KZOCalvexPrinterPList::kBlobItemStride, '\0');
        kFirstPageWatermark.copy(item.data(), item.size() - 1);
        ASSERT_TRUE(
            addressList.AddDataBlob(name, 1, KZOWatermarkList::kPreferencesBlob, item.data()));
        ASSERT_TRUE(addressList.Save());
    }
    if (saved)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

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

    // Our blocks and comments are there, the protected note among the header
    // comments, and neither the note nor the password is there as text.
    const std::size_t endComments = printed.find("%%EndComments");
    ASSERT_NE(endComments, std::string::npos);
    const std::string header = printed.substr(0, endComments);
    EXPECT_NE(header.find("%%Orientation: Portrait\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(header, std::regex("\n%%KZOCustom1: [0-9A-F]{32}\n"))) << header;
    EXPECT_EQ(printed.find(kNote), std::string::npos);
    EXPECT_EQ(printed.find(kPassword), std::string::npos);
    const std::size_t beginSetup = printed.find("%%BeginSetup");
    ASSERT_NE(beginSetup, std::string::npos);
    const std::string setup =
        printed.substr(beginSetup, printed.find("%%EndSetup", beginSetup) - beginSetup);
    for (const char* block :
         {"%%BeginFeature: *KZDuplex DuplexTumble\n", "%%BeginFeature: *InputSlot Tray2\n",
          "%%KZO Begin Watermark resource\n"})
        EXPECT_EQ(occurrences(setup, block), 1u) << block;

    // The page size's code once, the document's own duplex block gone, no block twice.
    EXPECT_EQ(occurrences(printed, "/PageSize["), 1u);
    EXPECT_EQ(printed.find("*KZDuplex None"), std::string::npos);
    const std::map<std::string, int> blocks = featureBlocks(printed);
    EXPECT_GT(blocks.size(), 10u);
    for (const auto& [keyword, count] : blocks)
        EXPECT_EQ(count, 1) << keyword;

    // Printed: three pages, the watermark on the first only.
    const std::vector<Image> pages = renderWithGhostscript(printed, {"-r36"});
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].width, 298) << "A4 at 36 dots per inch";
    EXPECT_GT(pixels(pages[0], red), 500);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_GT(pixels(pages[i], dark), 500) << "the document's own marks";
        if (i > 0) {
            EXPECT_EQ(pixels(pages[i], red), 0);
        }
    }
}

} // namespace
