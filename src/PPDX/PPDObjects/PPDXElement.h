#pragma once

// The common base of everything the option model holds: options (controls) and
// the containers that arrange them for display (groups, roll-downs, scroll panes,
// property pages). Start here for PPDObjects/: then PPDXControl.h (the options,
// whose kinds are in Controls/) and PPDXControls.h (the collections).

#include "core/CString.h"
#include "platform/foundation/String.h"

#include <cstdint>
#include <memory>

// Which elements a walk shows and counts. Any value other than the first three
// means everything, so the type holds any 32-bit value.
enum _DISPLAY_OPTIONS_ : int32_t {
    kDisplayDefault = 0,        // visible elements that have a parent
    kDisplayIncludeOrphans = 1, // visible elements, with or without a parent
    kDisplayIncludeHidden = 2,  // elements that have a parent, visible or not
    kDisplayEverything = 3,     // every element
};

class PPDXElement {
public:
    // Keeps a copy of keyword unless it is null or empty; the translation (the
    // display name) is required and shared, not copied.
    PPDXElement(const char* keyword, platform::StringRef translation, bool visible);
    virtual ~PPDXElement();

    PPDXElement(const PPDXElement&) = delete;
    PPDXElement& operator=(const PPDXElement&) = delete;

    // True when the element is shown under the given display options.
    virtual bool OkayToDisplay(_DISPLAY_OPTIONS_ options) const;

    // The PPD keyword (with its asterisk) or the group or page name; null when absent.
    const char* Keyword() const;

    // The display name as 8-bit text in the system encoding, made on the first
    // request and kept; "Translation Error" (cut to four bytes per character) when
    // the name cannot be represented. Null when there is no translation.
    const char* UserName();

    // The translation itself.
    const platform::String* CFStringUserName() const { return mTranslation.get(); }
    const platform::StringRef& Translation() const { return mTranslation; }

    bool IsVisible() const { return mVisible != 0; }
    bool IsOrphan() const { return mParent == nullptr; }
    PPDXElement* GetParent() const { return mParent; }
    void SetParent(PPDXElement* parent) { mParent = parent; }

protected:
    // Replaces the translation and the 8-bit display name (a choice control whose
    // option list is rebuilt under a new name).
    void ReplaceUserName(platform::StringRef translation, const char* userName);

private:
    CString mKeyword; // without a buffer when the element has no keyword
    // Made on the first request; most elements are never asked.
    std::unique_ptr<CString> mUserName;
    platform::StringRef mTranslation;
    PPDXElement* mParent = nullptr;
    // Last, so that a control's first field fills the padding after it.
    int32_t mVisible;
};

// Converts a Unicode string to 8-bit text in the system encoding as UserName does
// (a buffer of four bytes per character; "Translation Error", cut to that buffer,
// when the text cannot be represented). A null or empty string gives "".
CString CFStringToCString(const platform::String* text);
