#pragma once

// A free-text field of the job (a user name, a department password, a mailbox number,
// instructions for the operator): the text, its default, the length limits and flags the
// PPD declares, and the note's feature block. Saved values keep the text only in
// encrypted form, under the preset pass phrase of the settings.

#include "PPDX/PPDObjects/Controls/JobNoteFlag.h"
#include "PPDX/PPDObjects/PPDXControl.h"

#include <optional>
#include <string>

class PPDXJobNote : public PPDXControl {
public:
    // tmpl (tmplLength bytes, may be empty) is the note's PostScript template; the notes
    // start as a copy of defaultText. The language string has no effect on the note.
    PPDXJobNote(const char* keyword, platform::StringRef translation, PPDXControlFlags flags,
                const char* tmpl, int32_t tmplLength, const char* defaultText, const char* language,
                bool visible, int32_t maxLength, JobNoteFlag noteFlags, int32_t minLength);
    ~PPDXJobNote() override;

    // The text, or null when there is none.
    const char* GetNotes() const { return mNotes; }
    // The notes become a copy of text (null: no notes); the feature block is made anew.
    void SetNotes(const char* text);
    const char* GetDefaultNotes() const { return mDefaultNotes; }

    int32_t GetMaxLength() const { return mMaxLength; }
    int32_t GetMinLength() const { return mMinLength; }
    JobNoteFlag GetFlags() const { return mNoteFlags; }
    bool IsEncrypt() const { return mNoteFlags.IsSet(JobNoteFlag::kEncrypt); }

    bool GetNotesOnValue() const { return mNotesOn != 0; }
    void SetNotesOnValue(bool on) { mNotesOn = on ? 1 : 0; }

    // SetNotes(default notes).
    void ResetToDefaultValue() override;

    // A new string of the notes in the system encoding; "" when there are none.
    platform::StringRef CopyNotes() const;
    platform::StringRef CopyCurrentControlValueString() const override;
    // The notes become value in the system encoding (none when it cannot be represented).
    void SetCurrentControlWithCFString(const platform::String* value) override;

    // The value string encrypted under the preset pass phrase; null when that fails (no
    // pass phrase configured): the text is never saved in the clear.
    platform::StringRef CopyPresetValueString() const override;
    // Decrypts value under the preset pass phrase and sets the notes from it. A value that
    // does not decrypt leaves the notes as they are.
    void SetPresetValueString(const platform::String* value) override;

    // The feature block "%%BeginFeature: " keyword " " notes "\n" code "%%EndFeature\n",
    // where code is the template filled with the notes (their first 511 bytes), or the
    // note's comment when it has no template. The notes of "*KZMailboxNum" are written with
    // runs of numbers shortened. Answers 0 without notes or keyword.
    int32_t PostScript(char* buffer) override;

    // Makes the code of a note without template from text: "%%PersPassword: " text for a
    // Resume note, "%%DeptPassword: " text for a Member note, else "%%EmptyOption" and an
    // empty line.
    void BuildPDLString(const char* text);

    // The longest text that reaches the template or comment.
    static constexpr size_t kMaxCodeText = 511;

private:
    void DropCodeCache();

    CString mNotes;
    int32_t mMaxLength;
    int32_t mMinLength;
    JobNoteFlag mNoteFlags;
    CString mDefaultNotes;
    int32_t mNotesOn = 0;
    std::optional<std::string> mCodeCache;
    int32_t mCodeCacheLength = 0;
};
