#include "JobDataTestSupport.h"
#include "WorkflowStandIn.h"

#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/Controls/PPDXRangeControl.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"

#include "platform/foundation/Settings.h"

#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace {

using Blocks = std::vector<PostScriptDataBlock>;
using Names = std::vector<std::string>;

// An unusual text, so that finding it in some output means a leak and not a chance match.
const std::string kPassword = "Xq7-secret-pw";

// The inputs of an upload, by option keyword.
using Inputs = std::map<std::string, std::string>;

// A complete set of five valid inputs. Tests start from it and drop or replace one entry, so a
// refusal has a single cause.
Inputs GoodInputs() {
    return {{"*KZIP", "192.0.2.40"},
            {"*KZUserName", "ann"},
            {"*KZUserPassword", kPassword},
            {"*KZWorkflowName", "Flow A"},
            {"*KZWorkflowFolder", "Brochures"}};
}

// Both options must receive the same identifier. The order here is also the order in which their
// blocks are expected.
const char* const kIdentifierOptions[] = {"*KZMervaneJobId", "*KZMVNewJobID"};

// The keyword in angle brackets marks where the value goes: with 4711 the option's code becomes
// "4711 setjobid\n".
std::string IdentifierTemplate(const std::string& keyword) {
    return "<" + keyword + "> setjobid\n";
}

class WorkflowUploadTest : public JobDataTest {
protected:
    void SetUp() override {
        JobDataTest::SetUp();
        // The process-wide settings are copied before UseLibrary replaces them; the other way
        // round, TearDown would put the test's own settings back.
        mOldSettings = *platform::Settings::current();
        UseLibrary(WorkflowStandIn::LibraryPath());
    }

    void TearDown() override {
        platform::Settings::setCurrent(mOldSettings);
        JobDataTest::TearDown();
    }

    // The new settings hold the library path and nothing else, so any other setting is absent
    // during these tests.
    static void UseLibrary(const std::string& path) {
        auto settings = platform::MutableDictionary::create();
        settings->set(platform::Settings::kWorkflowLibrary, platform::String::fromUtf8(path));
        platform::Settings::setCurrent(platform::Settings(settings, "workflow test settings"));
    }

    void SetJobName(const std::string& name) {
        ASSERT_EQ(mSettings->setString("com.apple.print", "com.apple.print.JobInfo.PMJobName",
                                       platform::String::fromUtf8(name)),
                  0);
    }

    // A model with a page size, the "*Halden" option when halden, the inputs as
    // hidden options of fixed value (as a PPD's special option lines make them),
    // and the two identifier options (integer ranges whose code carries the
    // value).
    static std::unique_ptr<KZOPPD> WorkflowModel(const Inputs& inputs, bool halden = true) {
        auto model = std::make_unique<KZOPPD>();
        PopupItemList items(1);
        // One size, which is also the default, so each output starts with a known block:
        // "*PageSize" set to A4 with the code "a4\n".
        items[0].mKeyword = "A4";
        items[0].mPostScript = "a4\n";
        model->AddControl(std::make_unique<PPDXPopupControl>(
            "*PageSize", platform::String::fromUtf8("Page Size"), PPDXControlFlags{}, true, false,
            false, std::move(items), "A4", model->GetUIConstraints()));
        // This option alone decides whether writing the output starts an upload.
        if (halden)
            model->AddControl(std::make_unique<PPDXSpecialOption>(
                "*Halden", platform::String::fromUtf8("Workflow"), PPDXControlFlags{}, "True", "",
                false));
        // The options are added in the map's keyword order. They have no PostScript of their own,
        // so they add no blocks to the output.
        for (const auto& [keyword, value] : inputs)
            model->AddControl(std::make_unique<PPDXSpecialOption>(
                keyword.c_str(), platform::String::fromUtf8(keyword), PPDXControlFlags{},
                value.c_str(), "", false));
        // Both start at 0, so "0" in a test means that no identifier was stored. The upper bound
        // is the largest 32-bit signed integer.
        for (const char* keyword : kIdentifierOptions)
            model->AddControl(std::make_unique<PPDXRangeControl>(
                keyword, platform::String::fromUtf8(keyword), PPDXControlFlags{},
                IdentifierTemplate(keyword), 0, 2147483647, 1, 0, true));
        return model;
    }

    // Gives "(none)" for a missing option, which cannot be confused with the starting value "0".
    static std::string Value(KZOPPD& model, const char* keyword) {
        PPDXControl* control = model.GetControls()->Find(keyword);
        return control != nullptr ? control->CopyCurrentControlValueString()->utf8() : "(none)";
    }

    static std::vector<std::string> Identifiers(KZOPPD& model) {
        return {Value(model, kIdentifierOptions[0]), Value(model, kIdentifierOptions[1])};
    }

    // The expected feature blocks for one identifier: "4711" gives a block for each option, both
    // with the code "4711 setjobid\n".
    static std::vector<std::string> IdentifierBlocks(const std::string& identifier) {
        std::vector<std::string> blocks;
        for (const char* keyword : kIdentifierOptions)
            blocks.push_back(Feature(keyword, identifier, identifier + " setjobid\n"));
        return blocks;
    }

    // The feature blocks of the identifier options in blocks, in order.
    static std::vector<std::string> IdentifierBlocksIn(const Blocks& blocks) {
        std::vector<std::string> found;
        // The space after the keyword makes the match exact, so an option whose name merely begins
        // with the keyword is not picked up.
        for (const std::string& block : At(blocks, kPSSiteFeatureCode))
            for (const char* keyword : kIdentifierOptions)
                if (block.starts_with("%%BeginFeature: " + std::string(keyword) + " "))
                    found.push_back(block);
        return found;
    }

    platform::Settings mOldSettings;
    WorkflowStandIn mStandIn;
};

TEST_F(WorkflowUploadTest, ModelWithoutHaldenNeverLoadsTheLibrary) {
    auto model = WorkflowModel(GoodInputs(), false);
    PDEData data(mSession.get(), model.get(), nullptr);

    // The other inputs are complete, so the missing option is the only reason that nothing is
    // uploaded. The two options still write their code, with the starting value 0.
    const Blocks blocks = CommitAndRead(data);
    EXPECT_EQ(IdentifierBlocksIn(blocks), IdentifierBlocks("0"));
    // Even loading leaves a record, so its absence proves that the library was not touched.
    EXPECT_FALSE(mStandIn.RecordExists());
}

TEST_F(WorkflowUploadTest, NewJobIdentifierIsInBothOptionsFeatureCodeOfTheSameOutput) {
    mStandIn.AnswerJobId("4711");
    SetJobName("Quarterly report");
    auto model = WorkflowModel(GoodInputs());
    PDEData data(mSession.get(), model.get(), nullptr);

    // The identifier must be stored before the options' code is written; in the reverse order this
    // output would still hold 0.
    EXPECT_EQ(IdentifierBlocksIn(CommitAndRead(data)), IdentifierBlocks("4711"));
    EXPECT_EQ(Identifiers(*model), (std::vector<std::string>{"4711", "4711"}));

    EXPECT_EQ(mStandIn.CallNames(),
              (Names{"load", "MVOpenSession", "MVCreateNewJobEx", "MVCloseSession", "unload"}));
    const auto calls = mStandIn.Calls();
    // Entry 0 is the load, so the library's functions start at 1.
    const auto& open = calls[1];
    EXPECT_EQ(open["server"], "192.0.2.40");
    EXPECT_EQ(open["user"], "ann");
    EXPECT_EQ(open["language"], "english");
    EXPECT_EQ(open["options"], 0);
    const auto& create = calls[2];
    // The handle from the open call has to be the one used for creating the job and for closing.
    EXPECT_EQ(create["session"], open["session"]);
    EXPECT_EQ(create["folder"], "Brochures");
    EXPECT_EQ(create["jobName"], "Quarterly report");
    // The description file's path is put together from "/tmp/", the workflow name and ".xml"; the
    // space in the name is kept.
    EXPECT_EQ(create["descriptionFile"], "/tmp/Flow A.xml");
    EXPECT_EQ(calls[3]["session"], open["session"]);
    EXPECT_EQ(calls[3]["status"], 0);
}

TEST_F(WorkflowUploadTest, PasswordReachesTheLibraryAndNothingOfOurs) {
    mStandIn.ExpectPassword(kPassword);
    auto model = WorkflowModel(GoodInputs());
    PDEData data(mSession.get(), model.get(), nullptr);

    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const Blocks blocks = CommitAndRead(data);
    // Both captures end before the first assertion, since a failing one would leave the test with
    // the output streams still redirected.
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();

    const auto calls = mStandIn.Calls();
    ASSERT_GE(calls.size(), 2u);
    // Shows that the password really was used; without this check the searches below would also
    // succeed if it had never been passed on.
    EXPECT_EQ(calls[1]["password"], "matched");
    EXPECT_EQ(IdentifierBlocksIn(blocks), IdentifierBlocks("1001"));

    EXPECT_EQ(out.find(kPassword), std::string::npos);
    EXPECT_EQ(err.find(kPassword), std::string::npos);
    EXPECT_EQ(mStandIn.RecordText().find(kPassword), std::string::npos);
    for (const auto& block : blocks)
        EXPECT_EQ(block.bytes.find(kPassword), std::string::npos) << block.bytes;
}

TEST_F(WorkflowUploadTest, SessionThatCannotOpenLeavesBothIdentifiersUnchanged) {
    const std::vector<std::pair<const char*, std::function<void(WorkflowStandIn&)>>> cases = {
        {"server refuses", [](WorkflowStandIn& s) { s.Fail("open"); }},
        {"wrong password", [](WorkflowStandIn& s) { s.ExpectPassword("another password"); }},
    };
    for (const auto& [name, arrange] : cases) {
        SCOPED_TRACE(name);
        WorkflowStandIn standIn;
        arrange(standIn);
        auto model = WorkflowModel(GoodInputs());
        PDEData data(mSession.get(), model.get(), nullptr);

        EXPECT_EQ(IdentifierBlocksIn(CommitAndRead(data)), IdentifierBlocks("0"));
        // No close call, because there is no session to close, but the library is still unloaded.
        EXPECT_EQ(standIn.CallNames(), (Names{"load", "MVOpenSession", "unload"}));
        EXPECT_EQ(standIn.Calls()[1]["session"], 0);
    }
}

TEST_F(WorkflowUploadTest,
       JobThatCannotBeCreatedLeavesBothIdentifiersUnchangedAndClosesTheSession) {
    // Here the session did open, so unlike a refused open this failure must still be followed by
    // MVCloseSession.
    mStandIn.Fail("create");
    auto model = WorkflowModel(GoodInputs());
    PDEData data(mSession.get(), model.get(), nullptr);

    EXPECT_EQ(IdentifierBlocksIn(CommitAndRead(data)), IdentifierBlocks("0"));
    EXPECT_EQ(mStandIn.CallNames(),
              (Names{"load", "MVOpenSession", "MVCreateNewJobEx", "MVCloseSession", "unload"}));
}

TEST_F(WorkflowUploadTest, NothingIsUploadedWithoutEveryInputWithinItsLimit) {
    struct Case {
        const char* name;
        const char* keyword;
        std::optional<std::string> value; // nullopt: the option is missing
    };
    // Each over-long value is one byte past its limit: 128 against 127 for address, user and
    // password, and 256 against 255 for the two workflow names. A slash is refused in the workflow
    // name because that name becomes part of a file path.
    const std::vector<Case> cases = {
        {"no address", "*KZIP", std::nullopt},
        {"no user", "*KZUserName", std::nullopt},
        {"no password", "*KZUserPassword", std::nullopt},
        {"no workflow name", "*KZWorkflowName", std::nullopt},
        {"no workflow folder", "*KZWorkflowFolder", std::nullopt},
        {"workflow name with a folder", "*KZWorkflowName", "../etc/Flow"},
        {"workflow name ending in a slash", "*KZWorkflowName", "Flow/"},
        {"address over 127 bytes", "*KZIP", std::string(128, 'a')},
        {"user over 127 bytes", "*KZUserName", std::string(128, 'u')},
        {"password over 127 bytes", "*KZUserPassword", std::string(128, 'p')},
        {"workflow name over 255 bytes", "*KZWorkflowName", std::string(256, 'w')},
        {"workflow folder over 255 bytes", "*KZWorkflowFolder", std::string(256, 'f')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkflowStandIn standIn;
        Inputs inputs = GoodInputs();
        // With a value the input is replaced; without one the option is left out of the model
        // entirely.
        if (c.value)
            inputs[c.keyword] = *c.value;
        else
            inputs.erase(c.keyword);
        auto model = WorkflowModel(inputs);
        PDEData data(mSession.get(), model.get(), nullptr);

        // A refused input is not an error to the caller: the answer is 0, and only the calls and
        // identifiers show that nothing was sent.
        EXPECT_EQ(data.UploadMervaneXMLFiles(PDEData::kWorkflowCreateJob), 0);
        // The library is loaded before the inputs are judged, so a load and an unload appear even
        // though no session is opened.
        EXPECT_EQ(standIn.CallNames(), (Names{"load", "unload"}));
        EXPECT_EQ(Identifiers(*model), (std::vector<std::string>{"0", "0"}));
    }
}

TEST_F(WorkflowUploadTest, InputsAtTheirLimitsAreUploadedWhole) {
    // Each value is exactly as long as allowed, the counterpart of the cases one byte longer. It
    // must arrive whole, without losing its last character to a terminator.
    Inputs inputs = {{"*KZIP", std::string(127, 'a')},
                     {"*KZUserName", std::string(127, 'u')},
                     {"*KZUserPassword", std::string(127, 'p')},
                     {"*KZWorkflowName", std::string(255, 'w')},
                     {"*KZWorkflowFolder", std::string(255, 'f')}};
    auto model = WorkflowModel(inputs);
    PDEData data(mSession.get(), model.get(), nullptr);

    EXPECT_EQ(data.UploadMervaneXMLFiles(PDEData::kWorkflowCreateJob), 0);
    const auto calls = mStandIn.Calls();
    // Load, open, create, close and unload. The assertion also guards the indexes used below.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1]["server"], inputs["*KZIP"]);
    EXPECT_EQ(calls[1]["user"], inputs["*KZUserName"]);
    EXPECT_EQ(calls[2]["folder"], inputs["*KZWorkflowFolder"]);
    // With a name of 255 bytes the path has 5 + 255 + 4 = 264, so a path buffer sized for the name
    // alone would be too small.
    EXPECT_EQ(calls[2]["descriptionFile"], "/tmp/" + inputs["*KZWorkflowName"] + ".xml");
    EXPECT_EQ(Identifiers(*model), (std::vector<std::string>{"1001", "1001"}));
}

TEST_F(WorkflowUploadTest, UnusableLibraryDoesNotDisturbTheOutput) {
    // The cases differ in how far they get: libm.so.6 does load but lacks the functions, while the
    // others have nothing to load.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"no file at the path", "/nonexistent/lib/libmv2client.dylib"},
        {"empty path", ""},
        {"library without the entry points", "libm.so.6"},
        {"the default path, absent here", std::nullopt},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        // Without a path, settings built from nothing are used, which makes the upload fall back
        // to its default path.
        if (path)
            UseLibrary(*path);
        else
            platform::Settings::setCurrent(platform::Settings());
        auto model = WorkflowModel(GoodInputs());
        PDEData data(mSession.get(), model.get(), nullptr);

        const Blocks blocks = CommitAndRead(data);
        // The whole list of option blocks is compared, so a failed upload may neither drop a block
        // nor add one; the identifiers stay 0.
        EXPECT_EQ(At(blocks, kPSSiteFeatureCode),
                  (std::vector<std::string>{Feature("*PageSize", "A4", "a4\n"),
                                            IdentifierBlocks("0")[0], IdentifierBlocks("0")[1]}));
        EXPECT_FALSE(mStandIn.RecordExists());
    }
}

TEST_F(WorkflowUploadTest, OtherModesOnlyOpenAndCloseASession) {
    auto model = WorkflowModel(GoodInputs());
    PDEData data(mSession.get(), model.get(), nullptr);

    // Any mode but kWorkflowCreateJob should need no job: with 1 the session is opened and closed
    // and both identifiers stay 0.
    EXPECT_EQ(data.UploadMervaneXMLFiles(1), 0);
    EXPECT_EQ(mStandIn.CallNames(), (Names{"load", "MVOpenSession", "MVCloseSession", "unload"}));
    EXPECT_EQ(Identifiers(*model), (std::vector<std::string>{"0", "0"}));
}

TEST_F(WorkflowUploadTest, HiddenOptionsAreReadWhateverTheDisplayOptions) {
    for (const _DISPLAY_OPTIONS_ options : {kDisplayDefault, kDisplayIncludeOrphans}) {
        SCOPED_TRACE(options);
        WorkflowStandIn standIn;
        auto model = WorkflowModel(GoodInputs());
        PDEData data(mSession.get(), model.get(), nullptr);
        // Set after the model is built and undone at the end of each pass, so only the upload runs
        // under these display options.
        const ScopedDisplayOptions walk(options);

        EXPECT_EQ(data.UploadMervaneXMLFiles(PDEData::kWorkflowCreateJob), 0);
        // Finding the hidden inputs must not leave other display options behind for the caller.
        EXPECT_EQ(KZOPPD::Options(), options);
        EXPECT_EQ(standIn.CallNames(),
                  (Names{"load", "MVOpenSession", "MVCreateNewJobEx", "MVCloseSession", "unload"}));
    }
}

TEST_F(WorkflowUploadTest, LibraryIsUnloadedAfterEveryUpload) {
    auto model = WorkflowModel(GoodInputs());
    PDEData data(mSession.get(), model.get(), nullptr);

    // The stand-in numbers its jobs from 1001 afresh each time it is loaded.
    for (int upload = 0; upload < 2; ++upload)
        EXPECT_EQ(IdentifierBlocksIn(CommitAndRead(data)), IdentifierBlocks("1001"));
    // Two full rounds: a library kept loaded after the first would show only one "load" and one
    // "unload".
    EXPECT_EQ(mStandIn.CallNames(),
              (Names{"load", "MVOpenSession", "MVCreateNewJobEx", "MVCloseSession", "unload",
                     "load", "MVOpenSession", "MVCreateNewJobEx", "MVCloseSession", "unload"}));
}

TEST_F(WorkflowUploadTest, JobNameIsCutToItsLimitWithoutSplittingACharacter) {
    // 200 characters of two bytes make 400. A cut at 255 would split the 128th character, so 254
    // bytes, or 127 whole characters, are expected.
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9"; // U+00E9, two bytes
    // Each case has a label, the job name to set and the name the library should receive. A
    // missing name is sent as an empty string and does not stop the upload.
    const std::vector<std::tuple<const char*, std::optional<std::string>, std::string>> cases = {
        {"no job name", std::nullopt, ""},
        {"255 bytes", std::string(255, 'j'), std::string(255, 'j')},
        {"256 bytes", std::string(256, 'j'), std::string(255, 'j')},
        {"two-byte characters", accents, accents.substr(0, 254)},
    };
    for (const auto& [name, jobName, recorded] : cases) {
        SCOPED_TRACE(name);
        WorkflowStandIn standIn;
        // The ticket is shared by all the cases, so a name left from an earlier one is removed
        // before the next is set.
        mSettings->removeItem("com.apple.print.JobInfo.PMJobName");
        if (jobName)
            SetJobName(*jobName);
        auto model = WorkflowModel(GoodInputs());
        PDEData data(mSession.get(), model.get(), nullptr);

        EXPECT_EQ(data.UploadMervaneXMLFiles(PDEData::kWorkflowCreateJob), 0);
        const auto calls = standIn.Calls();
        ASSERT_EQ(calls.size(), 5u);
        EXPECT_EQ(calls[2]["jobName"], recorded);
    }
}

} // namespace
