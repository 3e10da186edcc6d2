/*
 * Manages a list of named choices with two pieces of state: a selected flag on each item, and the
 * index of the current item, whose keyword and code go into value text and PostScript. SetValue
 * and SetKeywordSelect update the flags and the index before they report a keyword. Rebuild swaps
 * the list, clears every position that referred to the old one, then selects the new default and
 * after it the earlier choice if that is still offered.
 */
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"

#include "PPDUtils/TextConverter.h"
#include "PPDX/PPDObjects/ValueString.h"

#include <cstring>

namespace {

// Byte-wise equality; a string without a buffer reads as empty text.
bool sameKeyword(const char* keyword, const char* name) {
    return std::strcmp(keyword != nullptr ? keyword : "", name != nullptr ? name : "") == 0;
}

} // namespace

PPDXPopupControl::PPDXPopupControl(const char* keyword, platform::StringRef translation,
                                   PPDXControlFlags flags, bool visible,
                                   bool canSelectMultipleItems, bool installable,
                                   PopupItemList items, const char* defaultKeyword,
                                   UIConstraints* constraints)
    : PPDXControl(keyword, std::move(translation), std::move(flags), std::string(), visible,
                  constraints),
      mCanSelectMultipleItems(canSelectMultipleItems ? 1 : 0), mInstallable(installable ? 1 : 0),
      mItems(std::move(items)) {
    mType = kControlPopup;
    // Without a default keyword no item becomes current, and PostScript returns 0 until one is
    // selected.
    if (defaultKeyword != nullptr) {
        mDefaultKeyword = defaultKeyword;
        SetKeywordSelect(defaultKeyword, true);
    }
}

PPDXPopupControl::~PPDXPopupControl() = default;

_PopupItem* PPDXPopupControl::FirstItem() {
    mItemCursor = 0;
    return NextItem();
}

_PopupItem* PPDXPopupControl::NextItem() {
    if (mItemCursor >= mItems.size())
        return nullptr;
    // The pointer leads into mItems, so it must not be used after Rebuild has replaced the list.
    return &mItems[mItemCursor++];
}

// This reads the flags, not mCurrentItem, so the two can differ in a multiple choice: with items 2
// and 4 selected and 4 chosen last, the answer is 2 while CurrentItem gives item 4.
int32_t PPDXPopupControl::GetValue() const {
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].mSelected != 0)
            return static_cast<int32_t>(i + 1);
    return 0;
}

void PPDXPopupControl::SetValue(int32_t index) {
    if (mItems.empty())
        return;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        // Index 3 matches i = 2, while 0 and negative numbers match nothing. The 64-bit sum keeps
        // the comparison with the signed index exact.
        bool chosen = static_cast<int64_t>(i) + 1 == index;
        mItems[i].mSelected = chosen ? 1 : 0;
        if (chosen)
            mCurrentItem = i;
    }
    // Before the first selection there may be no current item, and then there is no keyword to
    // report.
    if (mCurrentItem != kNoItem)
        UpdateKVCache(Keyword(), mItems[mCurrentItem].mKeyword);
}

int32_t PPDXPopupControl::DefaultValue() const {
    // Without this test a missing default would compare as empty text and could match an item
    // whose keyword is empty.
    if (DefaultKeyword() == nullptr)
        return 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (sameKeyword(mItems[i].mKeyword, mDefaultKeyword))
            return static_cast<int32_t>(i + 1);
    return 0;
}

void PPDXPopupControl::ResetToDefaultValue() {
    // When no item matches the default, this passes 0, which clears every selected flag.
    SetValue(DefaultValue());
}

bool PPDXPopupControl::SetKeywordSelect(const char* name, bool flag) {
    if (name == nullptr || mItems.empty())
        return false;
    bool found = false;
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        _PopupItem& item = mItems[i];
        if (sameKeyword(item.mKeyword, name)) {
            item.mSelected = flag ? 1 : 0;
            mCurrentItem = i;
            found = true;
            // A multiple choice leaves the other flags alone, so the search can end here. A single
            // choice must run to the end to deselect the items after the match too.
            if (mCanSelectMultipleItems != 0)
                break;
        } else if (mCanSelectMultipleItems == 0) {
            item.mSelected = 0;
        }
    }
    UpdateKVCache(Keyword(), name);
    return found;
}

bool PPDXPopupControl::IsKeywordSelected(const char* name) const {
    // A null or unknown name counts as not selected.
    const _PopupItem* item = LookupItem(name);
    return item != nullptr && item->mSelected != 0;
}

const _PopupItem* PPDXPopupControl::LookupItem(const char* name) const {
    if (name == nullptr)
        return nullptr;
    for (const _PopupItem& item : mItems)
        if (sameKeyword(item.mKeyword, name))
            return &item;
    return nullptr;
}

int32_t PPDXPopupControl::GetKeywordPSData(const char* name, char* buffer) const {
    if (name == nullptr || Keyword() == nullptr)
        return 0;
    // The selected flag plays no part here, so the code of an unselected item can be fetched as
    // well.
    for (const _PopupItem& item : mItems)
        if (sameKeyword(item.mKeyword, name))
            return GeneratePSOutputData(buffer, item.mPostScript, name);
    return 0;
}

platform::StringRef PPDXPopupControl::CopyCurrentControlValueString() const {
    const _PopupItem* current = CurrentItem();
    if (current == nullptr)
        return nullptr;
    const char* keyword = current->mKeyword;
    return NewValueString(keyword != nullptr ? keyword : "");
}

void PPDXPopupControl::SetCurrentControlWithCFString(const platform::String* value) {
    // For a null value this stays without a buffer, which sameKeyword reads as empty text, so only
    // an item with an empty keyword can match.
    CString wanted;
    if (value != nullptr)
        wanted = CString(*value);
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        if (sameKeyword(mItems[i].mKeyword, wanted)) {
            // SetValue clears all other flags, so this leaves one item selected even in a multiple
            // choice.
            SetValue(static_cast<int32_t>(i + 1));
            return;
        }
    }
}

int32_t PPDXPopupControl::PostScript(char* buffer) {
    const _PopupItem* current = CurrentItem();
    if (current == nullptr)
        return 0;
    // A current item without a keyword also gives 0, because GetKeywordPSData turns away a null
    // name.
    return GetKeywordPSData(current->mKeyword, buffer);
}

bool PPDXPopupControl::Rebuild(const char* name, PopupItemList items, const char* defaultKeyword) {
    const _PopupItem* current = CurrentItem();
    if (current == nullptr)
        return false;
    // The keyword must be copied now, because replacing mItems below destroys the item that owns
    // it.
    CString remembered(current->mKeyword);

    const char* userName = UserName();
    if (name != nullptr && (userName == nullptr || std::strcmp(userName, name) != 0)) {
        platform::StringRef translation = NewSystemString(name);
        char buffer[256];
        // The plain text has to be made before translation is moved into ReplaceUserName, which
        // takes both forms of the name.
        TextConverter::CFStringToCstring(*translation, buffer, sizeof buffer);
        ReplaceUserName(std::move(translation), buffer);
    }

    // Copied first: the caller may pass this control's own default keyword.
    CString newDefault(defaultKeyword);

    mItems = std::move(items);
    // Cursor and current index are positions in the old list; if kept, they could point at an
    // unrelated new item.
    mItemCursor = 0;
    mCurrentItem = kNoItem;
    mDefaultKeyword = std::move(newDefault);
    if (DefaultKeyword() != nullptr)
        SetKeywordSelect(mDefaultKeyword, true);
    // The earlier keyword is looked up before it is selected, because in a single choice
    // SetKeywordSelect with an unknown name would deselect the default just set. In a multiple
    // choice the default stays selected beside the earlier item.
    for (const _PopupItem& item : mItems) {
        if (sameKeyword(item.mKeyword, remembered)) {
            SetKeywordSelect(remembered, true);
            break;
        }
    }
    return true;
}

const char* PPDXPopupControl::DefaultKeyword() const {
    return mDefaultKeyword;
}

const _PopupItem* PPDXPopupControl::CurrentItem() const {
    return mCurrentItem != kNoItem && mCurrentItem < mItems.size() ? &mItems[mCurrentItem]
                                                                   : nullptr;
}
