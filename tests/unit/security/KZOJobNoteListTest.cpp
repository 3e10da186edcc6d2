/*
 * Runs whole jobs through KZOJobNoteList and checks the PostScript they add at three sites: header
 * comments, job-note comments and feature code. A typical test fills a JobNoteJob with special
 * options and notes, calls run(), then reads the added bytes back by site. The order in which
 * notes are added matters, because a user name has to come before its password for a token to be
 * made. Protected notes and tokens are opened again with the same key material that made them. The
 * last tests save the job's data file and scan its raw and decoded bytes for the password.
 */
#include "security/KZOJobNoteList.h"

#include "pde/PostScriptDataFile.h"
#include "security/JobNoteSpecialOptions.h"

#include "platform/foundation/TextEncoding.h"

#include "JobNoteCipher.h"
#include "JobNoteJob.h"
#include "ScopedTextEncodings.h"
#include "TestKeys.h"
#include "TokenCredentials.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace jobnotetest;

namespace {

constexpr const char* kUserName = "*KZUserAuthName";
constexpr const char* kPassword = "*KZUserAuthPwd";
// Ten characters that occur nowhere else in the jobs, so finding them in any output means that the
// password itself got there.
constexpr const char* kSecret = "Pw0rd-7391";

// Every byte the job added, for scans.
std::string everything(const JobNoteJob& job) {
    // The pairs are joined in the order they were added, with no separator and whatever their
    // site, so one find() covers headers, comments and feature blocks together.
    std::string bytes;
    for (const auto& pair : job.pairs())
        bytes += pair.bytes;
    return bytes;
}

// Strips the 12-character head and the closing newline, which leaves the encoded token for
// openToken(). Mismatches use EXPECT because gtest's ASSERT macros cannot be used in a function
// that returns a value.
std::string tokenOf(const std::string& comment) {
    const std::string head = "%%KZOUATag: ";
    EXPECT_EQ(comment.rfind(head, 0), 0u) << comment;
    EXPECT_EQ(comment.back(), '\n');
    return comment.substr(head.size(), comment.size() - head.size() - 1);
}

class KZOJobNoteListTest : public ::testing::Test {
protected:
    // Replaces the configured key source while it lives. gtest builds a new fixture for each test,
    // so the keys are in place before the body runs and gone after it.
    TestKeys mKeys;
};

// Header comments

TEST_F(KZOJobNoteListTest, HeaderCommentsFollowOrientationAndPagesPerSheet) {
    struct Case {
        int32_t orientation;
        int32_t rows, columns; // 0: no layout items
        std::vector<std::string> comments;
        int32_t status;
    };
    const std::string nUp = "%%MacCoreNUp: true\n";
    const std::string portrait = "%%Orientation: Portrait\n";
    const std::string landscape = "%%Orientation: Landscape\n";
    // Orientations 1 and 3 count as portrait, 2 and 4 as landscape. Two or six pages per sheet
    // swap them and one or four keep them: orientation 2 at 1x2 gives Portrait, while orientation
    // 4 at 2x2 stays Landscape.
    const Case cases[] = {
        {1, 2, 1, {nUp, landscape}, 0}, // 2-up portrait turns the sheet
        {1, 1, 1, {nUp, portrait}, 0},
        {2, 1, 2, {nUp, portrait}, 0},
        {3, 3, 2, {nUp, landscape}, 0}, // 6-up reverse portrait
        {4, 2, 2, {nUp, landscape}, 0}, // 4-up keeps the orientation
        {3, 1, 1, {nUp, portrait}, 0},
        {2, 0, 0, {landscape}, kJobTicketNoSessionItem}, // no layout: no n-up comment
        {1, 0, 0, {portrait}, kJobTicketNoSessionItem},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.orientation) + " " + std::to_string(c.rows) + "x" +
                     std::to_string(c.columns));
        JobNoteJob job;
        job.addNote("*Notes1", "Hello");
        job.addNote("*Notes2", "World");
        job.setOrientation(c.orientation);
        // Without a layout, run() reports kJobTicketNoSessionItem but still writes the orientation
        // comment, taken unturned from the page format.
        if (c.rows != 0)
            job.setLayout(c.rows, c.columns);
        EXPECT_EQ(job.run(), c.status);
        EXPECT_EQ(job.at(kPSSiteHeaderComments), c.comments);
        // The value read is the page format's own, not the turned one: the first case reads 1
        // although its comment says Landscape.
        EXPECT_EQ(job.orientationRead(), c.orientation);
        // A layout that cannot be read costs the header, never a note.
        EXPECT_EQ(job.at(kPSSiteJobNote).size(), 2u);
        EXPECT_EQ(job.at(kPSSiteFeatureCode).size(), 2u);
        // The header comes first.
        EXPECT_EQ(job.pairs().front().site, kPSSiteHeaderComments);
    }
}

// The header depends on the page format as a whole. Even with a 2x1 layout present, neither the
// n-up nor the orientation comment goes out, and the orientation read stays 0. The status reports
// the gap while both notes are written as usual.
TEST_F(KZOJobNoteListTest, MissingPageFormatWritesNoHeaderButEveryNote) {
    JobNoteJob job;
    job.addNote("*Notes1", "Hello");
    job.addNote("*Notes2", "World");
    job.setLayout(2, 1);
    job.removePageFormat();
    EXPECT_EQ(job.run(), kJobTicketNoSessionItem);
    EXPECT_TRUE(job.at(kPSSiteHeaderComments).empty());
    EXPECT_EQ(job.orientationRead(), 0);
    EXPECT_EQ(job.at(kPSSiteJobNote),
              (std::vector<std::string>{"%%KZOCustom1: Hello\n", "%%KZOCustom2: World\n"}));
    EXPECT_EQ(job.at(kPSSiteFeatureCode).size(), 2u);
}

// Notes

TEST_F(KZOJobNoteListTest, PlainNoteWritesItsCommentThenItsFeatureBlock) {
    JobNoteJob job;
    // The layout is needed for a status of 0; without one, run() answers kJobTicketNoSessionItem.
    job.setLayout(1, 1);
    job.addNote("*Notes1", "Hello");
    ASSERT_EQ(job.run(), 0);
    const auto pairs = job.pairs();
    // Two header comments (n-up and orientation) take positions 0 and 1, so the note's own pairs
    // are 2 and 3.
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[2].site, kPSSiteJobNote);
    EXPECT_EQ(pairs[2].bytes, "%%KZOCustom1: Hello\n");
    EXPECT_EQ(pairs[3].site, kPSSiteFeatureCode);
    // A note added without a template gets the %%EmptyOption line and an empty line as the body of
    // its block.
    EXPECT_EQ(pairs[3].bytes, "%%BeginFeature: *Notes1 Hello\n%%EmptyOption\n\n%%EndFeature\n");
}

TEST_F(KZOJobNoteListTest, EachMappedKeywordGetsItsCommentHead) {
    struct Case {
        const char* keyword;
        const char* comment;
    };
    // The number in the comment does not follow the one in the keyword: *Instruct takes
    // KZOCustom3, which pushes *Notes3 to KZOCustom4. The user name and password keywords are in
    // the map too, but they produce a token instead of a plain comment, so they have their own
    // tests below.
    const Case cases[] = {
        {"*Notes1", "%%KZOCustom1: t\n"},         {"*Notes2", "%%KZOCustom2: t\n"},
        {"*Instruct", "%%KZOCustom3: t\n"},       {"*Notes3", "%%KZOCustom4: t\n"},
        {"*Resume", "%%PersPassword: t\n"},       {"*DeptPassword", "%%DeptPassword: t\n"},
        {"*KZOPrintTime", "%%KZOPrintTime: t\n"},
    };
    for (const auto& c : cases) {
        JobNoteJob job;
        job.addNote(c.keyword, "t");
        // No layout is set, so the status would only report that; the written pairs are what
        // counts here.
        job.run();
        EXPECT_EQ(job.at(kPSSiteJobNote), std::vector<std::string>{c.comment}) << c.keyword;
        EXPECT_EQ(job.at(kPSSiteFeatureCode).size(), 1u) << c.keyword;
    }
}

TEST_F(KZOJobNoteListTest, EncryptedNoteGoesOutOnlyInItsProtectedForm) {
    struct Case {
        const char* algorithm;
        const char* key;
        bool aes;
        size_t offset;
    };
    // Algorithm "2" selects AES and its absence DES. Key number n starts the key at byte (n - 1) *
    // 8 of the table, so "3" gives offset 16 and "4" gives 24; without a key number the offset is
    // 0.
    const Case cases[] = {{nullptr, nullptr, false, 0},
                          {nullptr, "3", false, 16},
                          {"2", nullptr, true, 0},
                          {"2", "2", true, 8},
                          {"2", "4", true, 24}};
    const auto& table = mKeys[SecurityKey::JobNoteKeyTable];
    const auto& iv = mKeys[SecurityKey::JobNoteIV];
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.aes ? "AES " : "DES ") + std::to_string(c.offset));
        JobNoteJob job;
        if (c.algorithm)
            job.addSpecial(kUseSpecialAlgorithm, c.algorithm);
        if (c.key)
            job.addSpecial(kUseSpecialKey, c.key);
        PPDXJobNote* note = job.addNote("*Notes1", "Hello", kEncrypt);
        ASSERT_EQ(job.run(), kJobTicketNoSessionItem); // no layout items

        const auto comments = job.at(kPSSiteJobNote);
        ASSERT_EQ(comments.size(), 1u);
        std::smatch match;
        // "Hello" fits one padded block with either cipher: 8 bytes make 16 hexadecimal digits for
        // DES, 16 bytes make 32 for AES.
        const std::string digits = c.aes ? "32" : "16";
        ASSERT_TRUE(std::regex_match(comments[0], match,
                                     std::regex("%%KZOCustom1: ([0-9A-F]{" + digits + "})\n")))
            << comments[0];
        const std::string hex = match[1];
        // Decrypting with the expected key slice, rather than comparing with stored digits, proves
        // both the choice of cipher and the choice of key.
        EXPECT_EQ(decryptHex(hex, c.aes, table.data() + c.offset, iv.data()),
                  paddedPlain("Hello", c.aes));

        // The feature block carries the same protected form in place of the text.
        const auto blocks = job.at(kPSSiteFeatureCode);
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0],
                  "%%BeginFeature: *Notes1 " + hex + "\n%%EmptyOption\n\n%%EndFeature\n");
        // Looks across all sites at once, so a clear copy in the header or in a second pair would
        // fail as well.
        EXPECT_EQ(everything(job).find("Hello"), std::string::npos);
        // The model keeps the text.
        EXPECT_STREQ(note->GetNotes(), "Hello");
    }
}

// A keyword that is not in the map has no comment head, so only the feature block remains. The
// block also shows that a run of consecutive numbers is shortened: "1,2,3" becomes "1-3".
TEST_F(KZOJobNoteListTest, NoteOutsideTheMapWritesOnlyItsFeatureBlock) {
    JobNoteJob job;
    job.addNote("*KZMailboxNum", "1,2,3");
    job.run();
    EXPECT_TRUE(job.at(kPSSiteJobNote).empty());
    EXPECT_EQ(job.at(kPSSiteFeatureCode),
              std::vector<std::string>{
                  "%%BeginFeature: *KZMailboxNum 1-3\n%%EmptyOption\n\n%%EndFeature\n"});
}

TEST_F(KZOJobNoteListTest, NotesWithoutTextAddNothing) {
    JobNoteJob job;
    job.addNote("*Notes2", "");
    job.addNote("*Notes1", nullptr);
    job.addNote("*KZMailboxNum", "");
    // The Encrypt flag makes no difference to an empty text: no padded empty block is written in
    // its place.
    job.addNote("*Notes3", "", kEncrypt);
    job.run();
    EXPECT_TRUE(job.at(kPSSiteJobNote).empty());
    EXPECT_TRUE(job.at(kPSSiteFeatureCode).empty());
}

TEST_F(KZOJobNoteListTest, EncryptedNoteIsLeftOutWhenTheKeyIsNotConfigured) {
    // These keys take over from the fixture's while they live, so removing the table here leaves
    // mKeys itself complete.
    TestKeys keys(3);
    keys.remove(SecurityKey::JobNoteKeyTable);
    JobNoteJob job;
    // With the layout in place, the missing key is the only thing that can set the status.
    job.setLayout(1, 1);
    job.addNote("*Notes1", "Confidential", kEncrypt);
    job.addNote("*Notes2", "Open");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(job.run(), KZOJobNoteList::kNoKeyMaterial);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The message must name the setting so that it can be configured, yet must not quote the note.
    EXPECT_NE(printed.find("JobNoteKeyTable"), std::string::npos);
    EXPECT_EQ(printed.find("Confidential"), std::string::npos);
    // Only the note that needed the key is dropped. The open note after it keeps both its comment
    // and its block, and the other note does not fall back to clear text.
    EXPECT_EQ(job.at(kPSSiteJobNote), std::vector<std::string>{"%%KZOCustom2: Open\n"});
    EXPECT_EQ(job.at(kPSSiteFeatureCode).size(), 1u);
    EXPECT_EQ(everything(job).find("Confidential"), std::string::npos);
}

TEST_F(KZOJobNoteListTest, InvalidTicketAddsNothing) {
    JobNoteJob job;
    job.addNote("*Notes1", "Hello");
    // The list is built directly instead of through run(), because the test has to pass its own
    // tickets: first null, then one made around a null job.
    KZOJobNoteList list(&job.model(), false);
    EXPECT_EQ(list.outInjectionData(nullptr, &job.session()), platform::kBadParameter);
    KZOJobTicket invalid(nullptr, platform::String::fromUtf8(JobNoteJob::kDataKey));
    ASSERT_FALSE(invalid.IsValid());
    EXPECT_EQ(list.outInjectionData(&invalid, &job.session()), platform::kBadParameter);
    // The ticket must be rejected before anything is added to it, so its count stays 0.
    EXPECT_EQ(invalid.GetCount(), 0);
}

TEST_F(KZOJobNoteListTest, ListHoldsEveryJobNoteInModelOrderAndLeavesNotesOnAlone) {
    JobNoteJob job;
    PPDXJobNote* a = job.addNote("*Notes2", "a");
    // Placed between the two notes to show that special options are passed over: the list holds
    // two entries, and b directly follows a.
    job.addSpecial(kCopierUserAuth, "True");
    PPDXJobNote* b = job.addNote("*Notes1", "b");
    b->SetNotesOnValue(true);
    {
        // With false as its second argument, the list changes no note's on value: a stays off and
        // b stays on. With true, as further down, it switches a on.
        KZOJobNoteList list(&job.model(), false);
        ASSERT_EQ(list.count(), 2u);
        EXPECT_EQ(static_cast<KZOJobNote*>(list.index(0))->GetJobNote(), a);
        EXPECT_EQ(static_cast<KZOJobNote*>(list.index(1))->GetJobNote(), b);
        // The list publishes its model through the global pointer for as long as it lives, which
        // is why the inner scope ends before the pointer is checked for null.
        EXPECT_EQ(gJobNoteModel, &job.model());
        EXPECT_FALSE(a->GetNotesOnValue());
        EXPECT_TRUE(b->GetNotesOnValue());
    }
    EXPECT_EQ(gJobNoteModel, nullptr);
    KZOJobNoteList on(&job.model(), true);
    EXPECT_TRUE(a->GetNotesOnValue());
}

// User authentication

TEST_F(KZOJobNoteListTest, LDAPUserNameIsRewrittenInTheTokenAndTheModel) {
    struct Case {
        const char* userName;
        const char* rewritten;
    };
    // A slash is added at the first "/:" only, so "x/:y/:z" becomes "x//:y/:z". Names that already
    // contain "//" stay as they are, even when a single "/:" follows later as in "a//b/:c".
    // Without "/:" there is nothing to change, so "end/" is kept.
    const Case cases[] = {
        {"dom/:name", "dom//:name"}, {"a//b/:c", "a//b/:c"},       {"x/:y/:z", "x//:y/:z"},
        {"plain", "plain"},          {"dom//:name", "dom//:name"}, {"end/", "end/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userName);
        JobNoteJob job;
        job.addSpecial(kKZOAuthenticateWithLDAP, "True");
        PPDXJobNote* user = job.addNote(kUserName, c.userName);
        job.addNote(kPassword, kSecret);
        job.run();
        // The rewritten name is stored back in the note, so a feature block made from the same
        // note carries it too.
        EXPECT_STREQ(user->GetNotes(), c.rewritten);
        const auto comments = job.at(kPSSiteJobNote);
        // Two notes give one comment: the user name writes nothing by itself, and the password
        // note writes the token that holds both.
        ASSERT_EQ(comments.size(), 1u);
        Credentials credentials =
            openToken(tokenOf(comments[0]), mKeys[SecurityKey::AuthMasterKey]);
        ASSERT_TRUE(credentials.opened);
        EXPECT_EQ(credentials.userName, c.rewritten);
        EXPECT_EQ(credentials.password, kSecret);
        // Neither note's feature block goes out without copier authentication.
        EXPECT_TRUE(job.at(kPSSiteFeatureCode).empty());
        EXPECT_EQ(everything(job).find(kSecret), std::string::npos);
    }
}

TEST_F(KZOJobNoteListTest, TokenCarriesTheUserNameInUTF8) {
    // Note text is held in the application encoding. In ISO 8859-1 the byte F6 is an o with
    // diaeresis, which UTF-8 spells as the two bytes C3 B6, so the token's name is one byte longer
    // than the note's.
    const ScopedApplicationEncoding latin1(platform::TextEncoding::Iso8859_1);
    JobNoteJob job;
    job.addSpecial(kKZOAuthenticateWithLDAP, "True");
    job.addNote(kUserName, "J\xF6rg");
    job.addNote(kPassword, kSecret);
    job.run();
    const auto comments = job.at(kPSSiteJobNote);
    ASSERT_EQ(comments.size(), 1u);
    Credentials credentials = openToken(tokenOf(comments[0]), mKeys[SecurityKey::AuthMasterKey]);
    ASSERT_TRUE(credentials.opened);
    EXPECT_EQ(credentials.userName, "J\xC3\xB6rg");
    EXPECT_EQ(credentials.password, kSecret);
}

// The token needs a user name that was met earlier in the model. If the password comes first, it
// is dropped completely, even though both authentication options are on and it has a template for
// its block.
TEST_F(KZOJobNoteListTest, PasswordBeforeTheUserNameAddsNothingAtAll) {
    JobNoteJob job;
    job.addSpecial(kKZOAuthenticateWithLDAP, "True");
    job.addSpecial(kCopierUserAuth, "True");
    job.addNote(kPassword, kSecret, {}, "(<*KZUserAuthPwd>) setpassword\n");
    job.addNote(kUserName, "alice", {}, "(<*KZUserAuthName>) setuser\n");
    job.run();
    EXPECT_TRUE(job.at(kPSSiteJobNote).empty());
    // Only the user name's block: the password note wrote nothing.
    const auto blocks = job.at(kPSSiteFeatureCode);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].rfind("%%BeginFeature: *KZUserAuthName alice\n", 0), 0u);
    EXPECT_EQ(everything(job).find(kSecret), std::string::npos);
    // The tag head must be missing too, not just the token after it.
    EXPECT_EQ(everything(job).find("%%KZOUATag"), std::string::npos);
}

// With no LDAP option there is no token to carry the password, and with no copier authentication
// there is no block for it either. The user name is then treated like any other note and gets its
// block.
TEST_F(KZOJobNoteListTest, WithoutLDAPTheUserNameWritesItsBlockAndThePasswordNothing) {
    JobNoteJob job;
    job.addNote(kUserName, "alice");
    job.addNote(kPassword, kSecret);
    job.run();
    EXPECT_TRUE(job.at(kPSSiteJobNote).empty());
    EXPECT_EQ(job.at(kPSSiteFeatureCode),
              std::vector<std::string>{"%%BeginFeature: *KZUserAuthName "
                                       "alice\n%%EmptyOption\n\n%%EndFeature\n"});
    EXPECT_EQ(everything(job).find(kSecret), std::string::npos);
}

TEST_F(KZOJobNoteListTest, UserNameWithoutTextStillArmsTheToken) {
    JobNoteJob job;
    job.addSpecial(kKZOAuthenticateWithLDAP, "True");
    // A null text still counts as having met the user name, so the password note that follows
    // writes a token. That token opens correctly but holds neither a name nor the password.
    job.addNote(kUserName, nullptr);
    job.addNote(kPassword, kSecret);
    job.run();
    const auto comments = job.at(kPSSiteJobNote);
    ASSERT_EQ(comments.size(), 1u);
    // An empty user name packs no credentials at all.
    Credentials credentials = openToken(tokenOf(comments[0]), mKeys[SecurityKey::AuthMasterKey]);
    ASSERT_TRUE(credentials.opened);
    EXPECT_EQ(credentials.userName, "");
    EXPECT_EQ(credentials.password, "");
}

TEST_F(KZOJobNoteListTest, TokenThatCannotBeMadeLeavesTheTagHeadAlone) {
    TestKeys keys(5);
    keys.remove(SecurityKey::AuthMasterKey);
    JobNoteJob job;
    job.addSpecial(kKZOAuthenticateWithLDAP, "True");
    job.addNote(kUserName, "alice");
    job.addNote(kPassword, kSecret);
    ::testing::internal::CaptureStderr();
    job.run();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    // The pair ends straight after the head, with no token and no newline, so tokenOf() cannot be
    // used on it.
    EXPECT_EQ(job.at(kPSSiteJobNote), std::vector<std::string>{"%%KZOUATag: "});
    EXPECT_EQ(printed.find(kSecret), std::string::npos);
    EXPECT_EQ(everything(job).find(kSecret), std::string::npos);
}

TEST_F(KZOJobNoteListTest, CopierAuthenticationAlsoWritesBothBlocksAsTheTemplatesMakeThem) {
    JobNoteJob job;
    job.addSpecial(kKZOAuthenticateWithLDAP, "True");
    job.addSpecial(kCopierUserAuth, "True");
    job.addNote(kUserName, "dom/:bob", {}, "(<*KZUserAuthName>) setuser\n");
    job.addNote(kPassword, "pw", {}, "(<*KZUserAuthPwd>) setpassword\n");
    job.run();
    const auto comments = job.at(kPSSiteJobNote);
    ASSERT_EQ(comments.size(), 1u);
    Credentials credentials = openToken(tokenOf(comments[0]), mKeys[SecurityKey::AuthMasterKey]);
    EXPECT_EQ(credentials.userName, "dom//:bob");
    EXPECT_EQ(credentials.password, "pw");
    // The template's "(<*keyword>)" is replaced as a whole, parentheses included, by a PostScript
    // hexadecimal string of the text: "pw" becomes <7077>. The name is already rewritten by then,
    // so both its %%BeginFeature line and its hexadecimal string contain the doubled slash.
    EXPECT_EQ(job.at(kPSSiteFeatureCode),
              (std::vector<std::string>{
                  "%%BeginFeature: *KZUserAuthName dom//:bob\n<646F6D2F2F3A626F62> "
                  "setuser\n%%EndFeature\n",
                  "%%BeginFeature: *KZUserAuthPwd pw\n<7077> setpassword\n%%EndFeature\n"}));
}

TEST_F(KZOJobNoteListTest, EncryptedPasswordIsPackedAsItsTextIntoTheToken) {
    // The Encrypt flag protects the copier's block; the token carries the password itself.
    const auto& table = mKeys[SecurityKey::JobNoteKeyTable];
    JobNoteJob job;
    job.addSpecial(kKZOAuthenticateWithLDAP, "True");
    job.addSpecial(kCopierUserAuth, "True");
    job.addNote(kUserName, "bob");
    PPDXJobNote* password = job.addNote(kPassword, kSecret, kEncrypt);
    job.run();
    const auto comments = job.at(kPSSiteJobNote);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(openToken(tokenOf(comments[0]), mKeys[SecurityKey::AuthMasterKey]).password, kSecret);
    const auto blocks = job.at(kPSSiteFeatureCode);
    ASSERT_EQ(blocks.size(), 2u);
    std::smatch match;
    // Ten characters pad to two DES blocks of 8 bytes, hence 32 digits.
    ASSERT_TRUE(std::regex_search(blocks[1], match,
                                  std::regex("^%%BeginFeature: \\*KZUserAuthPwd ([0-9A-F]{32})\n")))
        << blocks[1];
    // No key number is set, so the key starts at the beginning of the table. DES is opened here
    // without an initialization vector.
    EXPECT_EQ(decryptHex(match[1], false, table.data(), nullptr), paddedPlain(kSecret, false));
    EXPECT_EQ(everything(job).find(kSecret), std::string::npos);
    EXPECT_STREQ(password->GetNotes(), kSecret);
}

// The whole data file

class KZOJobNoteDataFileTest : public KZOJobNoteListTest {
protected:
    // Runs after a failed assertion too, so saved data files do not pile up between runs.
    void TearDown() override {
        for (const auto& path : mMade)
            std::filesystem::remove(path);
    }

    // Runs a job with user authentication and other notes, saves its data file and
    // answers the file's bytes and its decoded blocks, with what the run printed.
    std::string runAndSave(bool copierAuth, std::string& printed) {
        JobNoteJob job;
        job.setLayout(2, 1);
        job.addSpecial(kKZOAuthenticateWithLDAP, "True");
        if (copierAuth)
            job.addSpecial(kCopierUserAuth, "True");
        job.addNote("*Notes1", "Hello", kEncrypt);
        job.addNote(kUserName, "dom/:carol", {}, "(<*KZUserAuthName>) setuser\n");
        job.addNote(kPassword, kSecret, {}, "(<*KZUserAuthPwd>) setpassword\n");
        job.addNote("*Resume", "4711");
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Both the run and the save happen while output is captured, so the scan of the printed
        // text covers the two steps.
        job.run();
        EXPECT_TRUE(job.job().Save(platform::String::fromUtf8("com.example.client")));
        printed =
            ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        const std::string path = job.job().GetDataFilePath();
        EXPECT_FALSE(path.empty());
        // Recorded before the file is read, so TearDown() removes it even if reading fails.
        mMade.push_back(path);

        std::ifstream in(path, std::ios::binary);
        std::stringstream raw;
        raw << in.rdbuf();
        std::vector<PostScriptDataBlock> blocks;
        std::string error;
        EXPECT_TRUE(ReadPostScriptDataFile(path, blocks, error)) << error;
        // The raw bytes alone could hide a password behind the file's own encoding, so the decoded
        // blocks are joined and scanned as well.
        std::string decoded;
        for (const auto& block : blocks)
            decoded += block.bytes;
        // Shows that the authentication notes really reached the file; otherwise a scan that finds
        // no password would prove nothing.
        EXPECT_NE(decoded.find("%%KZOUATag: "), std::string::npos);
        return raw.str() + decoded;
    }

    // The password as the data could carry it: as text, and as the hexadecimal string a
    // template makes of it.
    static std::vector<std::string> clearForms() {
        std::string hex;
        // Despite its name, this helper only appends the bytes as upper-case hexadecimal digits;
        // no key is involved. The result for the password starts with 5077, for "Pw".
        encrypt_note_helper(reinterpret_cast<const uint8_t*>(kSecret), std::strlen(kSecret), hex);
        return {kSecret, hex};
    }

    std::vector<std::string> mMade;
};

TEST_F(KZOJobNoteDataFileTest, PasswordIsNowhereInTheDataFileNorInWhatTheRunPrinted) {
    std::string printed;
    const std::string file = runAndSave(false, printed);
    for (const auto& form : clearForms()) {
        EXPECT_EQ(file.find(form), std::string::npos) << form;
        EXPECT_EQ(printed.find(form), std::string::npos) << form;
    }
    // "Hello" belongs to the encrypted note, whose text must not be printed either.
    EXPECT_EQ(printed.find("Hello"), std::string::npos);
}

TEST_F(KZOJobNoteDataFileTest, CopierAuthenticationIsTheOneCaseThatCarriesThePassword) {
    // The same scan finds the password when the printer itself needs it: the scan looks
    // at the bytes that reach the printer.
    std::string printed;
    const std::string file = runAndSave(true, printed);
    // Both forms are expected: the text stands in the %%BeginFeature line, and the digits come
    // from the template's replaced placeholder.
    for (const auto& form : clearForms())
        EXPECT_NE(file.find(form), std::string::npos) << form;
    EXPECT_EQ(printed.find(kSecret), std::string::npos);
}

} // namespace
