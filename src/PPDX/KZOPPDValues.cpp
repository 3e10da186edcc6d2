// The model's values as a whole: the dictionary of saved values the job ticket
// keeps, the constraint question the panel asks per menu item, and the choice
// options the job-properties application adds or refreshes.

#include "PPDX/KZOPPD.h"

#include "PPDX/ScopedPrintSizeAsPageSize.h"
#include "constraints/UIConstraints.h"
#include "storage/FileLocation.h"
#include "storage/PPDFile.h"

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
    // Asked as if the print size were the page size while it follows it.
    ScopedPrintSizeAsPageSize asPageSize(*this);
    return mConstraints->IsKVConstrained(keyword, option);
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
