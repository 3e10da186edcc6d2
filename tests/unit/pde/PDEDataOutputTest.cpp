/*
 * Commits whole jobs and compares the resulting PostScript blocks, ticket entries and side files
 * with exact expectations. A typical test parses a fixture PPD, sets options, builds PDEData from
 * session and model, and reads the committed file back as blocks, each with an injection site and
 * its bytes. The order of blocks matters: suppressed options first, then option code, then the
 * blocks that later steps add, with print size at the end. Two-way communication changes several
 * of them and has to be set before PDEData is built. The last tests make a commit fail at
 * different steps and check what the ticket holds afterwards.
 */
#include "JobDataTestSupport.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/HostStatus.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Blocks = std::vector<PostScriptDataBlock>;

// Holds a blank line where option code would stand, since the page size already says everything.
const std::string kSameAsPageSize = "%%BeginFeature: *KZPrintSize SameAsPageSize\n\n%%EndFeature\n";

// Expected block for a profile chosen by name. Its PostScript calls XJXsetDynamicOption only where
// the printer defines that operator; the pop discards the dictionary that a successful where
// leaves on the stack. For *KZSimulation and Press Sim, both strings appear in the header line and
// again as the operands.
std::string DynamicProfile(const std::string& keyword, const std::string& name) {
    return "%%BeginFeature: " + keyword + " " + name +
           "\n /XJXsetDynamicOption where\n        { pop (" + keyword + ") (" + name +
           ") XJXsetDynamicOption } if\n%%EndFeature\n";
}

// A pair is carried by the header line alone, with no PostScript between it and the end line.
std::string PairBlock(const std::string& key, const std::string& value) {
    return "%%BeginFeature: " + key + " " + value + "\n%%EndFeature\n";
}

TEST_F(SessionJobDataTest, PlainModelGivesTheSuppressionListThenOneBlockPerOption) {
    auto model = Parse("job-data-plain-options.ppd");
    Set(*model, "*KZDuplex", "DuplexTumble");
    PDEData data(mSession.get(), model.get(), nullptr);
    ASSERT_TRUE(data.mValid);

    // *PageSize gets a code block but is not in the suppression list. *KZMirror was never set, so
    // its PPD default is written like any chosen value.
    const Blocks expected = {
        {kPSSiteSuppressedOptions, "*KZDuplex"},
        {kPSSiteSuppressedOptions, "*KZMirror"},
        {kPSSiteFeatureCode, Feature("*PageSize", "A4", "a4\n")},
        {kPSSiteFeatureCode, Feature("*KZDuplex", "DuplexTumble", "true setduplex\n")},
        {kPSSiteFeatureCode, Feature("*KZMirror", "False", "false setmirror\n")},
    };
    EXPECT_EQ(CommitAndRead(data), expected);
}

TEST_F(SessionJobDataTest, CommitSavesTheOptionValuesAndRecordsTheDataFileUnderTheClient) {
    auto model = Parse("job-data-plain-options.ppd");
    Set(*model, "*KZDuplex", "DuplexTumble");
    PDEData data(mSession.get(), model.get(), nullptr);
    ASSERT_FALSE(CommitAndRead(data).empty());

    platform::DictionaryRef values;
    // The option values are stored as one dictionary, under an item whose key is the client's own
    // name.
    ASSERT_EQ(mSettings->getDictionary(mClient->utf8(), values), 0);
    const auto duplex = platform::as<platform::String>(values->get("*KZDuplex"));
    ASSERT_TRUE(duplex);
    EXPECT_EQ(duplex->utf8(), "DuplexTumble");
    const platform::Ticket::Item* item = nullptr;
    ASSERT_EQ(mSettings->getItem(kPDEPostscriptDataFileKey, &item), 0);
    EXPECT_EQ(item->client, mClient->utf8());
}

TEST_F(SessionJobDataTest, OptionsWrittenByLaterStepsAreLeftOutOfTheOptionCode) {
    auto model = Parse("job-data-left-out-options.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);

    // *KZOrientation, *Collate and *KZSimulationBidi are suppressed without getting any code,
    // while *KZPrintSize is skipped in the walk and comes last from its own step.
    const Blocks expected = {
        {kPSSiteSuppressedOptions, "*KZDuplex"},
        {kPSSiteSuppressedOptions, "*KZOrientation"},
        {kPSSiteSuppressedOptions, "*Collate"},
        {kPSSiteSuppressedOptions, "*KZPrintSize"},
        {kPSSiteSuppressedOptions, "*KZOutProfile"},
        {kPSSiteSuppressedOptions, "*KZSimulationBidi"},
        // The walk: the orientation switch is not for this panel, the others
        // come from their own steps or never.
        {kPSSiteFeatureCode, Feature("*KZDuplex", "None", "false setduplex\n")},
        {kPSSiteFeatureCode, Feature("*PageSize", "A4", "a4\n")},
        // Two-way off: the profile's own code; the simulation has only its twin.
        {kPSSiteFeatureCode, Feature("*KZOutProfile", "Auto", "KZOutProfile auto\n")},
        {kPSSiteFeatureCode, kSameAsPageSize},
    };
    EXPECT_EQ(CommitAndRead(data), expected);
}

TEST_F(SessionJobDataTest, OrientationNotForThePanelIsWrittenWhenItIsTheFirstOption) {
    // In the test above the same switch is not the first option and gets no block. Here it comes
    // first and is written, so its position decides.
    auto model = Parse("orientation-not-for-panel-first.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);

    // The job data turns the switch off whatever the PPD's default.
    const Blocks expected = {
        {kPSSiteSuppressedOptions, "*KZOrientation"},
        {kPSSiteSuppressedOptions, "*KZDuplex"},
        {kPSSiteFeatureCode, Feature("*KZOrientation", "False", "false setrotate\n")},
        {kPSSiteFeatureCode, Feature("*KZDuplex", "None", "false setduplex\n")},
    };
    EXPECT_EQ(CommitAndRead(data), expected);
}

TEST_F(SessionJobDataTest, ColourProfilesFollowTheTwoWaySwitch) {
    struct Case {
        bool twoWay;
        std::vector<std::string> profiles;
    };
    const std::vector<Case> cases = {
        {false,
         {Feature("*KZOutProfile", "Auto", "KZOutProfile auto\n"),
          Feature("*KZSimulation", "Auto", "KZSimulation auto\n"),
          Feature("*KZRGBOverride", "Auto", "KZRGBOverride auto\n")}},
        // On: each twin's display name is the profile the printer uses, the hex
        // byte-order mark becoming its three bytes; a profile without a twin
        // keeps its own code.
        {true,
         {DynamicProfile("*KZOutProfile", "\xEF\xBB\xBFSRGB Proof"),
          DynamicProfile("*KZSimulation", "Press Sim"),
          Feature("*KZRGBOverride", "Auto", "KZRGBOverride auto\n")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoWay ? "two-way on" : "two-way off");
        // Must come before PDEData is built, which takes its copy of the stored printer settings
        // at construction.
        SetTwoWay(c.twoWay);
        auto model = Parse("color-profiles-with-bidi-twins.ppd");
        PDEData data(mSession.get(), model.get(), nullptr);
        ASSERT_EQ(data.GetIPAddressEnabled(), c.twoWay);

        // The page size block does not depend on the switch, so it heads the expected list in both
        // cases.
        std::vector<std::string> expected = {Feature("*PageSize", "A4", "a4\n")};
        expected.insert(expected.end(), c.profiles.begin(), c.profiles.end());
        EXPECT_EQ(At(CommitAndRead(data), kPSSiteFeatureCode), expected);
    }
}

TEST_F(SessionJobDataTest, PrintSizeEqualToPageSizeIsWrittenAsSameAsPageSize) {
    struct Case {
        const char* printSize;
        bool paperNotInPPD;
        std::string block;
    };
    // The page size stays A4 throughout. An A4 print size collapses to SameAsPageSize, except when
    // the paper is flagged as not in the PPD; then its own code is written, as for a size that
    // differs.
    const std::vector<Case> cases = {
        {"A4", false, kSameAsPageSize},
        {"A4", true, Feature("*KZPrintSize", "A4", "a4 printsize\n")},
        {"Letter", false, Feature("*KZPrintSize", "Letter", "letter printsize\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printSize) + (c.paperNotInPPD ? ", paper not in PPD" : ""));
        auto model = Parse("print-size-and-page-size.ppd");
        Set(*model, "*KZPrintSize", c.printSize);
        PDEData data(mSession.get(), model.get(), nullptr);
        // Set directly on the object after construction, since the commit reads it only when it
        // writes the print size.
        data.mPaperNotInPPD = c.paperNotInPPD;

        const std::vector<std::string> expected = {Feature("*PageSize", "A4", "a4\n"), c.block};
        EXPECT_EQ(At(CommitAndRead(data), kPSSiteFeatureCode), expected);
    }
}

// Expected block for the scale. Where userdict knows XJXKZOsetpageproperties the factor goes in as
// a dictionary entry; otherwise DIZSetKZScale is called directly if it is defined. That is why the
// factor appears twice. It is passed as text to fix its two decimals: 85 percent is 0.85, and 100
// percent is 1.00 and not 1.
std::string ScaleBlock(int percent, const std::string& factor) {
    return "%%BeginFeature: *KZScale " + std::to_string(percent) +
           "\n userdict /XJXKZOsetpageproperties known {  << /DIZSetKZScale [ " + factor +
           " ] >> XJXKZOsetpageproperties } { /DIZSetKZScale where { pop " + factor +
           " DIZSetKZScale } if } ifelse \n%%EndFeature\n";
}

TEST_F(SessionJobDataTest, ScaleIsWrittenAsPercentAndTwiceAsFactor) {
    auto model = Parse("scale-and-custom-print-size.ppd");
    Set(*model, "*KZScale", "85");
    PDEData data(mSession.get(), model.get(), nullptr);

    // Scale comes between the page size and the print size. The print size was left at its
    // default, which equals the page size and so gives the short block.
    const std::vector<std::string> expected = {
        Feature("*PageSize", "A4", "a4\n"),
        ScaleBlock(85, "0.85"),
        kSameAsPageSize,
    };
    EXPECT_EQ(At(CommitAndRead(data), kPSSiteFeatureCode), expected);
}

TEST_F(SessionJobDataTest, CustomPrintSizeWritesItsSizeBlockAndThePrintSizeCode) {
    auto model = Parse("scale-and-custom-print-size.ppd");
    Set(*model, "*KZPrintSize", "CustomPrintSize");
    Set(*model, "*CustomPrintSize", "595.5 842.25");
    PDEData data(mSession.get(), model.get(), nullptr);

    // Two blocks describe a custom size: one with the measurements, written with two decimals so
    // that 595.5 becomes 595.50, and then the option's own code. The measurements have to come
    // first. Scale was not set and appears with its default of 100 percent.
    const std::vector<std::string> expected = {
        Feature("*PageSize", "A4", "a4\n"),
        ScaleBlock(100, "1.00"),
        "%%BeginFeature: *CustomPrintSize 595.50 842.25\n   userdict /XJXKZOsetpageproperties "
        "known\n   {<< /XJXsetPrintSize [ 595.50 842.25 0 0 1 ] >> XJXKZOsetpageproperties} "
        "if\n%%EndFeature\n",
        Feature("*KZPrintSize", "CustomPrintSize", "custom printsize\n"),
    };
    EXPECT_EQ(At(CommitAndRead(data), kPSSiteFeatureCode), expected);
}

TEST_F(SessionJobDataTest, PaperCatalogPairsAreWrittenOnlyWhenSetAndTwoWayIsOn) {
    struct Case {
        const char* name;
        bool twoWay;
        const wchar_t* value; // of pair 0, "*KZPCMID"
        const char* printSize;
        std::vector<std::string> pairBlocks;
    };
    // The value -1 counts as unset, and with no pair set the *KZPCPPDSize block is left out too.
    // Once a pair is set, that block follows with the print size, where CustomPrintSize is written
    // as CustomPageSize0. With two-way off nothing is written, even for a pair that has a value.
    const std::vector<Case> cases = {
        {"all unset", true, L"-1", "A4", {}},
        {"one set",
         true,
         L"12",
         "A4",
         {PairBlock("*KZPCMID", "12"), PairBlock("*KZPCPPDSize", "A4")}},
        {"custom print size",
         true,
         L"12",
         "CustomPrintSize",
         {PairBlock("*KZPCMID", "12"), PairBlock("*KZPCPPDSize", "CustomPageSize0")}},
        {"two-way off", false, L"12", "A4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetTwoWay(c.twoWay);
        auto model = Parse("print-size-and-page-size.ppd");
        Set(*model, "*KZPrintSize", c.printSize);
        PDEData data(mSession.get(), model.get(), nullptr);
        data.SetPCPair(0, L"*KZPCMID", c.value);

        const Blocks blocks = CommitAndRead(data);
        std::vector<std::string> expected = {Feature("*PageSize", "A4", "a4\n")};
        expected.insert(expected.end(), c.pairBlocks.begin(), c.pairBlocks.end());
        const std::vector<std::string> written = At(blocks, kPSSiteFeatureCode);
        // The print-size block closes the list.
        ASSERT_FALSE(written.empty());
        // Leaves out the final block, which varies with the print size and is covered by other
        // tests. The check above keeps end() - 1 valid.
        EXPECT_EQ(std::vector<std::string>(written.begin(), written.end() - 1), expected);
    }
}

TEST_F(SessionJobDataTest, JapaneseServerGetsPaperCatalogNamesInShiftJis) {
    // The server language comes from the default bundle, so this bundle has to be installed before
    // the language is asked for and before the commit.
    PDEBundle::InitBundle(platform::Bundle::open(FixturePath("bundle-server-language-ja")));
    ASSERT_EQ(PDEData::GetServerLanguage(), "ja");
    SetTwoWay(true);
    auto model = Parse("print-size-and-page-size.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    data.SetPCPair(1, L"*KZPCName", L"\u666E\u901A\u7D19"); // plain paper

    const std::vector<std::string> written = At(CommitAndRead(data), kPSSiteFeatureCode);
    // Makes sure that indexes 1 and 2 exist, since index 0 is the page size block.
    ASSERT_GE(written.size(), 3u);
    // The three characters become two Shift-JIS bytes each: 95 81, 92 CA and 8E 86. The size pair
    // after it is plain ASCII and looks the same in either encoding.
    EXPECT_EQ(written[1], "%%BeginFeature: *KZPCName \x95\x81\x92\xCA\x8E\x86\n%%EndFeature\n");
    EXPECT_EQ(written[2], PairBlock("*KZPCPPDSize", "A4"));
}

TEST_F(SessionJobDataTest, MMPairsFollowTheOptionCodeAndOverlongOnesAreLeftOut) {
    auto model = Parse("orientation-not-for-panel-first.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    data.AddMMPair(L"*KZMMTray", L"3");
    // A block of more than 255 characters would be cut before its end line.
    data.AddMMPair(L"*KZMMLong", std::wstring(250, L'x'));
    // The header of the pair before this one takes 26 characters up to its value, so with 250 more
    // it reaches 276. This pair shows that skipping an overlong one does not stop those after it.
    data.AddMMPair(L"*KZMMPaper", L"Plain");

    const std::vector<std::string> expected = {
        Feature("*KZOrientation", "False", "false setrotate\n"),
        Feature("*KZDuplex", "None", "false setduplex\n"),
        PairBlock("*KZMMTray", "3"),
        PairBlock("*KZMMPaper", "Plain"),
    };
    EXPECT_EQ(At(CommitAndRead(data), kPSSiteFeatureCode), expected);
}

// Jobs whose destination option decides whether a mailbox path is recorded and a file made at that
// path. The paths lie in the test's own home directory.
class MailboxTest : public SessionJobDataTest {
protected:
    // The model of a job that goes to path (destination value as given).
    std::unique_ptr<KZOPPD> MailboxModel(const char* destination, const std::string& path) {
        auto model = Parse("mailbox-destination-file.ppd");
        Set(*model, "*KZDestination", destination);
        Set(*model, "*KZMailboxName", path.c_str());
        return model;
    }
};

TEST_F(MailboxTest, FileDestinationRecordsThePathAndLeavesAnEmptyFileThere) {
    const std::string path = mHome + "/job.out";
    auto model = MailboxModel("FILE", path);
    PDEData data(mSession.get(), model.get(), nullptr);

    EXPECT_EQ(At(CommitAndRead(data), kPSSiteMailbox), std::vector<std::string>{path});
    struct stat info {};
    // Uses lstat so that a symbolic link at the path would be reported as a link and not as the
    // file it points to.
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    // The mask removes the file type bits and keeps the permission bits along with setuid, setgid
    // and sticky, so none of those may be set either.
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(MailboxTest, PrinterDestinationMakesNoMailbox) {
    const std::string path = mHome + "/job.out";
    auto model = MailboxModel("Printer", path);
    PDEData data(mSession.get(), model.get(), nullptr);

    EXPECT_TRUE(At(CommitAndRead(data), kPSSiteMailbox).empty());
    // The path was set in the model all the same, so it is the destination value that keeps the
    // file from being made.
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST_F(MailboxTest, MailboxPathThatIsALinkIsNotFollowed) {
    const std::string target = mHome + "/elsewhere";
    const std::string path = mHome + "/job.out";
    // The target does not exist. Opening the link for creation and following it would create the
    // target, so its absence after the commit shows that the link was not followed. The path
    // itself is still recorded in the job data.
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    auto model = MailboxModel("FILE", path);
    PDEData data(mSession.get(), model.get(), nullptr);

    EXPECT_EQ(At(CommitAndRead(data), kPSSiteMailbox), std::vector<std::string>{path});
    EXPECT_NE(::access(target.c_str(), F_OK), 0);
}

TEST_F(MailboxTest, ExistingFileAtTheMailboxPathKeepsItsContent) {
    const std::string path = mHome + "/job.out";
    { std::ofstream(path) << "earlier job"; }
    // The stream above is closed by its own block, so the text is on disk before the commit looks
    // at the path.
    auto model = MailboxModel("FILE", path);
    PDEData data(mSession.get(), model.get(), nullptr);
    CommitAndRead(data);

    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier job");
}

// Files larger than one byte cannot be written while it lives, as on a full disk.
class FullDisk {
public:
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error that the code under test can report.
    FullDisk() : mSignal(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &mSaved);
        rlimit tiny = mSaved;
        // Lowers only the soft limit. The hard limit stays as it was, so the destructor can raise
        // the soft one again without special rights.
        tiny.rlim_cur = 1;
        ::setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &mSaved);
        // Comes after the limit is lifted, so no write can meet the small limit while the signal
        // has its default effect.
        std::signal(SIGXFSZ, mSignal);
    }
    // A copy would lift the limit when it is destroyed, while the original still relies on it.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit mSaved{};
    void (*mSignal)(int);
};

// When the data file cannot be written, the ticket keeps what it held before the
// commit: otherwise the printer side would print the old data file for the new
// choices. The status is the host's code for the failure, not an errno value.
TEST_F(SessionJobDataTest, FailedDataFileLeavesTheTicketAsItWas) {
    auto model = Parse("job-data-plain-options.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    // This first commit must succeed, so that the ticket already names a data file and holds
    // option values that a failing commit could wrongly replace.
    ASSERT_FALSE(CommitAndRead(data).empty());
    const platform::DictionaryRef before = mSettings->toPropertyList();

    // Changes an option so that the second commit has different values to save; with equal values
    // the comparison at the end would miss an early save.
    Set(*model, "*KZDuplex", "DuplexTumble");
    PrintSettingsTicket printSettings(mSession.get());
    KZOJobTicket jobTicket(&printSettings, CreatePostscriptDataFileKey());
    CommitResult result;
    {
        // The limit applies to the whole process, including any test output that goes to a file,
        // so it is confined to the commit.
        const FullDisk full;
        result = CommitJob(data, jobTicket, mClient);
    }
    if (!jobTicket.GetDataFilePath().empty())
        mMade.push_back(jobTicket.GetDataFilePath());
    EXPECT_EQ(result.status, platform::kDiskFull);
    EXPECT_EQ(result.failedStep, CommitStep::kDataFile);
    // Compares the entire ticket, which covers the option values as well as the data file entry.
    EXPECT_TRUE(mSettings->toPropertyList()->equals(*before));
}

TEST_F(SessionJobDataTest, InvalidJobTicketAddsNothingAndWritesNoFile) {
    auto model = Parse("job-data-plain-options.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    // Without a print settings ticket behind it the job ticket is invalid. The commit then stops
    // at the PostScript step, before any block is added, which is why the count stays 0.
    KZOJobTicket jobTicket(nullptr, CreatePostscriptDataFileKey());
    ASSERT_FALSE(jobTicket.IsValid());

    const CommitResult result = CommitJob(data, jobTicket, mClient);
    EXPECT_EQ(result.status, platform::kBadParameter);
    EXPECT_EQ(result.failedStep, CommitStep::kPostScriptOutput);
    EXPECT_EQ(jobTicket.GetCount(), 0);
    EXPECT_TRUE(jobTicket.GetDataFilePath().empty());
}

// A values item another client locked keeps the user's new choices out of the
// ticket: the commit says so, though the job's data file is written.
TEST_F(SessionJobDataTest, LockedValuesItemFailsTheCommitAtTheValues) {
    auto model = Parse("job-data-plain-options.ppd");
    PDEData data(mSession.get(), model.get(), nullptr);
    // Occupies the item under which the commit stores the option values, keyed by the client's
    // name; the last argument locks it.
    ASSERT_EQ(mSettings->setString(mClient->utf8(), mClient->utf8(),
                                   platform::String::fromUtf8("held"), true),
              0);
    PrintSettingsTicket printSettings(mSession.get());
    KZOJobTicket jobTicket(&printSettings, CreatePostscriptDataFileKey());

    const CommitResult result = CommitJob(data, jobTicket, mClient);
    // This commit does not go through CommitAndRead, so its file has to be listed here for
    // removal.
    if (!jobTicket.GetDataFilePath().empty())
        mMade.push_back(jobTicket.GetDataFilePath());
    EXPECT_EQ(result.status, platform::kPrintItemLocked);
    EXPECT_EQ(result.failedStep, CommitStep::kOptionValues);
    // The values are saved after the data file is written, so a failure there still leaves a path
    // in the job ticket.
    EXPECT_FALSE(jobTicket.GetDataFilePath().empty());
}

} // namespace
