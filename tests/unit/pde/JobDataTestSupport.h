#pragma once

// Shared by the job data's tests: a print session for the printer "Sample" with a
// print-settings ticket, a home folder of the test's own (the printer address
// list lives there), and the commit of a job read back from the PostScript data
// file it writes.

#include "pde/KZOJobTicket.h"
#include "pde/PDEBundle.h"
#include "pde/PDECommit.h"
#include "pde/PDEData.h"
#include "pde/PDEIdentity.h"
#include "pde/PostScriptDataFile.h"

#include "PPDX/KZOPPD.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "platform/printing/PrintSession.h"

#include "Fixtures.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

inline bool operator==(const PostScriptDataBlock& a, const PostScriptDataBlock& b) {
    return a.site == b.site && a.bytes == b.bytes;
}

inline void PrintTo(const PostScriptDataBlock& block, std::ostream* out) {
    *out << "{" << block.site << ", \"" << ::testing::PrintToString(block.bytes) << "\"}";
}

class JobDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Models made in code have no hierarchy, so their controls are shown only
        // with the orphans; tests of parsed PPDs use the session's options
        // (SessionJobDataTest).
        mWalk.emplace(mWalkOptions);
        PDEBundle::InitBundle(nullptr);

        mSession = platform::PrintSession::create();
        mSession->setCurrentPrinter(
            platform::Printer::create(platform::String::fromUtf8("Sample"), nullptr, nullptr));
        mSession->setTicket(kPMPrintSettingsTicket, mSettings);
    }

    void TearDown() override {
        for (const auto& path : mMade)
            std::filesystem::remove(path);
        mWalk.reset();
        PDEBundle::InitBundle(nullptr);
    }

    static std::unique_ptr<KZOPPD> Parse(const std::string& fixture) {
        return std::make_unique<KZOPPD>(FixturePath(fixture), kParseEverything);
    }

    // Puts the printer "Sample" into the user's address list with two-way
    // communication on or off.
    void SetTwoWay(bool enabled) {
        KZOCalvexPrinterPList list;
        ASSERT_TRUE(list.Add(platform::String::fromUtf8("Sample"),
                             platform::String::fromUtf8("192.0.2.7"), enabled));
        ASSERT_TRUE(list.Save());
    }

    // Commits the job of data as the dialog does and reads the blocks back from
    // the file whose path the print settings now hold.
    std::vector<PostScriptDataBlock> CommitAndRead(PDEData& data) {
        std::vector<PostScriptDataBlock> blocks;
        PrintSettingsTicket printSettings(mSession.get());
        KZOJobTicket jobTicket(&printSettings, CreatePostscriptDataFileKey());
        EXPECT_EQ(CommitJob(data, jobTicket, mClient).status, 0);
        if (!jobTicket.GetDataFilePath().empty())
            mMade.push_back(jobTicket.GetDataFilePath());

        platform::StringRef path;
        if (printSettings.Get(kPDEPostscriptDataFileKey, path) != 0 || !path)
            return blocks;
        std::string error;
        EXPECT_TRUE(ReadPostScriptDataFile(path->utf8(), blocks, error)) << error;
        return blocks;
    }

    // The blocks at one site, in order.
    static std::vector<std::string> At(const std::vector<PostScriptDataBlock>& blocks,
                                       PostScriptInjectionSite site) {
        std::vector<std::string> found;
        for (const auto& block : blocks)
            if (block.site == site)
                found.push_back(block.bytes);
        return found;
    }

    void Set(KZOPPD& model, const char* keyword, const char* value) {
        PPDXControl* control = nullptr;
        {
            const ScopedDisplayOptions everything(kDisplayEverything);
            control = model.GetControls()->Lookup(keyword);
        }
        ASSERT_NE(control, nullptr) << keyword;
        const platform::StringRef text = platform::String::fromUtf8(value);
        control->SetCurrentControlWithCFString(text.get());
    }

    static std::string Feature(const std::string& keyword, const std::string& option,
                               const std::string& code) {
        return "%%BeginFeature: " + keyword + " " + option + "\n" + code + "%%EndFeature\n";
    }

    _DISPLAY_OPTIONS_ mWalkOptions = kDisplayIncludeOrphans;
    // The display options the test's walks run under, from SetUp to TearDown.
    std::optional<ScopedDisplayOptions> mWalk;
    TemporaryFolder mHomeFolder{"jobdata-home"};
    std::string mHome = mHomeFolder.Path();
    ScopedEnvironment mHomeVariable{"HOME", mHomeFolder.Path()};
    platform::PrintSessionRef mSession;
    platform::TicketRef mSettings =
        platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    platform::StringRef mClient =
        CreateClientIdentifier(platform::String::fromUtf8("KZO Test").get());
    std::vector<std::string> mMade;
};

// The job data of parsed PPDs, walked under the display options the session
// parses and commits with.
class SessionJobDataTest : public JobDataTest {
protected:
    void SetUp() override {
        mWalkOptions = kDisplayDefault;
        JobDataTest::SetUp();
    }
};
