// pdehost with the job-properties stand-in (peers/jobprops) configured: a script
// clicks Job Properties, the stand-in answers with a changed value after 100 ms,
// and the dialog's model has it. The stand-in's record shows the whole exchange,
// from its start to "jpUnload" at the dialog's end.

#include "PdehostCommand.h"
#include "PrintedJobChecks.h"
#include "SystemVSegments.h"
#include "TemporaryFolder.h"
#include "ToolRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/types.h>
#include <utility>

namespace {

// The stand-in's record; a line it had not finished when killed is left out.
std::vector<nlohmann::json> RecordedEvents(const std::string& path) {
    std::vector<nlohmann::json> events;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (auto event = nlohmann::json::parse(line, nullptr, false); !event.is_discarded())
            events.push_back(std::move(event));
    return events;
}

// Kills pid if it is still a stand-in: pdehost has ended, so a stand-in that
// went is reaped already and its number may be another program's by now.
void KillIfStandIn(pid_t pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (std::getline(comm, name) && name == "jobprops")
        ::kill(pid, SIGKILL);
}

TEST(PdehostJobPropertiesTest, JobPropertiesOpensTheStandInAndTheDialogTakesItsAnswer) {
    TemporaryFolder home("kzo-pdehost-jobprops");
    const std::string script = home.Write("script.txt", "click cUpd:5100\n"
                                                        "wait 800\n"
                                                        "get *KZDuplex\n"
                                                        "cancel\n");
    const std::string record = home.File("record.jsonl");
    const std::string binary = KZO_BINARY_DIR;
    const ToolRun ran = RunCapturing(
        PdehostCommand(home.Path(), {{"XDG_RUNTIME_DIR", home.Path()},
                                     {"LC_ALL", "C.UTF-8"},
                                     {"KZO_JOBPROPS_RECORD", record},
                                     {"KZO_JOBPROPS_SCRIPT",
                                      "set KZDuplex=DuplexTumble\ndelay 100\nstatus 0\n"}}) +
        " --ppd " + ShellQuoted(printed_job::kSamplePPD) + " --job-properties " +
        ShellQuoted(binary + "/peers/jobprops") + " --script " + ShellQuoted(script));
    const std::vector<nlohmann::json> events = RecordedEvents(record);
    std::vector<pid_t> standIns;
    for (const auto& event : events)
        if (event.at("event") == "start")
            standIns.push_back(event.at("pid").get<pid_t>());
    for (pid_t pid : standIns)
        KillIfStandIn(pid); // whatever happened, nothing stays behind

    EXPECT_EQ(ran.err.find("ERROR: AddressSanitizer"), std::string::npos) << ran.err;
    ASSERT_EQ(ran.status, 0) << ran.out << ran.err;
    const nlohmann::json report = nlohmann::json::parse(ran.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << ran.out;
    EXPECT_EQ(report["values"]["*KZDuplex"], "DuplexTumble");
    EXPECT_EQ(report["script"][0]["status"], 0);

    // The dialog's panel; Cancel's re-initialising sync makes another panel,
    // with an application of its own, which the session's end unloads too.
    std::vector<std::string> names;
    for (const auto& event : events)
        names.push_back(event.at("event"));
    ASSERT_GE(names.size(), 5u) << ran.err;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"start", "port", "open", "answer", "unload"}));
    EXPECT_EQ(std::count(names.begin(), names.end(), "unload"),
              static_cast<std::ptrdiff_t>(standIns.size()))
        << "every application is told to unload";
    EXPECT_EQ(std::count(names.begin(), names.end(), "open"), 1);
    EXPECT_TRUE(SegmentsMadeBy(standIns).empty());
}

} // namespace
