// The model's values as a whole: the dictionary of saved values the job ticket
// keeps, the constraint question the panel asks per menu item, and the choice
// options the job-properties application adds or refreshes.

#include "PPDX/KZOPPD.h"

#include "constraints/UIConstraints.h"
#include "storage/FileLocation.h"
#include "storage/PPDFile.h"

namespace {

constexpr const char* kPrintSize = "*KZPrintSize";
constexpr const char* kPageSize = "*PageSize";
constexpr const char* kSameAsPageSize = "SameAsPageSize";

} // namespace

// The walks below keep their own place in the controls: a value that a control
// takes (a choice announcing its selection) cannot disturb them.

platform::MutableDictionaryRef KZOPPD::CopyAllValues() {
    platform::MutableDictionaryRef values = platform::MutableDictionary::create();
    if (!mControls)
        return values;
    for (PPDXControl* control : mControls->Shown()) {
        if (!control->Keyword())
            continue;
        platform::StringRef value = control->CopyPresetValueString();
        if (value)
            values->set(control->Keyword(), value);
    }
    return values;
}

void KZOPPD::SetAllValues(const platform::Dictionary* values) {
    if (!values || !mControls)
        return;
    for (PPDXControl* control : mControls->Shown()) {
        if (!control->Keyword() || control->IsInstallableOption())
            continue;
        if (auto value = values->get<platform::String>(control->Keyword()))
            control->SetPresetValueString(value.get());
    }
}

bool KZOPPD::IsKVConstrained(const char* keyword, const char* option) {
    if (!mConstraints || !mControls)
        return false;
    auto* printSize = dynamic_cast<PPDXPopupControl*>(mControls->Find(kPrintSize, nullptr, true));
    if (!printSize || !printSize->IsKeywordSelected(kSameAsPageSize))
        return mConstraints->IsKVConstrained(keyword, option);
    PPDXControl* pageSize = mControls->Find(kPageSize, nullptr, true);
    if (!pageSize)
        return mConstraints->IsKVConstrained(keyword, option);

    // Ask as if the print size were the page size, then put it back.
    platform::StringRef size = pageSize->CopyCurrentControlValueString();
    printSize->SetCurrentControlWithCFString(size.get());
    const bool constrained = mConstraints->IsKVConstrained(keyword, option);
    platform::StringRef same =
        platform::String::fromBytes(kSameAsPageSize, platform::TextEncoding::Iso8859_1);
    printSize->SetCurrentControlWithCFString(same.get());
    return constrained;
}

PPDXPopupControl* KZOPPD::PPDCreatePopupMenu(const char* groupName, const char* keyword,
                                             const char* translationText, PopupItemList items,
                                             const char* defaultKeyword) {
    TextConverter* converter = GetTextConverter();
    if (!groupName || !translationText || !converter || !mControls || !mGroups)
        return nullptr;
    AddGroupNameToList(groupName, converter->ConvertToCFString(groupName), true);
    PPDXGroup* group = mGroups->Find(groupName, true);

    auto control = std::make_unique<PPDXPopupControl>(
        keyword, converter->ConvertToCFString(translationText), PPDXControlFlags{}, true, false,
        false, std::move(items), defaultKeyword, mConstraints.get());
    PPDXPopupControl* raw = control.get();
    SetupControl(group, std::move(control), true);
    return raw;
}

bool KZOPPD::PPDReconcilePopupMenu(const char* keyword, const char* name, PopupItemList items,
                                   const char* defaultKeyword) {
    if (!mControls)
        return false;
    auto* popup = dynamic_cast<PPDXPopupControl*>(mControls->Find(keyword, nullptr, true));
    return popup && popup->Rebuild(name, std::move(items), defaultKeyword);
}

bool KZOPPD::GetFileSpec(FileLocation& location) const {
    if (!GetFile())
        return false;
    GetFile()->getFileInfo(location);
    return true;
}
