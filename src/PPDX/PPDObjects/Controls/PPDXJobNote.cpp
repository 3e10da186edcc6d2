/*
 * Carries a free text into the job's feature block and into encrypted saved values. Setting the
 * notes drops the cached code, and PostScript builds it again, either by filling the template or
 * by letting BuildPDLString choose a comment from the flags. Saving and restoring both need the
 * preset pass phrase, and a restored text is set through the same method as a plain one. The
 * length limits are kept for callers and are not enforced here.
 */
#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"

#include "PPDX/PPDObjects/Controls/CompressCommaSeparatedListOfInts.h"
#include "PPDX/PPDObjects/ValueString.h"
#include "security/KZCFEncryptedString.h"
#include "security/SecurityKeys.h"

#include <cstring>

namespace {

constexpr const char* kMailboxKeyword = "*KZMailboxNum";

// A null pointer or a length of zero or less gives empty text, which PostScript treats as having
// no template. The length alone marks the end, so zero bytes inside the template are kept.
std::string templateOf(const char* tmpl, int32_t length) {
    if (tmpl == nullptr || length <= 0)
        return {};
    return std::string(tmpl, size_t(length));
}

// The preset pass phrase of the settings as a string; null (reported) when not configured.
platform::StringRef presetPassPhrase() {
    auto phrase = CopySecurityKey(SecurityKey::PresetPassPhrase);
    if (!phrase)
        return nullptr;
    // The size is passed along, so the key bytes need no terminating zero.
    return platform::String::fromUtf8(
        std::string_view(reinterpret_cast<const char*>(phrase->data()), phrase->size()));
}

} // namespace

PPDXJobNote::PPDXJobNote(const char* keyword, platform::StringRef translation,
                         PPDXControlFlags flags, const char* tmpl, int32_t tmplLength,
                         const char* defaultText, const char* /*language*/, bool visible,
                         int32_t maxLength, JobNoteFlag noteFlags, int32_t minLength)
    : PPDXControl(keyword, std::move(translation), std::move(flags), templateOf(tmpl, tmplLength),
                  visible, nullptr),
      mNotes(defaultText), mMaxLength(maxLength), mMinLength(minLength), mNoteFlags(noteFlags),
      mDefaultNotes(defaultText) {
    mType = kControlJobNote;
}

PPDXJobNote::~PPDXJobNote() = default;

// Any new way of changing mNotes must call this too, or PostScript would go on writing code made
// from the earlier text.
void PPDXJobNote::DropCodeCache() {
    mCodeCache.reset();
    mCodeCacheLength = 0;
}

void PPDXJobNote::SetNotes(const char* text) {
    DropCodeCache();
    mNotes = text;
}

void PPDXJobNote::ResetToDefaultValue() {
    // A copy first: SetNotes must not read the buffer it replaces.
    CString defaultNotes(mDefaultNotes);
    SetNotes(defaultNotes);
}

platform::StringRef PPDXJobNote::CopyNotes() const {
    return NewSystemString(mNotes != nullptr ? static_cast<const char*>(mNotes) : "");
}

platform::StringRef PPDXJobNote::CopyCurrentControlValueString() const {
    return CopyNotes();
}

void PPDXJobNote::SetCurrentControlWithCFString(const platform::String* value) {
    DropCodeCache();
    // A null value leaves no notes, and PostScript then returns 0.
    mNotes = value != nullptr ? CString(*value) : CString();
}

platform::StringRef PPDXJobNote::CopyPresetValueString() const {
    platform::StringRef phrase = presetPassPhrase();
    if (!phrase)
        return nullptr;
    return KZCFCreateEncryptedString(CopyCurrentControlValueString(), phrase);
}

void PPDXJobNote::SetPresetValueString(const platform::String* value) {
    if (value == nullptr)
        return;
    platform::StringRef phrase = presetPassPhrase();
    if (!phrase)
        return;
    // The caller only lends value as a plain pointer, so a copy with its own shared owner is
    // passed to the decryption.
    platform::StringRef plain =
        KZCFCreateDecryptedString(std::make_shared<const platform::String>(*value), phrase);
    // The ordinary setter also drops the cached code. After a failed decryption both the notes and
    // the cache stay as they were.
    if (plain)
        SetCurrentControlWithCFString(plain.get());
}

int32_t PPDXJobNote::PostScript(char* buffer) {
    const char* keyword = Keyword();
    if (mNotes == nullptr || keyword == nullptr)
        return 0;

    std::string notes(mNotes);
    // The list is shortened in the local copy, so GetNotes and saved values keep the text as
    // entered, while the option line and the code both get the short form.
    if (std::strcmp(keyword, kMailboxKeyword) == 0)
        CompressCommaSeparatedListOfInts(notes);

    if (!mCodeCache) {
        // Only the text for the code is cut. A note of 600 bytes puts 511 into the template but is
        // passed on whole for the option line.
        std::string cut = notes.substr(0, kMaxCodeText);
        if (ControlPostScript().empty()) {
            // BuildPDLString fills mCodeCache itself, so nothing is assigned in this branch.
            BuildPDLString(cut.c_str());
        } else {
            mCodeCache = Inject(keyword, ControlPostScript(), cut);
            mCodeCacheLength = int32_t(mCodeCache->size());
        }
    }
    return GeneratePSOutputData(buffer, mCodeCache ? std::string_view(*mCodeCache) : "", notes);
}

void PPDXJobNote::BuildPDLString(const char* text) {
    const char* body = text != nullptr ? text : "";
    std::string code;
    // Resume is tested first, so a note with both flags gets the "%%PersPassword: " line. The text
    // "1234" then gives "%%PersPassword: 1234" and a line end.
    if (mNoteFlags.IsSet(JobNoteFlag::kResume))
        code = std::string("%%PersPassword: ") + body + "\n";
    else if (mNoteFlags.IsSet(JobNoteFlag::kMember))
        code = std::string("%%DeptPassword: ") + body + "\n";
    else
        code = "%%EmptyOption\n\n";
    DropCodeCache();
    if (!code.empty()) {
        // The length is taken before the move, after which the content of code can no longer be
        // relied on.
        mCodeCacheLength = int32_t(code.size());
        mCodeCache = std::move(code);
    }
}
