// The dialog printing through CUPS: a private server with a queue made from the
// sample PPD, pdehost taking the printer from the server (--queue), a script that
// picks two options in the panel, sets the tray, a job note and a password and
// prints, on a ticket and address list that select a first-page watermark. The
// file the queue's device gets is checked and rendered.

#include "host/cups/CupsConnection.h"
#include "host/cups/CupsJobSubmission.h"
#include "pde/PDEIdentity.h"

#include "MadeDataFiles.h"
#include "PdehostCommand.h"
#include "PrintedJobChecks.h"
#include "PrivateCupsd.h"
#include "ToolRun.h"

#include "platform/foundation/String.h"
#include "platform/printing/Ticket.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace {

using namespace printed_job;

TEST(PdehostCupsTest, PrintFromTheDialogReachesTheQueueWithOurBlocksAndTheWatermarkOnPageOne) {
    const std::string reason = PrivateCupsd::CannotRunReason();
    if (!reason.empty())
        GTEST_SKIP() << "no private CUPS server: " << reason;
    PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.Started()) << cupsd.Failure();
    ASSERT_EQ(cupsd.AddQueue(kQueue, kSamplePPD), "");
    ScratchDir home("kzo-pdehost-cups");
    std::vector<std::string> made;

    storeWatermark(home.Path(), kQueue);
    const std::string ticketPath = home.Path() + "/settings.plist";
    {
        // The make and model the server reports for the queue (the PPD's *NickName).
        const platform::StringRef client =
            CreateClientIdentifier(platform::String::fromUtf8("KZO ColorServer 900 v2.1").get());
        auto ticket = platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
        ASSERT_EQ(ticket->setInt32(client->utf8(), ".SelectedWatermarkKey", 0), 0);
        ASSERT_EQ(ticket->writeToFile(ticketPath), 0);
    }
    const std::string passwordFile = home.Path() + "/password.txt";
    std::ofstream(passwordFile) << kPassword << "\n";
    const std::string scriptPath = home.Path() + "/print.txt";
    // Two choices in the panel's rows, the tray (no shortcut) on the model.
    std::ofstream(scriptPath) << "pick Cntl:2000 Short Edge\n"
                                 "pick Cntl:2001 Grouped\n"
                                 "set *InputSlot=Tray2\n"
                                 "set *Notes1="
                              << kNote
                              << "\n"
                                 "set *KZUserAuthName=ann\n"
                                 "set-from *KZUserAuthPwd="
                              << passwordFile << "\nprint\n";

    const ToolRun ran =
        RunCapturing(PdehostCommand(home.Path(), {{"CUPS_SERVER", cupsd.Socket()}}) + " --queue " +
                     kQueue + " --settings " + ShellQuoted(ticketPath) + " --document " +
                     ShellQuoted(kSampleDocument) + " --script " + ShellQuoted(scriptPath));
    RememberDataFilesIn(ran.out, made);
    const nlohmann::json report = nlohmann::json::parse(ran.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << ran.out << ran.err;
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    EXPECT_EQ(report["printer"], kQueue);
    ASSERT_TRUE(report["job"]["jobId"].is_number()) << report.dump(2);
    EXPECT_EQ(ran.out.find(kPassword), std::string::npos);
    EXPECT_EQ(ran.out.find(kNote), std::string::npos);

    std::string error;
    const std::unique_ptr<CupsConnection> connection = CupsConnection::Open(cupsd.Socket(), error);
    ASSERT_TRUE(connection) << error;
    const std::optional<CupsJobEnd> end = WaitForCupsJob(
        *connection, report["job"]["jobId"].get<int>(), std::chrono::seconds(30), error);
    ASSERT_TRUE(end) << error << "\n" << cupsd.ErrorLog();
    ASSERT_EQ(*end, CupsJobEnd::kCompleted) << cupsd.ErrorLog();

    const std::string printed = readText(cupsd.OutputOf(kQueue));
    EXPECT_EQ(occurrences(printed, "%%BeginFeature: *KZSort Group\n"), 1u);
    expectPrintedSampleJob(printed);
    for (const std::string& path : made)
        std::remove(path.c_str());
}

} // namespace
