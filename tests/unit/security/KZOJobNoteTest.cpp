/*
 * Checks a single KZOJobNote: its keyword lookup, its text length and copy, and the protected form
 * that encryptNote() makes. The cipher tests build a model with special options and keep a
 * KZOJobNoteList alive over it, because those options choose the cipher and the key slice. The
 * result is decrypted with the test keys and compared with the padded text, so cipher, key, vector
 * and padding are checked together.
 */
#include "security/KZOJobNote.h"

#include "security/JobNoteKeywordMap.h"
#include "security/JobNoteSpecialOptions.h"
#include "security/KZOJobNoteList.h"

#include "JobNoteCipher.h"
#include "JobNoteJob.h"
#include "TestKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <regex>

using namespace jobnotetest;

namespace {

TEST(KZOJobNoteKeyword, IndexIsThePositionInTheKeywordMap) {
    struct Case {
        const char* keyword;
        int32_t index;
    };
    // The match is exact: a different case, a missing asterisk or a shortened keyword such as
    // "*Instruc" gives -1.
    const Case cases[] = {
        {"*Notes1", 0},        {"*Notes2", 1},       {"*Instruct", 2},       {"*Notes3", 3},
        {"*Resume", 4},        {"*DeptPassword", 5}, {"*KZUserAuthName", 6}, {"*KZUserAuthPwd", 7},
        {"*KZOPrintTime", 8},  {"*Notes4", -1},      {"*notes1", -1},        {"*Instruc", -1},
        {"*KZMailboxNum", -1}, {"Notes1", -1},
    };
    JobNoteJob job;
    for (const auto& c : cases) {
        KZOJobNote note(job.addNote(c.keyword, "x"));
        // Starts at a value outside the map, so the check also proves that -1 is written when the
        // lookup fails.
        int32_t index = 99;
        EXPECT_EQ(note.specialKeyword(&index), c.index >= 0) << c.keyword;
        EXPECT_EQ(index, c.index) << c.keyword;
    }
}

TEST(KZOJobNoteUserData, LengthCountsTheTerminatorAndTheTextIsCopied) {
    JobNoteJob job;
    KZOJobNote hello(job.addNote("*Notes1", "Hello"));
    // A null buffer only asks for the size: five letters and the terminator make 6. The caller
    // then provides that many bytes for the second call.
    ASSERT_EQ(hello.getUserData(nullptr), 6);
    char buffer[6];
    // Filled with a non-zero byte so that the terminator must come from the copy.
    std::memset(buffer, 'z', sizeof buffer);
    EXPECT_EQ(hello.getUserData(buffer), 6);
    EXPECT_STREQ(buffer, "Hello");

    KZOJobNote empty(job.addNote("*Notes2", ""));
    // Empty and null texts both count as no data and give 0, not 1 for a lone terminator.
    EXPECT_EQ(empty.getUserData(nullptr), 0);
    KZOJobNote none(job.addNote("*Notes3", nullptr));
    EXPECT_EQ(none.getUserData(nullptr), 0);
}

TEST(KZOJobNoteHex, EachByteBecomesTwoUpperCaseDigits) {
    const uint8_t bytes[] = {0x00, 0xAB, 0x7F, 0x10, 0xFF};
    // Existing content must survive, since the helper appends. The bytes 00 and 10 check that
    // leading and trailing zero digits are kept.
    std::string out = "kept:";
    encrypt_note_helper(bytes, sizeof bytes, out);
    EXPECT_EQ(out, "kept:00AB7F10FF");
}

class KZOJobNoteCipher : public ::testing::Test {
protected:
    // A note under a model with the given special options (null: option absent), with
    // the list alive so that the options steer the cipher.
    struct Setup {
        JobNoteJob job;
        // Declared after the job, so it is destroyed first, while the model it points to still
        // exists.
        std::optional<KZOJobNoteList> list;
        KZOJobNote* note = nullptr;
    };
    void make(Setup& setup, const char* algorithm, const char* key) {
        if (algorithm)
            setup.job.addSpecial(kUseSpecialAlgorithm, algorithm);
        if (key)
            setup.job.addSpecial(kUseSpecialKey, key);
        setup.job.addNote("*Notes1", "Hello", kEncrypt);
        // Built last, once the options and the note are in the model, so that first() has a note
        // to return.
        setup.list.emplace(&setup.job.model(), false);
        setup.note = static_cast<KZOJobNote*>(setup.list->first());
    }

    TestKeys mKeys;
};

TEST_F(KZOJobNoteCipher, ProtectedFormDecryptsWithTheChosenCipherKeySliceAndIV) {
    struct Case {
        const char* algorithm;
        const char* key;
        bool aes;
        size_t offset;
    };
    // Only algorithm "2" means AES; "0", "1", an empty value and no option at all mean DES. Key
    // "2" starts at byte 8, "3" at 16 and "4" at 24, while "1", a missing key and the unknown "5"
    // start at 0.
    const Case cases[] = {
        {nullptr, nullptr, false, 0}, {"1", "2", false, 8}, {nullptr, "3", false, 16},
        {"0", "4", false, 24},        {"", "5", false, 0},  {"2", nullptr, true, 0},
        {"2", "2", true, 8},          {"2", "3", true, 16}, {"2", "4", true, 24},
        {"2", "1", true, 0},
    };
    const auto& table = mKeys[SecurityKey::JobNoteKeyTable];
    const auto& iv = mKeys[SecurityKey::JobNoteIV];
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.algorithm ? c.algorithm : "-") + "/" + (c.key ? c.key : "-"));
        Setup setup;
        make(setup, c.algorithm, c.key);
        std::string out;
        ASSERT_TRUE(setup.note->encryptNote("Hello", out));
        EXPECT_EQ(out.size(), c.aes ? 32u : 16u);
        EXPECT_TRUE(std::regex_match(out, std::regex("[0-9A-F]+"))) << out;
        EXPECT_EQ(decryptHex(out, c.aes, table.data() + c.offset, iv.data()),
                  paddedPlain("Hello", c.aes));
    }
}

TEST_F(KZOJobNoteCipher, TextsTooLongForTheProtectedFormAreCutToWholeBlocksThatDecrypt) {
    struct Case {
        bool aes;
        size_t length;
        size_t kept;
        size_t hexDigits;
    };
    // DES needs at least one byte of padding, AES at least two: 7 characters fit one DES block but
    // 8 need two, and 14 fit one AES block but 15 need two. At the upper end DES keeps 119
    // characters (120 bytes, 240 digits) and AES keeps 110 (112 bytes, 224 digits), because one
    // more AES block would already make 256 digits.
    const Case cases[] = {
        {false, 7, 7, 16},      {false, 8, 8, 32},      {false, 119, 119, 240},
        {false, 120, 119, 240}, {false, 300, 119, 240}, {true, 14, 14, 32},
        {true, 15, 15, 64},     {true, 110, 110, 224},  {true, 111, 110, 224},
        {true, 255, 110, 224},
    };
    const auto& table = mKeys[SecurityKey::JobNoteKeyTable];
    const auto& iv = mKeys[SecurityKey::JobNoteIV];
    for (const auto& c : cases) {
        SCOPED_TRACE((c.aes ? "AES " : "DES ") + std::to_string(c.length));
        Setup setup;
        make(setup, c.aes ? "2" : nullptr, nullptr);
        std::string text;
        // A repeating alphabet instead of one letter makes a cut or shift in the wrong place
        // visible after decryption.
        for (size_t i = 0; i < c.length; ++i)
            text += char('a' + i % 26);
        std::string out;
        ASSERT_TRUE(setup.note->encryptNote(text.c_str(), out));
        EXPECT_EQ(out.size(), c.hexDigits);
        EXPECT_LE(out.size(), KZOJobNote::kProtectedFormLimit);
        EXPECT_EQ(decryptHex(out, c.aes, table.data(), iv.data()),
                  paddedPlain(text.substr(0, c.kept), c.aes));
    }
}

TEST_F(KZOJobNoteCipher, MissingKeyMaterialGivesNoProtectedFormAndNamesOnlyTheSetting) {
    struct Case {
        bool aes;
        SecurityKey removed;
    };
    // Each case removes one setting. AES depends on the vector as well as the table, so it is
    // tried without either.
    const Case cases[] = {{false, SecurityKey::JobNoteKeyTable},
                          {true, SecurityKey::JobNoteKeyTable},
                          {true, SecurityKey::JobNoteIV}};
    for (const auto& c : cases) {
        TestKeys keys(11);
        keys.remove(c.removed);
        Setup setup;
        make(setup, c.aes ? "2" : nullptr, nullptr);
        // Old content must be cleared on failure, so a caller that ignores the result cannot send
        // it on.
        std::string out = "stale";
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(setup.note->encryptNote("Secret42", out));
        const std::string printed =
            ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(out.empty());
        EXPECT_NE(printed.find(SecurityKeyName(c.removed)), std::string::npos) << printed;
        EXPECT_EQ(printed.find("Secret42"), std::string::npos) << printed;
    }
}

} // namespace
