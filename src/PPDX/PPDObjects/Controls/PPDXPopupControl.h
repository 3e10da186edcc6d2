#pragma once

// An option with a list of named values (a PickOne or PickMany UI option of the
// PPD). Every selection is announced to the constraint facade. Start here for
// Controls/: every kind here derives from PPDXControl.h, one folder up; this one
// is the kind the panel shows most.

#include "PPDX/PPDObjects/PPDXControl.h"
#include "core/ByteString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One offered value: the option keyword of its PPD line, its display name (may
// be null), its invocation code (bytes) and whether it is selected.
struct _PopupItem {
    CString mKeyword;
    platform::StringRef mTranslation;
    ByteString mPostScript;
    int32_t mSelected = 0;
};

using PopupItemList = std::vector<_PopupItem>;

class PPDXPopupControl : public PPDXControl {
public:
    // items in PPD order; defaultKeyword (may be null) is selected when given.
    PPDXPopupControl(const char* keyword, platform::StringRef translation, PPDXControlFlags flags,
                     bool visible, bool canSelectMultipleItems, bool installable,
                     PopupItemList items, const char* defaultKeyword, UIConstraints* constraints);
    ~PPDXPopupControl() override;

    int32_t ItemCount() const { return static_cast<int32_t>(mItems.size()); }
    // Walk the items with the control's own cursor; null at the end. Items() and
    // LookupItem serve walks that must not share it.
    _PopupItem* FirstItem();
    _PopupItem* NextItem();

    // The 1-based index of the first selected item; 0 when none is.
    int32_t GetValue() const;
    // Selects the item at the 1-based index and deselects every other one; an index
    // of 0 or past the end deselects all and keeps the current item. Announces the
    // current item.
    void SetValue(int32_t index);
    // The 1-based index of the item named by the default keyword; 0 when none is.
    int32_t DefaultValue() const;
    void ResetToDefaultValue() override;

    // Sets the selected flag of the item named name and makes it the current item;
    // a single choice deselects every other item. Announces (keyword, name) whether
    // or not an item matched. True when one did.
    bool SetKeywordSelect(const char* name, bool flag);
    bool IsKeywordSelected(const char* name) const;
    // The feature block of the first item named name; 0 when there is none or the
    // control has no keyword.
    int32_t GetKeywordPSData(const char* name, char* buffer) const;

    bool IsInstallableOption() const override { return mInstallable != 0; }

    // The current item's keyword; null when there is no current item.
    platform::StringRef CopyCurrentControlValueString() const override;
    // Selects the first item whose keyword equals the text; no change when none does.
    void SetCurrentControlWithCFString(const platform::String* value) override;
    // The feature block of the current item; 0 when there is none.
    int32_t PostScript(char* buffer) override;

    // Replaces the offered items under the display name name, keeping the user's
    // choice when the new list still offers it, else selecting the new default.
    // False, and nothing changed, when there is no current item.
    bool Rebuild(const char* name, PopupItemList items, const char* defaultKeyword);

    bool CanSelectMultipleItems() const { return mCanSelectMultipleItems != 0; }
    // The default keyword, or null.
    const char* DefaultKeyword() const;
    // The item last selected or deselected by keyword or index, or null.
    const _PopupItem* CurrentItem() const;
    // Every item in PPD order, without the item cursor.
    const PopupItemList& Items() const { return mItems; }
    // The first item whose keyword is name, without the cursor; null when none is.
    const _PopupItem* LookupItem(const char* name) const;

private:
    static constexpr std::size_t kNoItem = static_cast<std::size_t>(-1);

    int32_t mCanSelectMultipleItems;
    int32_t mInstallable;
    CString mDefaultKeyword; // without a buffer when the PPD names no default
    PopupItemList mItems;
    std::size_t mItemCursor = 0;
    std::size_t mCurrentItem = kNoItem;
};
