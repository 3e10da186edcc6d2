// One dialog's session through the real module: initialise, the committing and
// re-initialising syncs, summary text, open with its window move, and terminate.

#include "PlugInTestSupport.h"

#include "pde/PDEScripting.h"
#include "security/KZOJobNoteList.h"

#include "platform/foundation/HostStatus.h"
#include "platform/printing/PrintStatus.h"

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace plugin_test {
namespace {

const std::string kSampleClient =
    "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.KZO_ColorServer_900.PInf";

class ProjectPDETest : public PlugInTest {
protected:
    // A copy of the sample PPD in the test's folder, with from replaced by to.
    std::string samplePPDWith(const std::string& from, const std::string& to) {
        std::string text = FileBytes(SamplePPDPath());
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return mHomeFolder.Write("printer.ppd", text);
    }

    platform::ControlRef panelPane() const {
        const auto embedded = mPane->embeddedControls();
        return embedded.empty() ? nullptr : embedded.front();
    }

    std::size_t ticketItems() const { return mSettings->count(); }
};

struct ClientCase {
    const char* makeAndModel;
    const char* client;
};

class ClientIdentifierTest : public ProjectPDETest,
                             public ::testing::WithParamInterface<ClientCase> {};

// The values go under the bundle identifier with the make and model inserted
// before ".PInf", its spaces made underscores.
TEST_P(ClientIdentifierTest, CommitFilesTheValuesUnderTheClientIdentifier) {
    TestPrinter printer;
    printer.makeAndModel = GetParam().makeAndModel;
    ASSERT_EQ(startDialog(printer), 0);
    ASSERT_EQ(sync(), 0);
    const platform::DictionaryRef values = savedValues(GetParam().client);
    ASSERT_TRUE(values) << GetParam().client;
    EXPECT_TRUE(values->get<platform::String>("*KZDuplex"));
    EXPECT_FALSE(dataFile().empty());
}

INSTANTIATE_TEST_SUITE_P(
    MakesAndModels, ClientIdentifierTest,
    ::testing::Values(
        ClientCase{"ACME X1 PS",
                   "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.ACME_X1_PS.PInf"},
        ClientCase{"KZOCS900",
                   "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.KZOCS900.PInf"}));

TEST_F(ProjectPDETest, CommitSavesTheChosenValueAndAPrivateDataFile) {
    ASSERT_EQ(startDialog(), 0);
    EXPECT_EQ(mSetValue(mContext, "*KZDuplex", "DuplexTumble"), 0);
    EXPECT_EQ(value("*KZDuplex"), "DuplexTumble");
    ASSERT_EQ(sync(), 0);
    const platform::DictionaryRef values = savedValues(kSampleClient);
    ASSERT_TRUE(values);
    EXPECT_EQ(values->get<platform::String>("*KZDuplex")->utf8(), "DuplexTumble");
    const std::string path = dataFile();
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(ProjectPDETest, InitializeRestoresTheValuesAnEarlierCommitSaved) {
    ASSERT_EQ(startDialog(), 0);
    ASSERT_EQ(mSetValue(mContext, "*KZDuplex", "DuplexTumble"), 0);
    ASSERT_EQ(sync(), 0);
    dataFile();
    terminate();
    ASSERT_EQ(prologue(), 0);
    uint32_t flags = 0;
    ASSERT_EQ(mTable->initialize(mContext, &flags, nullptr, mPane.get(), mSession.get()), 0);
    EXPECT_EQ(value("*KZDuplex"), "DuplexTumble");
}

// Each failure answers 1 and leaves no model: the scripted value finds none, a
// committing sync answers 0 and writes nothing, and no panel is left in the pane.
TEST_F(ProjectPDETest, InitializeFailuresAnswerOneAndLeaveNoModel) {
    const std::vector<std::pair<const char*, std::function<void(TestPrinter&)>>> cases = {
        {"a *PCFileName the printer list lacks",
         [this](TestPrinter& p) {
             p.ppd = samplePPDWith("*PCFileName: \"KZOCS900.PPD\"", "*PCFileName: \"OTHER.PPD\"");
         }},
        {"no compiled PPD", [](TestPrinter& p) { p.compiledPPD = false; }},
        {"a PPD that is not there",
         [this](TestPrinter& p) { p.ppd = mHomeFolder.File("gone.ppd"); }},
    };
    for (const auto& [name, spoil] : cases) {
        SCOPED_TRACE(name);
        TestPrinter printer;
        spoil(printer);
        mSettings = platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
        EXPECT_EQ(startDialog(printer), 1);
        EXPECT_EQ(value("*KZDuplex"), "status " + std::to_string(kPDEScriptNoModel));
        EXPECT_EQ(panelPane(), nullptr);
        const std::size_t before = ticketItems();
        EXPECT_EQ(sync(), 0);
        EXPECT_EQ(ticketItems(), before);
        terminate();
        releaseExtension();
        releaseFactory();
        mWindow->dispose();
    }
}

TEST_F(ProjectPDETest, CommitBeforeInitializeAnswersZeroAndWritesNothing) {
    ASSERT_NE(openExtension(), nullptr);
    ASSERT_EQ(prologue(), 0);
    mSession = TestPrinter{}.makeSession(mSettings);
    const std::size_t before = ticketItems();
    EXPECT_EQ(sync(), 0);
    EXPECT_EQ(ticketItems(), before);
    EXPECT_TRUE(dataFile().empty());
}

// A job note that must go out protected, without key material: the output fails,
// nothing is written, the model is discarded (the panel is told first and shows
// nothing), committing syncs answer 0 until a re-initialising sync rebuilds it.
TEST_F(ProjectPDETest, FailedPostScriptOutputWritesNothingAndDiscardsTheModel) {
    const std::string noKeys =
        mHomeFolder.Write("no-keys.plist", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<plist version=\"1.0\"><dict/></plist>\n");
    const ScopedEnvironment settings("KZOPDE_SETTINGS", noKeys);
    ASSERT_EQ(startDialog(), 0);
    ASSERT_EQ(mSetValue(mContext, "*Notes1", "Meet at noon"), 0);
    ASSERT_TRUE(panelPane());
    EXPECT_TRUE(panelPane()->isVisible());
    const std::size_t before = ticketItems();

    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(sync(), KZOJobNoteList::kNoKeyMaterial);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(ticketItems(), before);
    EXPECT_FALSE(savedValues(kSampleClient));
    EXPECT_TRUE(dataFile().empty());
    EXPECT_EQ(value("*KZDuplex"), "status " + std::to_string(kPDEScriptNoModel));
    ASSERT_TRUE(panelPane()) << "the panel stays";
    EXPECT_FALSE(panelPane()->isVisible()) << "without its model";
    EXPECT_EQ(mTable->open(mContext), 0);
    EXPECT_EQ(mTable->close(mContext), 0);

    EXPECT_EQ(sync(), 0);
    EXPECT_EQ(sync(), 0);
    EXPECT_EQ(ticketItems(), before);

    EXPECT_EQ(sync(true), 0);
    EXPECT_NE(value("*KZDuplex").rfind("status", 0), 0u) << "the model is back";
    ASSERT_TRUE(panelPane());
    EXPECT_TRUE(panelPane()->isVisible());
}

// A save that fails after the output keeps the model: the user's choices are
// still there for the next commit, which fails the same way rather than
// answering 0 with nothing written.
TEST_F(ProjectPDETest, FailedSaveAnswersItsStatusAndKeepsTheModel) {
    for (const std::string& locked : {kSampleClient, std::string(kPDEPostscriptDataFileKey)}) {
        SCOPED_TRACE("locked " + locked);
        mSettings = platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
        ASSERT_EQ(
            mSettings->setString("com.kzo.other", locked, platform::String::fromUtf8("held"), true),
            0);
        ASSERT_EQ(startDialog(), 0);
        ASSERT_EQ(mSetValue(mContext, "*KZDuplex", "DuplexTumble"), 0);
        EXPECT_EQ(sync(), platform::kPrintItemLocked);
        dataFile(); // a data file the commit recorded goes with the test
        EXPECT_EQ(value("*KZDuplex"), "DuplexTumble") << "the model stays";
        EXPECT_EQ(sync(), platform::kPrintItemLocked);
        dataFile();
        terminate();
        releaseExtension();
        releaseFactory();
        mWindow->dispose();
    }
}

TEST_F(ProjectPDETest, SummaryTextWithoutALineAnswersZeroAndLeavesBothNull) {
    ASSERT_NE(openExtension(), nullptr);
    ASSERT_EQ(prologue(), 0);
    auto titles = platform::MutableArray::create();
    auto summaries = platform::MutableArray::create();
    EXPECT_EQ(mTable->getSummaryText(mContext, &titles, &summaries), 0) << "no job data yet";
    EXPECT_FALSE(titles);
    EXPECT_FALSE(summaries);

    mTable->terminate(mContext, 0);
    mContext = nullptr;
    releaseExtension();
    releaseFactory();
    ASSERT_EQ(startDialog(), 0);
    titles = platform::MutableArray::create();
    summaries = platform::MutableArray::create();
    EXPECT_EQ(mTable->getSummaryText(mContext, &titles, &summaries), 0);
    EXPECT_FALSE(titles);
    EXPECT_FALSE(summaries);
}

// Open moves the dialog up in steps of 4 from top - 1 while the top stays above 60.
TEST_F(ProjectPDETest, OpenMovesTheWindowUpInStepsOfFourToJustAbove60) {
    const std::vector<std::pair<int, int>> cases = {{100, 63}, {65, 64}, {64, 63}, {61, 61}};
    for (const auto& [top, end] : cases) {
        SCOPED_TRACE("top " + std::to_string(top));
        ASSERT_NE(openExtension(), nullptr);
        ASSERT_EQ(prologue(), 0);
        makeHostPane(top);
        mSession = TestPrinter{}.makeSession(mSettings);
        uint32_t flags = 0;
        ASSERT_EQ(mTable->initialize(mContext, &flags, nullptr, mPane.get(), mSession.get()), 0);
        ASSERT_EQ(mWindow->contentBounds().top, top);
        EXPECT_EQ(mTable->open(mContext), 0);
        EXPECT_EQ(mWindow->contentBounds().top, end);
        EXPECT_EQ(mWindow->contentBounds().left, 200);
        terminate();
        releaseExtension();
        releaseFactory();
        mWindow->dispose();
    }
}

TEST_F(ProjectPDETest, OpenOnASheetLeavesTheWindowWhereItIs) {
    ASSERT_NE(openExtension(), nullptr);
    ASSERT_EQ(prologue(), 0);
    platform::WindowRef parent;
    ASSERT_EQ(platform::Window::create(platform::WindowClass::Document,
                                       platform::makeRect(100, 100, 800, 500), parent),
              0);
    parent->show();
    ASSERT_EQ(platform::Window::create(platform::WindowClass::Sheet,
                                       platform::makeRect(200, 100, 565, 260), mWindow),
              0);
    mPane = platform::Control::createUserPane(*mWindow, platform::makeRect(20, 40, 525, 200));
    ASSERT_EQ(mWindow->showSheet(*parent), 0);
    mSession = TestPrinter{}.makeSession(mSettings);
    uint32_t flags = 0;
    ASSERT_EQ(mTable->initialize(mContext, &flags, nullptr, mPane.get(), mSession.get()), 0);
    const platform::Rect before = mWindow->contentBounds();
    EXPECT_EQ(mTable->open(mContext), 0);
    EXPECT_EQ(mWindow->contentBounds().top, before.top);
    EXPECT_EQ(mWindow->contentBounds().left, before.left);
}

TEST_F(ProjectPDETest, ReinitialisingSyncRebuildsThePanelAndShowsIt) {
    ASSERT_EQ(startDialog(), 0);
    const platform::ControlRef first = panelPane();
    ASSERT_TRUE(first);
    ASSERT_EQ(mSetValue(mContext, "*KZDuplex", "DuplexTumble"), 0);
    EXPECT_EQ(sync(true), 0);
    const platform::ControlRef second = panelPane();
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(second->isVisible());
    // The new body and its address strip; nothing of the first panel is left.
    EXPECT_EQ(mPane->embeddedControls().size(), 2u);
    EXPECT_NE(value("*KZDuplex"), "DuplexTumble") << "rebuilt from the ticket, which has no value";
}

// A rebuilt panel that reports not built is no panel (the pane's window is gone).
TEST_F(ProjectPDETest, RebuildWhosePanelIsNotBuiltAnswersOutOfMemoryAndKeepsNoModel) {
    ASSERT_EQ(startDialog(), 0);
    mWindow->dispose();
    EXPECT_EQ(sync(true), platform::kOutOfMemory);
    EXPECT_EQ(value("*KZDuplex"), "status " + std::to_string(kPDEScriptNoModel));
    EXPECT_EQ(sync(), 0);
}

TEST_F(ProjectPDETest, RebuildWithoutThePPDAnswersOutOfMemoryAndKeepsNoModel) {
    TestPrinter printer;
    printer.ppd = samplePPDWith("*ModelName:", "*ModelName:");
    ASSERT_EQ(startDialog(printer), 0);
    std::filesystem::remove(printer.ppd);
    EXPECT_EQ(sync(true), platform::kOutOfMemory);
    EXPECT_EQ(value("*KZDuplex"), "status " + std::to_string(kPDEScriptNoModel));
    EXPECT_EQ(sync(), 0);
}

// A host may release the factory object as soon as it has the interface; the
// bundle is then found again where the printer list file is needed.
TEST_F(ProjectPDETest, InitializeWorksAfterTheFactoryObjectIsGone) {
    ASSERT_NE(openExtension(), nullptr);
    releaseFactory();
    ASSERT_EQ(prologue(), 0);
    makeHostPane();
    mSession = TestPrinter{}.makeSession(mSettings);
    uint32_t flags = 0;
    EXPECT_EQ(mTable->initialize(mContext, &flags, nullptr, mPane.get(), mSession.get()), 0);
}

// Terminate takes the panel down, then the model: the panel's pane leaves the
// host's pane (and the panel, which reaches its model while it goes, finds it).
TEST_F(ProjectPDETest, TerminateRemovesThePanelBeforeTheModel) {
    ASSERT_EQ(startDialog(), 0);
    ASSERT_TRUE(panelPane());
    EXPECT_EQ(mTable->open(mContext), 0);
    EXPECT_EQ(mTable->close(mContext), 0);
    EXPECT_FALSE(panelPane()->isVisible());
    terminate();
    EXPECT_EQ(panelPane(), nullptr);
}

} // namespace
} // namespace plugin_test
