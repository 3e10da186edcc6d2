/*
 * Keeps an element's keyword, translation and visibility, and answers from the parent link and the
 * visible flag whether a display mode shows it. The 8-bit display name is derived from the
 * translation on demand through CFStringToCString, then cached.
 */
#include "PPDX/PPDObjects/PPDXElement.h"

#include "PPDUtils/TextConverter.h"

#include <vector>

PPDXElement::PPDXElement(const char* keyword, platform::StringRef translation, bool visible)
    : mTranslation(std::move(translation)), mVisible(visible ? 1 : 0) {
    if (keyword != nullptr && keyword[0] != '\0')
        mKeyword = keyword;
}

PPDXElement::~PPDXElement() = default;

// A hidden element without a parent passes only the default branch, which takes any value other
// than 0, 1 and 2.
bool PPDXElement::OkayToDisplay(_DISPLAY_OPTIONS_ options) const {
    switch (options) {
    case kDisplayDefault:
        return !IsOrphan() && IsVisible();
    case kDisplayIncludeOrphans:
        return IsVisible();
    case kDisplayIncludeHidden:
        return !IsOrphan();
    default:
        return true;
    }
}

const char* PPDXElement::Keyword() const {
    return mKeyword;
}

const char* PPDXElement::UserName() {
    if (!mTranslation)
        return nullptr;
    if (!mUserName)
        mUserName = std::make_unique<CString>(CFStringToCString(mTranslation.get()));
    return static_cast<const char*>(*mUserName);
}

// Replaces the cached name, so a pointer from an earlier UserName call must not be used after
// this.
void PPDXElement::ReplaceUserName(platform::StringRef translation, const char* userName) {
    mTranslation = std::move(translation);
    mUserName = std::make_unique<CString>(userName != nullptr ? userName : "");
}

CString CFStringToCString(const platform::String* text) {
    if (text == nullptr || text->length() == 0)
        return CString("");
    // Four bytes per UTF-16 unit hold any character of the 8-bit encodings; the
    // same size limits the failure text.
    std::vector<char> buffer(text->length() * 4);
    TextConverter::CFStringToCstring(*text, buffer.data(), static_cast<int32_t>(buffer.size()));
    return CString(buffer.data());
}
