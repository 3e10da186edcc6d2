/*
 * Commits jobs whose models carry job notes and checks what reaches the data file: plain notes as
 * comments, protected notes as hexadecimal, and the user name and password together as one token.
 * The fixture installs its own key material, since protected notes and the token cannot be made
 * without it, and adds page format and layout settings so that header comments appear too. Tests
 * build or parse a model, hand it to PDEData, commit, and compare the blocks read back by
 * injection site. Other tests search the file, its blocks and the console output for the password.
 */
#include "JobDataTestSupport.h"

#include "PPDX/PPDObjects/Controls/JobNoteFlag.h"
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"
#include "security/KZOJobNoteList.h"
#include "security/SecurityKeys.h"

#include <regex>
#include <sstream>

namespace {

using Blocks = std::vector<PostScriptDataBlock>;

// The tests search for this text in files and output, so it must not occur there for another
// reason, such as being part of a fixture PPD.
constexpr const char* kSecret = "Xq7-pass-0423";

// Key material of the test's own for the life of the object.
class JobNoteKeys {
public:
    JobNoteKeys() {
        mPrevious = SetSecurityKeySource([](SecurityKey key) -> std::optional<SecretBytes> {
            std::vector<uint8_t> bytes(SecurityKeySize(key));
            // Fills the key with a repeatable pattern that depends on its enum value, so different
            // keys get different bytes. The results stay within 0x30 to 0x6F; for a key of value
            // 0, byte 0 is 0x30 and byte 10 is 0x30 + 70 % 64 = 0x36.
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = uint8_t(0x30 + (i * 7 + int(key)) % 64);
            return SecretBytes(std::move(bytes));
        });
    }
    // Hands back the source that was active before, so later tests do not run on this test's keys.
    ~JobNoteKeys() { SetSecurityKeySource(std::move(mPrevious)); }

private:
    SecurityKeySource mPrevious;
};

class JobNotesInJobDataTest : public JobDataTest {
protected:
    void SetUp() override {
        JobDataTest::SetUp();
        mSession->setTicket(kPMPageFormatTicket, mPageFormat);
        // These settings surface as header comments in the commit: orientation 2 as Landscape, and
        // the layout, although only 1 by 1, as the n-up comment.
        mPageFormat->setInt32("host", "com.apple.print.PageFormat.PMOrientation", 2);
        mSettings->setInt32("host", "com.apple.print.PrintSettings.PMLayoutRows", 1);
        mSettings->setInt32("host", "com.apple.print.PrintSettings.PMLayoutColumns", 1);
    }

    // The model takes ownership of the note; the returned pointer is valid only while the model
    // keeps it. The template is passed along with its length, and an empty one means the note has
    // no code of its own.
    static PPDXJobNote* AddNote(KZOPPD& model, const char* keyword, const char* text,
                                JobNoteFlag flags = {}, const std::string& tmpl = {}) {
        return model.AddControl(std::make_unique<PPDXJobNote>(
            keyword, platform::String::fromUtf8(keyword), PPDXControlFlags{}, tmpl.c_str(),
            int32_t(tmpl.size()), text, "English", true, 255, flags, 0));
    }
    static void AddSpecial(KZOPPD& model, const char* keyword, const char* value) {
        model.AddControl(
            std::make_unique<PPDXSpecialOption>(keyword, platform::String::fromUtf8(keyword),
                                                PPDXControlFlags{}, value, std::string(), false));
    }

    // A model with plain options, a print size, an authenticating user and a note.
    std::unique_ptr<KZOPPD> AuthenticatingModel() {
        auto model = Parse("print-size-and-page-size.ppd");
        AddSpecial(*model, "*KZOAuthenticateWithLDAP", "True");
        AddNote(*model, "*Notes1", "Hello");
        // The commit test reads this name back with its slash doubled, as dom//:dana.
        AddNote(*model, "*KZUserAuthName", "dom/:dana", {}, "(<*KZUserAuthName>) setuser\n");
        AddNote(*model, "*KZUserAuthPwd", kSecret, {}, "(<*KZUserAuthPwd>) setpassword\n");
        return model;
    }

    // Being a member, this installs the keys before SetUp and removes them after TearDown, so they
    // cover the whole test.
    JobNoteKeys mKeys;
    platform::TicketRef mPageFormat =
        platform::Ticket::create(std::string(platform::kPageFormatTicketKind));
};

TEST_F(JobNotesInJobDataTest, NotesFollowTheOptionCodeAndMMPairsAndPrecedeTheLaterSteps) {
    auto model = AuthenticatingModel();
    PDEData data(mSession.get(), model.get(), nullptr);
    data.AddMMPair(L"*KZMMTray", L"3");
    const Blocks blocks = CommitAndRead(data);

    // Drops the suppression entries so that the comparison covers just the order of the remaining
    // blocks.
    std::vector<PostScriptInjectionSite> sites;
    for (const auto& block : blocks)
        if (block.site != kPSSiteSuppressedOptions)
            sites.push_back(block.site);
    const std::vector<PostScriptInjectionSite> expectedSites = {
        kPSSiteFeatureCode,    // *PageSize
        kPSSiteFeatureCode,    // the MM pair
        kPSSiteHeaderComments, // n-up
        kPSSiteHeaderComments, // orientation
        kPSSiteJobNote,        // *Notes1
        kPSSiteFeatureCode,    // its block
        kPSSiteJobNote,        // the token
        kPSSiteFeatureCode,    // print size
    };
    ASSERT_EQ(sites, expectedSites);
    EXPECT_EQ(At(blocks, kPSSiteHeaderComments),
              (std::vector<std::string>{"%%MacCoreNUp: true\n", "%%Orientation: Landscape\n"}));
    const auto comments = At(blocks, kPSSiteJobNote);
    // This note has no encrypt flag, so its text goes out readable.
    EXPECT_EQ(comments[0], "%%KZOCustom1: Hello\n");
    // The name and password notes share this one comment, whose value is limited to the base64
    // alphabet. Only its form can be checked here, not its content.
    EXPECT_TRUE(std::regex_match(comments[1], std::regex("%%KZOUATag: [A-Za-z0-9+/=]+\n")))
        << comments[1];
    // The user name keeps its directory form in the model, and so in the saved values.
    const ScopedDisplayOptions everything(kDisplayEverything);
    EXPECT_STREQ(
        static_cast<PPDXJobNote*>(model->GetControls()->Lookup("*KZUserAuthName"))->GetNotes(),
        "dom//:dana");
}

// Without key material the notes cannot go out protected, and a job without them
// is not the job the user asked for: the commit fails and writes no data file.
TEST_F(JobNotesInJobDataTest, MissingKeyMaterialFailsTheCommit) {
    // Replaces the fixture's keys with a source that has none. It must stay in place until the
    // commit has run, because that is when the missing keys have to show.
    SecurityKeySource previous = SetSecurityKeySource(
        [](SecurityKey) -> std::optional<SecretBytes> { return std::nullopt; });
    auto model = AuthenticatingModel();
    // The encrypt flag makes this note need a key as well, in addition to the user token.
    JobNoteFlag encrypt;
    encrypt.Set(JobNoteFlag::kEncrypt);
    AddNote(*model, "*Notes2", "Protected", encrypt);
    PDEData data(mSession.get(), model.get(), nullptr);
    // Commits by hand instead of through CommitAndRead, because the status and the absence of a
    // file are what is being checked.
    PrintSettingsTicket printSettings(mSession.get());
    KZOJobTicket jobTicket(&printSettings, CreatePostscriptDataFileKey());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int32_t status = CommitJob(data, jobTicket, mClient).status;
    // Should the commit write a data file after all, the test still removes it.
    if (!jobTicket.GetDataFilePath().empty())
        mMade.push_back(jobTicket.GetDataFilePath());
    const std::string printed =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    // Restores the fixture's keys before the checks, with the commit already finished.
    SetSecurityKeySource(std::move(previous));

    EXPECT_EQ(status, KZOJobNoteList::kNoKeyMaterial);
    EXPECT_TRUE(jobTicket.GetDataFilePath().empty());
    platform::StringRef path;
    // A nonzero result means the print settings hold no data file entry, so nothing points the
    // printer side at a file.
    EXPECT_NE(printSettings.Get(kPDEPostscriptDataFileKey, path), 0);
    EXPECT_EQ(printed.find(kSecret), std::string::npos);
}

TEST_F(JobNotesInJobDataTest, CommittedDataFileNeverHoldsThePasswordInTheClear) {
    auto model = AuthenticatingModel();
    PDEData data(mSession.get(), model.get(), nullptr);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const Blocks blocks = CommitAndRead(data);
    const std::string printed =
        ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    ASSERT_FALSE(blocks.empty());
    // CommitAndRead adds the path of the file it wrote to mMade, which is how the raw file is
    // found below.
    ASSERT_EQ(mMade.size(), 1u);

    std::ifstream in(mMade.front(), std::ios::binary);
    std::stringstream file;
    file << in.rdbuf();
    std::string decoded;
    // The raw file and the parsed blocks are searched separately, because an encoding used by the
    // file could hide the text from a plain search.
    for (const auto& block : blocks)
        decoded += block.bytes;
    // As text and as the hexadecimal string a template would make of it.
    std::string hex;
    for (const char* p = kSecret; *p; ++p) {
        static const char digits[] = "0123456789ABCDEF";
        // High half first, so the letter p, 0x70, becomes 70.
        hex += digits[uint8_t(*p) >> 4];
        hex += digits[uint8_t(*p) & 0xf];
    }
    for (const std::string& form : {std::string(kSecret), hex}) {
        EXPECT_EQ(file.str().find(form), std::string::npos) << form;
        EXPECT_EQ(decoded.find(form), std::string::npos) << form;
        EXPECT_EQ(printed.find(form), std::string::npos) << form;
    }
    // The password note itself is still in the model for the next dialog.
    const ScopedDisplayOptions everything(kDisplayEverything);
    EXPECT_STREQ(
        static_cast<PPDXJobNote*>(model->GetControls()->Lookup("*KZUserAuthPwd"))->GetNotes(),
        kSecret);
}

} // namespace

namespace {

TEST_F(JobNotesInJobDataTest, NotesOfAParsedPPDGoOutProtectedAndAsTheToken) {
    auto model = Parse("job-notes-user-authentication.ppd");
    // Fills the notes that the PPD itself declares, where the tests above add theirs to the model
    // by hand.
    Set(*model, "*KZUserAuthName", "dom/:erin");
    Set(*model, "*KZUserAuthPwd", kSecret);
    PDEData data(mSession.get(), model.get(), nullptr);
    const Blocks blocks = CommitAndRead(data);

    const auto comments = At(blocks, kPSSiteJobNote);
    ASSERT_EQ(comments.size(), 2u);
    // "*UseSpecialAlgorithm" 2: AES, one block for the five letters of the default.
    EXPECT_TRUE(std::regex_match(comments[0], std::regex("%%KZOCustom1: [0-9A-F]{32}\n")))
        << comments[0];
    EXPECT_TRUE(std::regex_match(comments[1], std::regex("%%KZOUATag: [A-Za-z0-9+/=]+\n")))
        << comments[1];
    // Only the protected note's block: the user name and password blocks are for copiers.
    const auto code = At(blocks, kPSSiteFeatureCode);
    ASSERT_EQ(code.size(), 2u);
    // Only the page size and the protected note have feature code; a third block would mean that a
    // user name or password template had been written out.
    EXPECT_EQ(code[0], Feature("*PageSize", "A4", "a4\n"));
    EXPECT_TRUE(std::regex_match(
        code[1], std::regex("%%BeginFeature: \\*Notes1 [0-9A-F]{32}\n%%EmptyOption\n\n"
                            "%%EndFeature\n")))
        << code[1];
    // Joins the blocks of every site, so a leak is found wherever it was written.
    std::string all;
    for (const auto& block : blocks)
        all += block.bytes;
    EXPECT_EQ(all.find(kSecret), std::string::npos);
    EXPECT_EQ(all.find("Hello"), std::string::npos);
}

} // namespace
