#pragma once

// The option model of one printer: it owns every element (controls, groups,
// roll-downs, scroll panes, property pages) and the constraint facade, and lists
// the elements in its collections, which never own them. The display options
// that every collection walk filters by are one process-wide value held here
// (change them for a while with ScopedDisplayOptions). Start here for PPDX/: the
// document underneath is PPDX.h, the elements and collections are in PPDObjects/.
//
// The class is spread over these sources:
//   KZOPPD.cpp            construction, Build, the collections, SetupControl
//   KZOPPDParse.cpp       Parse: the main loop, lines, translations, errors
//   KZOPPDBlocks.cpp      the option blocks a flags line introduces
//   KZOPPDVendorLines.cpp ranges, job notes, custom size, special options, shortcuts
//   KZOPPDHierarchy.cpp   pages, group names, parents, orphan groups
//   KZOPPDValues.cpp      saved values, the constraint question, added choices
//
// A model made from a PPD location reads the PPD at once: Parse builds the
// controls of every option block that a vendor flags line introduces, places
// them in their roll-downs, registers their options with the constraint facade
// and collects the parse errors in the document's list. A model made without a
// PPD has its empty collections and facade.

#include "PPDX/GroupName.h"
#include "PPDX/PPDObjects/Controls/JobNoteFlag.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/PPDObjects/PPDXControl.h"
#include "PPDX/PPDObjects/PPDXControls.h"
#include "PPDX/PPDObjects/PPDXGroup.h"
#include "PPDX/PPDObjects/PPDXGroups.h"
#include "PPDX/PPDObjects/PPDXProperties.h"
#include "PPDX/PPDObjects/PPDXProperty.h"
#include "PPDX/PPDObjects/PPDXShortcuts.h"
#include "PPDX/PPDX.h"
#include "PPDX/PPDXErrorText.h"
#include "platform/foundation/Dictionary.h"
#include "storage/PPDStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

struct FileLocation;
class PPDStream;
class PPDXCustomPageSizeControl;
class PPDXRollDown;
class UIConstraints;

// How much of a PPD becomes part of the model (bits).
enum _PARSE_OPTIONS_ : int32_t {
    kParseDefault = 0,
    // Options outside any group become controls, and groups that no parent line
    // claims are created.
    kParseOrphans = 1,
    // Property pages, group names and parents not marked True are modelled too.
    kParseHidden = 2,
    // What the session always asks for.
    kParseEverything = 3,
};

class KZOPPD : public PPDX {
public:
    // A model with its facade and empty collections, and no PPD.
    KZOPPD();
    // The model of the PPD at location (a path or a "file:" URL). With accepted
    // names, the PPD's *PCFileName must hold one of them; a PPD that holds none is
    // not read and the model then has no collections at all (IsValidPrinterName
    // is false).
    KZOPPD(const std::string& location, _PARSE_OPTIONS_ options,
           const platform::Array* acceptedNames = nullptr);
    ~KZOPPD() override;

    KZOPPD(const KZOPPD&) = delete;
    KZOPPD& operator=(const KZOPPD&) = delete;

    // The process-wide display options (starting value 0).
    static _DISPLAY_OPTIONS_ Options() { return sDisplayOptions; }
    static void Options(_DISPLAY_OPTIONS_ options) { sDisplayOptions = options; }

    // Makes the constraint facade and the empty page, group, control and shortcut
    // collections, replacing any there were. When the document has a file it is
    // then parsed, and the errors kPPDXErrNoPropertyPage, kPPDXErrNoGroup and
    // kPPDXErrNoControl are appended as they apply.
    void Build();

    // Reads the PPD line by line into the model (see KZOPPDParse.cpp).
    void Parse() override;

    // The installable-options group lines; the header keywords go to the
    // document. Answers no error.
    std::unique_ptr<PPDXErrorObj> ParsePSKeywords(PPDStream& stream, const char* keyword) override;

    _PARSE_OPTIONS_ ParseOptions() const { return mParseOptions; }

    // The owned parts; null on a model whose collections were never built. A const
    // model hands out const collections, whose walks and lookups move no cursor.
    PPDXControls* GetControls() { return mControls.get(); }
    PPDXGroups* GetGroups() { return mGroups.get(); }
    PPDXProperties* GetProperties() { return mProperties.get(); }
    PPDXShortcuts* GetShortcuts() { return mShortcuts.get(); }
    UIConstraints* GetUIConstraints() { return mConstraints.get(); }
    const PPDXControls* GetControls() const { return mControls.get(); }
    const PPDXGroups* GetGroups() const { return mGroups.get(); }
    const PPDXProperties* GetProperties() const { return mProperties.get(); }
    const PPDXShortcuts* GetShortcuts() const { return mShortcuts.get(); }

    // Takes element into the model's ownership and answers it; the model destroys
    // it, once, when the model is destroyed, however many collections list it.
    template <class T> T* Adopt(std::unique_ptr<T> element) {
        static_assert(std::is_base_of_v<PPDXElement, T>);
        T* raw = element.get();
        if (raw != nullptr)
            mElements.push_back(std::move(element));
        return raw;
    }

    // Adopt, then list in the model's controls, groups or pages.
    template <class T> T* AddControl(std::unique_ptr<T> control) {
        T* raw = Adopt(std::move(control));
        if (mControls)
            mControls->Add(raw);
        return raw;
    }
    template <class T> T* AddGroup(std::unique_ptr<T> group) {
        T* raw = Adopt(std::move(group));
        if (mGroups)
            mGroups->Add(raw);
        return raw;
    }
    PPDXProperty* AddProperty(std::unique_ptr<PPDXProperty> page);

    // Replaces the shortcut list.
    void SetShortcuts(std::unique_ptr<PPDXShortcuts> shortcuts);

    // How many elements the model owns.
    std::size_t ElementCount() const { return mElements.size(); }

    // Places control and takes it into the model: into group when that is a
    // roll-down (without a group, into the installable-options roll-down while
    // its group is open), else it stays without a parent and, with
    // reportOrphans, kPPDXErrOutsideRollDown is appended when a group was given or orphans
    // are parsed. The control always joins the model's controls.
    void SetupControl(PPDXGroup* group, std::unique_ptr<PPDXControl> control, bool reportOrphans);

    // Hierarchy (KZOPPDHierarchy.cpp).

    // Declares a group name: appends a pending record unless name is null or a
    // group of that exact name exists already.
    void AddGroupNameToList(const char* name, platform::StringRef translation, bool visible);
    // The first pending record of that name, or null.
    GroupName* FindGroupNameFromList(const char* name);
    // The group a group line names: the existing group of that name, or else a
    // new plain group made from the pending record of that name. Null when the
    // name was never declared (or the model has no groups).
    PPDXGroup* FindAndCreateParent(const char* name);
    // With orphan parsing, makes a plain group of every pending name that no
    // group has taken. Run once after the lines are read.
    void CollectOrphanGroups();
    // Destroys the pending records.
    void ClearGroupNameList();

    // Values (KZOPPDValues.cpp).

    // A new dictionary from the keyword of every control shown under the current
    // display options to its saved-value string.
    platform::MutableDictionaryRef CopyAllValues();
    // Gives every shown control that is not an installable option the value its
    // keyword has in values, if any.
    void SetAllValues(const platform::Dictionary* values);
    // Whether choosing option for keyword conflicts with the current selections.
    // While "*KZPrintSize" is "SameAsPageSize" the question is asked as if the
    // print size were the current page size; "*KZPrintSize" reads
    // "SameAsPageSize" again afterwards. KZOConflictExplainer says why an answer
    // is true and what to change.
    bool IsKVConstrained(const char* keyword, const char* option);
    // Adds a choice option that the job-properties application reports and the
    // PPD lacks, in the group groupName names (texts in the PPD's encoding).
    // Null without a group name, a translation text or a text converter. Its
    // options are not registered with the constraint facade.
    virtual PPDXPopupControl* PPDCreatePopupMenu(const char* groupName, const char* keyword,
                                                 const char* translationText, PopupItemList items,
                                                 const char* defaultKeyword);
    // Replaces the options of the choice control keyword (see
    // PPDXPopupControl::Rebuild); false when there is no such choice control.
    virtual bool PPDReconcilePopupMenu(const char* keyword, const char* name, PopupItemList items,
                                       const char* defaultKeyword);
    // The location of the PPD file; false when the model has no file.
    bool GetFileSpec(FileLocation& location) const;

    // Vendor option lines (KZOPPDVendorLines.cpp).

    // Looks up the shortcut lines' keywords among the shown controls and makes
    // the shortcut list of those found; a keyword that finds none is the error
    // kPPDXErrShortcut.
    void ResolveShortcuts();

private:
    using ParseError = std::unique_ptr<PPDXErrorObj>;

    // Line handlers of the main loop; each reads the rest of its line from
    // stream and further lines from the line source.
    ParseError ParseControlBlock(PPDStream& stream);
    ParseError ParseGroupLine(PPDStream& stream, const std::string& keyword,
                              PPDXControlFlags& flags);
    ParseError ParseOptionBlock(PPDStream& stream, const std::string& keyword,
                                PPDXControlFlags& flags, PPDXGroup* group);
    ParseError ParseChoiceBlock(const std::string& keyword, platform::StringRef translation,
                                PPDXControlFlags& flags, PPDXGroup* group, bool multiple);
    ParseError ParseBooleanBlock(const std::string& keyword, platform::StringRef translation,
                                 PPDXControlFlags& flags, PPDXGroup* group);
    ParseError SkipOpenUIKZOBlock(const std::string& keyword);
    ParseError ParseConstraintLine(PPDStream& stream, bool isRequires);
    ParseError ParsePropertyPage(PPDStream& stream);
    ParseError ParseGroupName(PPDStream& stream);
    ParseError ParseParent(PPDStream& stream);
    ParseError ParseRangeLine(PPDStream& stream, const std::string& keyword,
                              PPDXControlFlags& flags, PPDXGroup* group, bool real);
    ParseError ParseJobNoteInGroup(PPDStream& stream, const std::string& keyword,
                                   PPDXControlFlags& flags, PPDXGroup* group);
    ParseError ParseTopLevelJobNote(PPDStream& stream);
    ParseError ParseCustomPageSize(PPDStream& stream, const char* keyword);
    ParseError ParseSpecialOption(PPDStream& stream);
    ParseError ParseShortcut(PPDStream& stream);
    // Reads the line after a job-note line: the note's default (set when the line
    // names one) or its template. Any other line is dropped when consumeOther,
    // else handed back for the main loop.
    void ReadJobNoteValueLine(const std::string& keyword, bool consumeOther,
                              std::optional<std::string>& defaultText, std::string& tmpl);
    // Makes a job note from its line's values and places it (no orphan report).
    void AddJobNote(const std::string& keyword, platform::StringRef translation,
                    PPDXControlFlags flags, const std::string& tmpl, const char* defaultText,
                    int32_t maxLength, JobNoteFlag noteFlags, int32_t minLength, PPDXGroup* group);

    // The next line of the PPD into line; false at the end of the file, at a
    // final line without a terminator, at a line of 255 bytes or more, and at
    // every call after any of those.
    bool ReadLine(std::string& line);
    // The same without a copy: line views the text until the next ReadLine.
    bool ReadLine(std::string_view& line);
    // Hands line back: the next ReadLine answers it again.
    void UnreadLine(std::string line) { mUnreadLine = std::move(line); }
    // The translation of a choice item decoded by the text converter (which must
    // exist). Choice names repeat from option to option ("On", "Off", sizes), and
    // the strings are immutable, so equal texts share one decoded string.
    platform::StringRef ChoiceTranslation(std::string_view text);
    // The translation of an element: text decoded by the text converter, or,
    // when there is no converter yet or no text, the keyword without its asterisk.
    platform::StringRef Translation(const std::optional<std::string>& text,
                                    const std::string& keyword) const;
    // The same for text that may be null (no text).
    platform::StringRef Translation(const std::string* text, const std::string& keyword) const;
    void AppendError(int16_t code, const char* keyword, bool fatal);
    bool ParsesOrphans() const { return (mParseOptions & kParseOrphans) != 0; }
    bool ParsesHidden() const { return (mParseOptions & kParseHidden) != 0; }

    static _DISPLAY_OPTIONS_ sDisplayOptions;

    _PARSE_OPTIONS_ mParseOptions = kParseDefault;
    // Declared first so that the collections, which point into it, go first.
    std::vector<std::unique_ptr<PPDXElement>> mElements;
    std::unique_ptr<UIConstraints> mConstraints;
    std::unique_ptr<PPDXProperties> mProperties;
    std::unique_ptr<PPDXGroups> mGroups;
    std::unique_ptr<PPDXControls> mControls;
    std::unique_ptr<PPDXShortcuts> mShortcuts;
    // Between the *OpenGroup and *CloseGroup lines of "InstallableOptions".
    bool mInstallableMode = false;
    // The "InstallableOptions" roll-down, made at its first *OpenGroup line and
    // listed (and owned) like every group.
    PPDXRollDown* mInstallableRollDown = nullptr;
    // A line looked at and handed back, which the next ReadLine answers.
    std::optional<std::string> mUnreadLine;
    // The items of the choice block being read; reused from block to block so
    // that each control gets its item list in a single allocation.
    PopupItemList mChoiceItems;
    // Line and token buffers of the option-block readers, one per reader (none
    // of them is re-entered), kept so that lines are not allocated per block.
    std::string mControlLine;
    std::string mGroupLine;
    // The translation read from an *OpenUI line, kept from block to block.
    std::string mOptionText;
    // The text the viewing ReadLine hands out.
    char mLineBuffer[PPDStream::kLineBufferSize] = {};
    std::string mLineText;
    std::string mChoiceToken;
    // Decoded choice translations by their text, for the converter and input
    // encoding they were decoded with.
    // Looked up by the view of the line's text, without a copy.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            std::size_t hash = 14695981039346656037ull; // FNV-1a: choice names are short
            for (unsigned char c : text)
                hash = (hash ^ c) * 1099511628211ull;
            return hash;
        }
    };
    std::unordered_map<std::string, platform::StringRef, TextHash, std::equal_to<>>
        mChoiceTranslations;
    const TextConverter* mChoiceTranslationsConverter = nullptr;
    PPDTextEncoding mChoiceTranslationsEncoding = kPPDEncodingUnknown;
    // The keywords of the shortcut lines, until the shortcuts are resolved.
    std::vector<CString> mShortcutNames;
    // The declared group names in order, with an index of the first record of
    // each name so that group lines do not search the list.
    std::vector<std::unique_ptr<GroupName>> mGroupNames;
    std::unordered_map<std::string, GroupName*> mGroupNameIndex;
    // The custom page size control the size parameter lines made.
    PPDXCustomPageSizeControl* mCustomPrintSize = nullptr;
};
