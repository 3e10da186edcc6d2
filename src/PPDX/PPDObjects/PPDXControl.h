#pragma once

// The base of every option of the printer: its kind, the control flags the PPD
// attaches to it, its control-level PostScript, the link to the model's constraint
// facade, and the two PostScript building blocks the control kinds share (the
// feature block and the placeholder substitution). Start here for Controls/: each
// kind there derives from this class and fixes its CNTL_TYPE.

#include "PPDX/PPDObjects/PPDXControlFlags.h"
#include "PPDX/PPDObjects/PPDXElement.h"
#include "core/ByteString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIConstraints;

// The kind of a control; each control class fixes its own.
enum CNTL_TYPE : int32_t {
    kControlPlain = 0,
    kControlJobNote = 1,
    kControlRange = 2,
    kControlFloatRange = 3,
    kControlBoolean = 4,
    kControlPopup = 5,
    kControlSpecialOption = 6,
    kControlCustomPageSize = 7,
};

class PPDXControl : public PPDXElement {
public:
    // postScript is the control-level code (bytes, not terminated); constraints is
    // the model's facade (not owned, may be null for kinds that never announce).
    PPDXControl(const char* keyword, platform::StringRef translation, PPDXControlFlags flags,
                std::string_view postScript, bool visible, UIConstraints* constraints);
    ~PPDXControl() override;

    CNTL_TYPE Type() const { return mType; }

    // False for a null keyword and for the keywords that may never be shortcuts
    // of the basic panel (the colour-expert, watermark and page-source options
    // the job-properties application owns); true otherwise.
    static bool ValidKeyword(const char* keyword);

    // Puts the control back to the value the PPD names as its default.
    virtual void ResetToDefaultValue() = 0;

    // Writes the control's PostScript into buffer when one is given and answers its
    // length either way (0 when there is none). Callers ask once without a buffer
    // for the length and once more with a buffer of that size.
    virtual int32_t PostScript(char* buffer);

    // The value as a string (see each kind); null when the control has none.
    virtual platform::StringRef CopyCurrentControlValueString() const = 0;
    virtual void SetCurrentControlWithCFString(const platform::String* value) = 0;

    // The value as the saved value dictionary stores it; the same as the current
    // value string except for kinds that store theirs in another form.
    virtual platform::StringRef CopyPresetValueString() const;
    virtual void SetPresetValueString(const platform::String* value);

    // True for an option of the printer's installable-options group.
    virtual bool IsInstallableOption() const { return false; }

    // The PostScript as bytes: PostScript() asked for its length, then written.
    std::string PostScriptData();

    // The control-level code: the template of the range kinds, the whole output of
    // the custom page size and the special option.
    std::string_view ControlPostScript() const { return mPostScript; }

    // Control flags. First/Next walk them with the control's own cursor and answer
    // null at the end; FindControlFlag uses the same cursor, so it must not be
    // called in the middle of a walk.
    int32_t ControlFlagCount() const { return static_cast<int32_t>(mFlags.size()); }
    const char* FirstControlFlag();
    const char* NextControlFlag();
    bool FindControlFlag(const char* word);
    bool IsDynamic() { return FindControlFlag("Dynamic"); }
    bool IsNoTandelDriverUI() { return FindControlFlag("NoTandelDriverUI"); }
    // The same without the cursor: the words in PPD order, and whether word is one.
    const PPDXControlFlags& ControlFlags() const { return mFlags; }
    bool HasControlFlag(const char* word) const { return mFlags.contains(word); }

    // Tells the constraint facade that key now has the value option.
    void UpdateKVCache(const char* key, const char* option);

    // The feature block of option with code:
    //   "%%BeginFeature: " keyword " " option "\n" code-or-"\n" "%%EndFeature\n"
    // written into buffer when one is given; answers its length either way.
    int32_t GeneratePSOutputData(char* buffer, std::string_view code,
                                 std::string_view option) const;

    // Puts value into tmpl wherever "<" keyword ">" occurs (ignoring case). A job
    // note's value goes in hex-encoded and a "(" value ")" around it loses its
    // parentheses; outside a "%%" comment template backslashes in the value are
    // doubled. Answers the new code.
    std::string Inject(std::string_view keyword, std::string_view tmpl,
                       std::string_view value) const;

protected:
    CNTL_TYPE mType = kControlPlain;
    UIConstraints* Constraints() const { return mConstraints; }

private:
    PPDXControlFlags mFlags;
    std::size_t mFlagCursor = 0;
    ByteString mPostScript;
    UIConstraints* mConstraints;
};
