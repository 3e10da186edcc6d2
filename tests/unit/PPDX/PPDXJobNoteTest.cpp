/*
 * Checks a job note control: its text, the PostScript feature block built from it and the
 * encrypted form used in presets. The text starts as the default and changes through SetNotes, the
 * panel's string or a preset, and the block follows each change. The block repeats the text on its
 * feature line; the line below comes from the template if there is one, else from the flags.
 * Preset calls fetch their keys from a process-wide source, so a PresetKeys object must be alive
 * around them.
 */
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"

#include "ModelTestSupport.h"
#include "security/SecurityKeys.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using modeltest::Text;
using modeltest::U;

namespace {

// Builds the flags from bit positions; bits not listed keep the state of a default-made
// JobNoteFlag.
JobNoteFlag flagsOf(std::initializer_list<int> bits) {
    JobNoteFlag flags;
    for (int bit : bits)
        flags.Set(bit);
    return flags;
}

// Makes a note from the parts the tests vary and fixes the rest. The template goes in as pointer
// and length, while a null keyword or default text is passed through to stand for none.
std::unique_ptr<PPDXJobNote> makeNote(const char* keyword, const std::string& tmpl,
                                      const char* defaultText, JobNoteFlag flags = {}) {
    return std::make_unique<PPDXJobNote>(keyword, U("Note"), PPDXControlFlags{}, tmpl.data(),
                                         int32_t(tmpl.size()), defaultText, "English", true, 32,
                                         flags, 0);
}

// The preset pass phrase and the encrypted strings' salt and IV, drawn from a seed, for the
// life of the object.
class PresetKeys {
public:
    explicit PresetKeys(std::string passPhrase = "6B1F0C2E-9A3D-4E5F-8071-92A3B4C5D6E7") {
        // The fixed seed gives the same IV on each run. Two objects therefore share IV and salt
        // and differ in the pass phrase alone, which the test with another pass phrase relies on.
        std::mt19937 random(11);
        std::vector<uint8_t> iv(16);
        for (auto& b : iv)
            b = uint8_t(random());
        mValues[SecurityKey::EncryptedStringIV] = iv;
        mValues[SecurityKey::EncryptedStringSalt] = {'j', 'o', 'b', 'n', 'o', 't', 'e', 's'};
        mValues[SecurityKey::PresetPassPhrase] = {passPhrase.begin(), passPhrase.end()};
        // The source captures this, so the object must stay where it was built while the source is
        // installed. It reads the map on each request, which is why a later remove takes effect
        // without installing it again.
        mPrevious = SetSecurityKeySource([this](SecurityKey key) -> std::optional<SecretBytes> {
            auto found = mValues.find(key);
            if (found == mValues.end())
                return std::nullopt;
            return SecretBytes(found->second);
        });
    }
    // Puts the former source back before the members go, so no installed source is left pointing
    // at a destroyed map. Nested objects must end in reverse order.
    ~PresetKeys() { SetSecurityKeySource(std::move(mPrevious)); }
    // From here on a request for this key answers nullopt, as if it had never been provided.
    void remove(SecurityKey key) { mValues.erase(key); }

private:
    std::map<SecurityKey, std::vector<uint8_t>> mValues;
    // The source that was installed before this object; the destructor hands it back.
    SecurityKeySource mPrevious;
};

} // namespace

TEST(PPDXJobNote, NotesStartAsACopyOfTheDefaultAndResetBringsItBack) {
    auto note = makeNote("*Notes1", "", "Deliver to room 4");
    EXPECT_EQ(note->Type(), kControlJobNote);
    EXPECT_STREQ(note->GetNotes(), "Deliver to room 4");
    EXPECT_FALSE(note->GetNotesOnValue());

    note->SetNotes("Changed");
    EXPECT_STREQ(note->GetNotes(), "Changed");
    // The default is a separate copy that SetNotes does not touch, which is what lets the reset
    // restore it.
    EXPECT_STREQ(note->GetDefaultNotes(), "Deliver to room 4");
    note->ResetToDefaultValue();
    EXPECT_STREQ(note->GetNotes(), "Deliver to room 4");

    note->SetCurrentControlWithCFString(U("From the panel").get());
    EXPECT_EQ(Text(note->CopyCurrentControlValueString()), "From the panel");
    EXPECT_EQ(Text(note->CopyNotes()), "From the panel");
}

TEST(PPDXJobNote, NoNotesGiveAnEmptyValueAndNoPostScript) {
    auto note = makeNote("*Notes2", "", nullptr);
    EXPECT_EQ(note->GetNotes(), nullptr);
    EXPECT_EQ(Text(note->CopyCurrentControlValueString()), "");
    EXPECT_EQ(note->PostScript(nullptr), 0);

    // Without a keyword there is no feature line to write, so the block stays empty although the
    // note has text.
    auto nameless = makeNote(nullptr, "", "text");
    EXPECT_EQ(nameless->PostScript(nullptr), 0);

    auto cleared = makeNote("*Notes1", "", "text");
    // A null string clears the notes to null and does not fall back to the default.
    cleared->SetCurrentControlWithCFString(nullptr);
    EXPECT_EQ(cleared->GetNotes(), nullptr);
    EXPECT_EQ(cleared->PostScript(nullptr), 0);
}

TEST(PPDXJobNote, FeatureBlockCarriesTheCommentOrTheFilledTemplate) {
    // One block to build: the control's keyword, template, flags and text, and the exact bytes
    // expected.
    struct Case {
        const char* keyword;
        std::string tmpl;
        JobNoteFlag flags;
        const char* notes;
        std::string expected;
    };
    // Without a template the flags choose the line: Resume writes PersPassword, Member writes
    // DeptPassword, and Encrypt alone leaves EmptyOption with a blank line after it. In the
    // mailbox row 1,2,3 becomes 1-3, whose bytes 31 2D 33 replace the placeholder and its
    // parentheses as <312D33>.
    const Case cases[] = {
        {"*KZPersonalPassword", "", flagsOf({JobNoteFlag::kResume}), "1234",
         "%%BeginFeature: *KZPersonalPassword 1234\n%%PersPassword: 1234\n%%EndFeature\n"},
        {"*KZDeptPassword", "", flagsOf({JobNoteFlag::kMember}), "77",
         "%%BeginFeature: *KZDeptPassword 77\n%%DeptPassword: 77\n%%EndFeature\n"},
        // Resume wins over Member.
        {"*KZBoth", "", flagsOf({JobNoteFlag::kMember, JobNoteFlag::kResume}), "9",
         "%%BeginFeature: *KZBoth 9\n%%PersPassword: 9\n%%EndFeature\n"},
        {"*Notes1", "", flagsOf({JobNoteFlag::kEncrypt}), "Hello",
         "%%BeginFeature: *Notes1 Hello\n%%EmptyOption\n\n%%EndFeature\n"},
        // The mailbox list is shortened on the feature line and in the template, which
        // takes the text as a hexadecimal string in place of the parenthesised placeholder.
        {"*KZMailboxNum",
         "<</KZMailbox (<*KZMailboxNum>)>> setpagedevice\n",
         {},
         "1,2,3",
         "%%BeginFeature: *KZMailboxNum 1-3\n<</KZMailbox <312D33>>> setpagedevice\n"
         "%%EndFeature\n"},
        // A comment template takes the text as it is.
        {"*KZOperator",
         "%%KZOperator: <*KZOperator>\n",
         {},
         "Hi (there)",
         "%%BeginFeature: *KZOperator Hi (there)\n%%KZOperator: Hi (there)\n%%EndFeature\n"},
    };
    for (const Case& c : cases) {
        auto note = makeNote(c.keyword, c.tmpl, c.notes, c.flags);
        // With a null buffer PostScript writes nothing and answers the block's length in bytes.
        EXPECT_EQ(note->PostScript(nullptr), int32_t(c.expected.size())) << c.keyword;
        EXPECT_EQ(note->PostScriptData(), c.expected) << c.keyword;
    }
}

TEST(PPDXJobNote, LongTextIsWholeOnTheFeatureLineButCutInTheComment) {
    // The feature line carries the full 600 bytes, while the comment line below it stops after
    // 511, whether the line comes from a flag or from a template.
    const std::string text(600, 'w');
    auto note = makeNote("*KZPersonalPassword", "", text.c_str(), flagsOf({JobNoteFlag::kResume}));
    const std::string expected = "%%BeginFeature: *KZPersonalPassword " + text + "\n" +
                                 "%%PersPassword: " + text.substr(0, 511) + "\n%%EndFeature\n";
    EXPECT_EQ(note->PostScriptData(), expected);

    auto templated = makeNote("*KZOperator", "%%KZOperator: <*KZOperator>\n", text.c_str());
    EXPECT_EQ(templated->PostScriptData(), "%%BeginFeature: *KZOperator " + text + "\n" +
                                               "%%KZOperator: " + text.substr(0, 511) +
                                               "\n%%EndFeature\n");
}

TEST(PPDXJobNote, ChangingTheNotesRebuildsTheFeatureBlock) {
    auto note = makeNote("*KZPersonalPassword", "", "old", flagsOf({JobNoteFlag::kResume}));
    // Reading the block here makes sure one has been built from the old text; otherwise the checks
    // below could not tell a rebuild from a first build.
    ASSERT_NE(note->PostScriptData().find("%%PersPassword: old\n"), std::string::npos);

    note->SetNotes("new");
    std::string block = note->PostScriptData();
    EXPECT_NE(block.find("%%PersPassword: new\n"), std::string::npos) << block;
    // The old text must be gone from the feature line too, not just from the password comment.
    EXPECT_EQ(block.find("old"), std::string::npos) << block;

    note->SetCurrentControlWithCFString(U("newer").get());
    EXPECT_NE(note->PostScriptData().find("%%PersPassword: newer\n"), std::string::npos);

    note->ResetToDefaultValue();
    EXPECT_NE(note->PostScriptData().find("%%PersPassword: old\n"), std::string::npos);
}

TEST(PPDXJobNote, TextTheSystemEncodingCannotHoldLeavesNoNotes) {
    ScopedSystemEncoding latin1(platform::TextEncoding::Iso8859_1);
    auto note = makeNote("*Notes1", "", "before");
    note->SetCurrentControlWithCFString(U("caf\u00e9").get());
    EXPECT_STREQ(note->GetNotes(), "caf\xe9");
    note->SetCurrentControlWithCFString(U("\u65e5\u672c").get());
    // Text that can't be converted wipes the note: neither the accented word set before nor the
    // default remains, and the value string reads as empty.
    EXPECT_EQ(note->GetNotes(), nullptr);
    EXPECT_EQ(Text(note->CopyCurrentControlValueString()), "");
}

TEST(PPDXJobNote, PresetFormIsEncryptedAndRoundTrips) {
    PresetKeys keys;
    auto note = makeNote("*KZPersonalPassword", "", "4711");
    auto preset = note->CopyPresetValueString();
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(Text(preset).find("4711"), std::string::npos);
    // Only the preset form is encrypted; the current value string still gives the plain text.
    EXPECT_EQ(Text(note->CopyCurrentControlValueString()), "4711");

    auto restored = makeNote("*KZPersonalPassword", "", "default");
    restored->SetPresetValueString(preset.get());
    EXPECT_STREQ(restored->GetNotes(), "4711");

    // An empty note round-trips as well.
    auto empty = makeNote("*Notes1", "", nullptr);
    // A note without text still yields a preset, and restoring it gives an empty string where the
    // source had null.
    auto emptyPreset = empty->CopyPresetValueString();
    ASSERT_NE(emptyPreset, nullptr);
    restored->SetPresetValueString(emptyPreset.get());
    EXPECT_STREQ(restored->GetNotes(), "");
}

TEST(PPDXJobNote, PresetOfAnotherPassPhraseLeavesTheNotes) {
    platform::StringRef preset;
    {
        // The first key source ends with this block; the encrypted preset outlives it.
        PresetKeys keys("6B1F0C2E-9A3D-4E5F-8071-92A3B4C5D6E7");
        preset = makeNote("*Notes1", "", "secret")->CopyPresetValueString();
    }
    ASSERT_NE(preset, nullptr);
    PresetKeys other("00000000-9A3D-4E5F-8071-92A3B4C5D6E7");
    auto note = makeNote("*Notes1", "", "default");
    // Captures what the failed decryption may print, to keep it out of the test log. The capture
    // must be closed by GetCapturedStderr, since gtest allows one at a time.
    testing::internal::CaptureStderr();
    note->SetPresetValueString(preset.get());
    testing::internal::GetCapturedStderr();
    // A preset that can't be decrypted changes nothing, so the default survives.
    EXPECT_STREQ(note->GetNotes(), "default");
}

TEST(PPDXJobNote, NoPresetWithoutAPassPhrase) {
    PresetKeys keys;
    keys.remove(SecurityKey::PresetPassPhrase);
    auto note = makeNote("*Notes1", "", "secret");
    testing::internal::CaptureStderr();
    EXPECT_EQ(note->CopyPresetValueString(), nullptr);
    std::string report = testing::internal::GetCapturedStderr();
    // The report must name the missing key, but must not give away the text of the note.
    EXPECT_NE(report.find("PresetPassPhrase"), std::string::npos);
    EXPECT_EQ(report.find("secret"), std::string::npos);
}
