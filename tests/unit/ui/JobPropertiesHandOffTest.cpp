#include "ui/JobPropertiesHandOff.h"

#include "Fixtures.h"
#include "JobPropertiesStandIn.h"
#include "ScopedEnvironment.h"
#include "SegmentTestSupport.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEBundle.h"
#include "pde/PDEData.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/MessagePort.h"
#include "platform/printing/PrintSession.h"

#include <fstream>
#include <optional>

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// The dialog's side as the panel will drive it, against the real stand-in
// process: a model of the sample printer, its job data, and the hand-off.
class JobPropertiesHandOffTest : public SegmentTest {
protected:
    void SetUp() override {
        SegmentTest::SetUp();
        mHomeScope.emplace("HOME", mStandIn.Folder());
        PDEBundle::InitBundle(platform::Bundle::open(PluginBundlePath()));
        mDisplayOptions.emplace(kDisplayDefault);
        mSession = platform::PrintSession::create();
        // The session needs a current printer before Load() builds the PDEData on it.
        mSession->setCurrentPrinter(
            platform::Printer::create(platform::String::fromUtf8("Sample"), nullptr, nullptr));
        Load(std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd");
    }
    void TearDown() override {
        // The pids are noted first, as they are needed below to find segments whose makers have
        // ended by then.
        std::vector<pid_t> creators = mStandIn.Pids();
        // The hand-off goes while the application may still be alive, so that it can be told to
        // unload; KillAll() is for what remains.
        mHandOff.reset();
        mStandIn.KillAll();
        // Settings, data and model go in the reverse of the order in which Load() builds them,
        // because each is built from the ones before it.
        mSettings.reset();
        mData.reset();
        mModel.reset();
        PDEBundle::InitBundle(nullptr);
        mDisplayOptions.reset();
        mHomeScope.reset();
        // This process makes segments too, so its own pid joins the list.
        creators.push_back(::getpid());
        EXPECT_TRUE(SegmentsMadeBy(creators).empty()) << "a segment was left behind";
        SegmentTest::TearDown();
    }

    // The data and the settings are built on this very model, so the three are made together and
    // one must not be exchanged alone. A test that loads another PPD has to do so before Start().
    void Load(const std::string& ppd) {
        mModel = std::make_unique<KZOPPD>(ppd, kParseEverything);
        mData = std::make_unique<PDEData>(mSession.get(), mModel.get(), nullptr);
        // Two copies is the value the application should see, set apart from the 3 that a script
        // sends back.
        mData->SetCopies(2);
        mSettings = std::make_unique<JobPropertiesSettings>(*mModel, *mData);
    }

    void Start() {
        // The false keeps the strip's address out of the segment at the start; the test for the
        // address calls the real Start() with true.
        mHandOff = JobPropertiesHandOff::Start(*mSettings, PPDCopy(), false, mStrip, nullptr);
        ASSERT_NE(mHandOff, nullptr);
    }
    std::string PPDCopy() const { return mStandIn.Folder() + "/KZOCS900.ppd.ppd"; }

    // The resolver's answer is fixed by the caller, so no test depends on a name lookup. The last
    // callback is counted in mBlockers: it is expected once for a launch that opens and not at all
    // for one that fails.
    JobPropertiesHandOff::LaunchResult Launch(bool resolves = true) {
        return mHandOff->LaunchJobProperties(
            kJPMainUI, *mSettings, mStrip, nullptr,
            [resolves](const std::string&) { return resolves; }, [this] { ++mBlockers; });
    }

    // Polls as the panel's timer does, every 10 ms, until a final status.
    int32_t PollUntilAnswered(std::chrono::milliseconds timeout = 30s) {
        const auto deadline = Clock::now() + timeout;
        for (mPolls = 1;; ++mPolls) {
            const int32_t status = mHandOff->PollStatus();
            // On a timeout the open status itself is returned, so the caller's comparison fails
            // instead of the test hanging. mPolls counts the final call too.
            if (status != kJPStatusOpen || Clock::now() >= deadline)
                return status;
            std::this_thread::sleep_for(10ms);
        }
    }

    std::string Value(const char* keyword) {
        // Find() is used unchecked, so the keyword must exist in the loaded PPD. It is written
        // with its asterisk here, while scripts name the option without it.
        auto value = mModel->GetControls()->Find(keyword)->CopyCurrentControlValueString();
        return value ? value->utf8() : "<null>";
    }

    // Looks through the pairs as the application received them. No value means the key was not
    // sent at all, which differs from one sent with empty text. Options are keyed without an
    // asterisk, but the copies as *KZ_COPIES.
    static std::optional<std::string> Sent(const nlohmann::json& open, const std::string& key) {
        for (const auto& pair : open.at("segment").at("pairs"))
            if (pair.at(0) == key)
                return pair.at(1).get<std::string>();
        return std::nullopt;
    }

    JobPropertiesStandIn mStandIn;
    std::optional<ScopedEnvironment> mHomeScope;
    std::optional<ScopedDisplayOptions> mDisplayOptions;
    platform::PrintSessionRef mSession;
    std::unique_ptr<KZOPPD> mModel;
    std::unique_ptr<PDEData> mData;
    std::unique_ptr<JobPropertiesSettings> mSettings;
    std::unique_ptr<JobPropertiesHandOff> mHandOff;
    // Passed to each launch afresh, so a test can change the address between two launches of one
    // hand-off.
    AddressStripState mStrip;
    int mBlockers = 0;
    int mPolls = 0;
};

} // namespace

TEST_F(JobPropertiesHandOffTest, TheApplicationChangesOptionsAndCopiesAndTheDialogAppliesThem) {
    // The script changes one option and the copies, waits 100 ms and then accepts. The delay keeps
    // the dialog in its open state long enough for the second launch below to be refused as busy.
    mStandIn.Script("set KZDuplex=DuplexTumble\nset KZ_COPIES=3\ndelay 100\nstatus 0\n");
    Start();
    ASSERT_TRUE(mStandIn.WaitFor("port"));
    const auto start = mStandIn.Events("start").at(0);
    EXPECT_EQ(start.at("argument"), std::to_string(mHandOff->Segment().Id()));
    std::ifstream args(mStandIn.ArgsFile());
    // The id reaches the application in two ways that must agree: bare as its argument, and with a
    // line feed in the args file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(args), {}),
              std::to_string(mHandOff->Segment().Id()) + "\n");

    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    EXPECT_EQ(mBlockers, 1);
    EXPECT_TRUE(mHandOff->IsOpen());
    EXPECT_EQ(Launch(), JobPropertiesHandOff::kLaunchBusy); // the button does nothing now
    EXPECT_EQ(PollUntilAnswered(), kJPStatusAccepted);
    // About ten polls fit into 100 ms. Asking for five leaves room for sleeps that run long on a
    // loaded machine.
    EXPECT_GE(mPolls, 5); // it answered after 100 ms, polled every 10 ms

    // What the application saw: the message with its NUL and the segment.
    ASSERT_EQ(mStandIn.Events("open").size(), 1u);
    const auto open = mStandIn.Events("open").at(0);
    EXPECT_EQ(open.at("message"), "jpOpenMainUI");
    EXPECT_EQ(open.at("id"), 0);
    EXPECT_TRUE(open.at("terminated").get<bool>());
    EXPECT_EQ(open.at("segment").at("status"), "-1");
    EXPECT_EQ(open.at("segment").at("ppdPath"), PPDCopy());
    EXPECT_EQ(open.at("segment").at("addressEnabled"), "0");
    EXPECT_EQ(open.at("segment").at("installableIndexes"), "0,1,");
    EXPECT_EQ(open.at("segment").at("watermarks").size(), 5u);
    EXPECT_EQ(Sent(open, "KZDuplex"), "None");
    EXPECT_EQ(Sent(open, "*KZ_COPIES"), "2");

    // An accepted status alone changes nothing in the model; it is TakeReturn() that carries the
    // pairs over and closes the hand-off for this round.
    EXPECT_EQ(mHandOff->TakeReturn(kJPStatusAccepted, *mSettings, mStrip),
              JobPropertiesHandOff::kReturnApplied);
    EXPECT_FALSE(mHandOff->IsOpen());
    EXPECT_EQ(Value("*KZDuplex"), "DuplexTumble");
    EXPECT_EQ(mData->GetJPCopies(), 3);
    EXPECT_EQ(mData->GetWatermarkList().GetCount(), 5);

    // The pid is taken before the reset, so that the process can still be looked up once the
    // hand-off has ended it.
    const pid_t application = mStandIn.Pids().at(0);
    mHandOff.reset();
    const auto unload = mStandIn.Events("unload");
    ASSERT_EQ(unload.size(), 1u);
    EXPECT_TRUE(unload.at(0).at("terminated").get<bool>());
    EXPECT_FALSE(JobPropertiesStandIn::Alive(application)) << "not ended, or not reaped";
}

TEST_F(JobPropertiesHandOffTest,
       AnApplicationThatIsNotRunningIsStartedAgainAndFoundOnTheSecondLook) {
    mStandIn.Script("status 1\n");
    Start();
    ASSERT_TRUE(mStandIn.WaitFor("port"));
    // The port was there and is gone again, so the launch finds nobody to send to and has to start
    // the application itself.
    mStandIn.KillAll();

    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    // One start came from Start() and the second from the launch.
    EXPECT_EQ(mStandIn.Events("start").size(), 2u);
    EXPECT_EQ(PollUntilAnswered(), 1);
    EXPECT_EQ(mHandOff->TakeReturn(1, *mSettings, mStrip), JobPropertiesHandOff::kReturnCancelled);
    EXPECT_EQ(Value("*KZDuplex"), "None");
}

TEST_F(JobPropertiesHandOffTest, AnApplicationStillStartingIsWaitedForNotStartedTwice) {
    // The port appears 400 ms after the start, while the launch follows at once. It must wait for
    // the port instead of taking its absence for a dead process.
    mStandIn.PortDelay(400);
    Start();
    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    EXPECT_EQ(mStandIn.Events("start").size(), 1u);
    EXPECT_EQ(PollUntilAnswered(), kJPStatusAccepted);
    mHandOff->TakeReturn(kJPStatusAccepted, *mSettings, mStrip);
}

TEST_F(JobPropertiesHandOffTest, WithoutAnApplicationTheLaunchIsAbandonedAndTheFieldsRestored) {
    // The settings are replaced before Start(), so the very first attempt to run the application
    // already fails.
    auto dictionary = platform::MutableDictionary::create();
    dictionary->set(platform::Settings::kJobPropertiesExecutable,
                    platform::String::fromUtf8(mStandIn.Folder() + "/missing"));
    dictionary->set(platform::Settings::kJobPropertiesArgsFile,
                    platform::String::fromUtf8(mStandIn.ArgsFile()));
    platform::Settings::setCurrent(platform::Settings(dictionary, "test"));
    Start();
    const auto start = Clock::now();
    EXPECT_EQ(Launch(), JobPropertiesHandOff::kLaunchNoApplication);
    EXPECT_LT(Clock::now() - start, 1s); // nothing started, so nothing to wait for
    EXPECT_EQ(mBlockers, 0);
    EXPECT_FALSE(mHandOff->IsOpen());
    // The launch ends with the status back at accepted and the address mark at "0". A status left
    // at open would look like a dialog still waiting for an answer.
    EXPECT_EQ(mHandOff->Segment().ReadStatus(), kJPStatusAccepted);
    EXPECT_EQ(mHandOff->Segment().ReadText(SharedMemoryList::kAddressChanged), "0");
}

TEST_F(JobPropertiesHandOffTest, AnApplicationWithoutAPortIsGivenUpAfterTwoSeconds) {
    // Five seconds is well past the two that the launch is willing to wait, yet the process is
    // alive the whole time.
    mStandIn.PortDelay(5000);
    Start();
    const auto start = Clock::now();
    EXPECT_EQ(Launch(), JobPropertiesHandOff::kLaunchNoApplication);
    // The lower bound sits 100 ms under the two seconds to allow for timer slack. The upper one
    // shows that the launch does not wait for the port to turn up.
    EXPECT_GE(Clock::now() - start, 1900ms);
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(mStandIn.Events("start").size(), 1u); // not started twice
    EXPECT_EQ(mBlockers, 0);
    EXPECT_EQ(mHandOff->Segment().ReadStatus(), kJPStatusAccepted);
    mStandIn.KillAll(); // it would have no port for the teardown either
}

TEST_F(JobPropertiesHandOffTest, Status4096IsTheInvalidAddressAndAppliesNothing) {
    // The script changes the option before it refuses, so the unchanged value below shows that the
    // change was in the answer and was dropped.
    mStandIn.Script("set KZDuplex=DuplexTumble\nstatus 4096\n");
    Start();
    ASSERT_TRUE(mStandIn.WaitFor("port"));
    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    EXPECT_EQ(PollUntilAnswered(), kJPStatusInvalidAddress);
    EXPECT_EQ(mHandOff->TakeReturn(kJPStatusInvalidAddress, *mSettings, mStrip),
              JobPropertiesHandOff::kReturnInvalidAddress);
    EXPECT_EQ(Value("*KZDuplex"), "None");
    // Zero means that no copies came back; the 2 set in Load() is kept apart from this value.
    EXPECT_EQ(mData->GetJPCopies(), 0);
}

TEST_F(JobPropertiesHandOffTest, AnApplicationThatEndsWithoutAnAnswerDoesNotBlockTheDialogForGood) {
    mStandIn.Script("quit\n");
    Start();
    ASSERT_TRUE(mStandIn.WaitFor("port"));
    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    // The application wrote no status, so this value comes from noticing that its process has
    // ended. Without that the poll would report open until the timeout.
    EXPECT_EQ(PollUntilAnswered(), kJPStatusApplicationEnded);
    // An ended application is treated like a cancel: the dialog goes on with the values it had.
    EXPECT_EQ(mHandOff->TakeReturn(kJPStatusApplicationEnded, *mSettings, mStrip),
              JobPropertiesHandOff::kReturnCancelled);
    EXPECT_EQ(mHandOff->Segment().ReadStatus(), kJPStatusAccepted); // no "-1" left behind
    const auto start = Clock::now();
    mHandOff.reset();
    EXPECT_LT(Clock::now() - start, 1s); // nobody to unload
}

TEST_F(JobPropertiesHandOffTest, TheSessionStartWritesTheEntrysAddressWhenItIsEnabled) {
    mStrip.address = "192.0.2.7";
    mHandOff = JobPropertiesHandOff::Start(*mSettings, PPDCopy(), true, mStrip, nullptr);
    ASSERT_NE(mHandOff, nullptr);
    SharedMemoryList& segment = mHandOff->Segment();
    // This is the state before any launch, so the status is "0" and not the "-1" that marks an
    // open request.
    EXPECT_EQ(segment.ReadText(SharedMemoryList::kStatus), "0");
    EXPECT_EQ(segment.ReadText(SharedMemoryList::kAddressChanged), "0");
    EXPECT_EQ(segment.ReadText(SharedMemoryList::kAddressEnabled), "1");
    EXPECT_EQ(segment.ReadText(SharedMemoryList::kPrinterAddress), "192.0.2.7");
    EXPECT_EQ(segment.ReadText(SharedMemoryList::kPPDPath), PPDCopy());
    EXPECT_EQ(segment.ReadNumber(SharedMemoryList::kWatermarkCount), 5);
    EXPECT_GT(segment.ReadNumber(SharedMemoryList::kCount), 30);
    // Gone at once, while the application is still making its port: it is
    // told to unload as soon as the port is there.
    mHandOff.reset();
    EXPECT_EQ(mStandIn.Events("unload").size(), 1u);

    // An address that does not fit its field whole is not written cut.
    mStrip.address = std::string(128, 'a');
    mHandOff = JobPropertiesHandOff::Start(*mSettings, PPDCopy(), true, mStrip, nullptr);
    ASSERT_NE(mHandOff, nullptr);
    // The enabled flag drops to "0" although true was passed, so the application is not told to
    // use an address it cannot read.
    EXPECT_EQ(mHandOff->Segment().ReadText(SharedMemoryList::kAddressEnabled), "0");
    EXPECT_EQ(mHandOff->Segment().ReadText(SharedMemoryList::kPrinterAddress), "");
}

TEST_F(JobPropertiesHandOffTest, TwoWayWithAnAddressThatDoesNotResolveSendsNothing) {
    // In two-way mode a launch asks the resolver about the address first, and a refusal ends it
    // before any message is sent.
    mStrip.twoWay = true;
    mStrip.address = "printer.invalid";
    Start();
    ASSERT_TRUE(mStandIn.WaitFor("port"));
    EXPECT_EQ(Launch(false), JobPropertiesHandOff::kLaunchInvalidAddress);
    EXPECT_EQ(mBlockers, 0);
    EXPECT_EQ(mHandOff->Segment().ReadStatus(), kJPStatusAccepted);
    // The port was already there, so the missing open event is due to the refusal and not to an
    // absent application.
    EXPECT_TRUE(mStandIn.Events("open").empty());

    // The same hand-off is used again: a refused address leaves it ready for another launch once
    // the address is corrected.
    mStrip.address = "192.0.2.7";
    mStandIn.Script("status 0\n");
    ASSERT_EQ(Launch(true), JobPropertiesHandOff::kLaunchOpened);
    // The application records the message in its own time, so the event has to be waited for
    // before it is read.
    ASSERT_TRUE(mStandIn.WaitFor("open"));
    const auto segment = mStandIn.Events("open").at(0).at("segment");
    EXPECT_EQ(segment.at("addressEnabled"), "1");
    EXPECT_EQ(segment.at("address"), "192.0.2.7");
    EXPECT_EQ(PollUntilAnswered(), kJPStatusAccepted);
    mHandOff->TakeReturn(kJPStatusAccepted, *mSettings, mStrip);
}

TEST_F(JobPropertiesHandOffTest, TheApplicationLearnsOfAnAddressChangeAtTheNextLaunchOnly) {
    Start();
    // Marked before the application even has its port: the change is held until a launch can carry
    // it.
    mHandOff->MarkAddressChanged();
    ASSERT_TRUE(mStandIn.WaitFor("port"));
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
        EXPECT_EQ(PollUntilAnswered(), kJPStatusAccepted);
        mHandOff->TakeReturn(kJPStatusAccepted, *mSettings, mStrip);
    }
    const auto opens = mStandIn.Events("open");
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].at("segment").at("addressChanged"), "1");
    EXPECT_EQ(opens[0].at("segment").at("status"), "-1");
    // The first launch used up the mark, so the second carries an empty field and the change is
    // reported once.
    EXPECT_EQ(opens[1].at("segment").at("addressChanged"), "");
}

TEST_F(JobPropertiesHandOffTest, OverflowSegmentsGoBothWaysAndNoneStaysBehind) {
    // A printer with more options than the segment's 200 pairs.
    std::string ppd = "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                      "*PCFileName: \"KZOTEST.PPD\"\n*LanguageVersion: English\n"
                      "*LanguageEncoding: ISOLatin1\n*ModelName: \"KZO Test Printer\"\n"
                      "*%KZOPropPage P/Job: \"True\"\n*%KZOGroupName S/Options: \"True\"\n"
                      "*%KZOParent S/P: \"Scrollpane|True\"\n"
                      "*%KZOGroupName R/Many: \"True\"\n*%KZOParent R/S: \"Rolldown|True\"\n";
    // Every option is off by default and can be switched on. With 230 of them the list cannot fit
    // in the 200 pairs of the main segment.
    for (int i = 0; i < 230; ++i) {
        const std::string name = "KZOption" + std::to_string(i);
        ppd += "*%KZOFlags *" + name + "\n*%KZOGroup *" + name + " R\n*OpenUI *" + name + "/" +
               name + ": PickOne\n*Default" + name + ": Off\n*" + name + " Off/Off: \"\"\n*" +
               name + " On/On: \"\"\n*CloseUI: *" + name + "\n";
    }
    const std::string path = mStandIn.Folder() + "/many.ppd";
    std::ofstream(path) << ppd;
    // Replaces the model from SetUp(), and must come before Start(), which takes its list from
    // mSettings.
    Load(path);
    // KZOption225 has 225 options declared before it, more than the main segment holds. The three
    // added pairs make the returned list longer than the one sent.
    mStandIn.Script("set KZOption225=On\nadd-pairs 3\nstatus 0\n");
    Start();
    ASSERT_TRUE(mStandIn.WaitFor("port"));

    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    EXPECT_EQ(PollUntilAnswered(), kJPStatusAccepted);
    const auto open = mStandIn.Events("open").at(0);
    const std::size_t sent = open.at("segment").at("count");
    EXPECT_GT(sent, 230u);
    // The rest beyond 200 goes into the second segment: a list of 235 pairs, for instance, would
    // put 35 there.
    EXPECT_EQ(open.at("segment").at("overflowCount"), sent - 200);
    EXPECT_EQ(Sent(open, "KZOption229"), "Off");
    ASSERT_EQ(mHandOff->TakeReturn(kJPStatusAccepted, *mSettings, mStrip),
              JobPropertiesHandOff::kReturnApplied);
    EXPECT_EQ(Value("*KZOption225"), "On");
    EXPECT_TRUE(mStandIn.Events("answer").at(0).at("overflowWritten").get<bool>());

    // The application's overflow segment goes with the next list.
    const pid_t application = mStandIn.Pids().at(0);
    // The application's own overflow segment is still there after the answer was taken, since it
    // is only replaced when the next list is written.
    ASSERT_EQ(SegmentsMadeBy({application}).size(), 1u);
    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    EXPECT_EQ(PollUntilAnswered(), kJPStatusAccepted);
    mHandOff->TakeReturn(kJPStatusAccepted, *mSettings, mStrip);
    EXPECT_EQ(SegmentsMadeBy({application}).size(), 1u); // its new one, not the old
}

TEST_F(JobPropertiesHandOffTest, TheWindowForPeopleAnswersWithThePairsAsShown) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display (run the tests under xvfb-run)";
    const std::string snapshot = mStandIn.Folder() + "/jobprops.png";
    mStandIn.Window(snapshot);
    Start();
    ASSERT_TRUE(mStandIn.WaitFor("port"));
    ASSERT_EQ(Launch(), JobPropertiesHandOff::kLaunchOpened);
    EXPECT_EQ(PollUntilAnswered(), kJPStatusAccepted);
    EXPECT_EQ(mHandOff->TakeReturn(kJPStatusAccepted, *mSettings, mStrip),
              JobPropertiesHandOff::kReturnApplied);
    EXPECT_EQ(Value("*KZDuplex"), "None");
    std::ifstream png(snapshot, std::ios::binary);
    // Zeroed, so that a missing snapshot compares as NULs and fails cleanly. The letters PNG are
    // bytes 1 to 3 of the file signature, after a first byte that is not text, hence magic + 1.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    // The folder is temporary, so this variable names a place to keep a copy of the picture for
    // viewing.
    if (const char* keep = std::getenv("KZO_KEEP_SNAPSHOT"))
        std::filesystem::copy_file(snapshot, keep,
                                   std::filesystem::copy_options::overwrite_existing);
}
