// The display hierarchy a PPD declares: property pages, each showing one scroll
// pane; scroll panes holding roll-downs; roll-downs holding controls. Group names
// are declared first and become panes or roll-downs through a parent line; the
// names no parent line claims become plain groups.

#include "PPDX/KZOPPD.h"

#include "PPDX/PPDObjects/PPDXRollDown.h"
#include "PPDX/PPDObjects/PPDXScrollPane.h"
#include "storage/PPDStream.h"

#include <string_view>

namespace {

// The words of a line after its names: tokens separated by "|" (quotes and
// colons separate too), up to the end of the line.
template <class Visit> void readWords(PPDStream& stream, Visit visit) {
    // The view points into word, which the next round overwrites, so visit must compare it at once
    // and not keep it.
    for (std::string word; PPDX::NextToken(stream, word, "|:\"", true);)
        visit(std::string_view(word));
}

} // namespace

// A null result means no error, not that a page was added: a line that ends before its text, or a
// hidden page, also returns null.
KZOPPD::ParseError KZOPPD::ParsePropertyPage(PPDStream& stream) {
    std::string name;
    if (!NextToken(stream, name, "/:", true) || name.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrPropPageName, false);
    if (mProperties->Find(name.c_str(), true))
        return std::make_unique<PPDXErrorObj>(kPPDXErrDuplicate, false);
    std::string text;
    if (!NextToken(stream, text, ":", false))
        return nullptr;

    // A page starts hidden but meant for both places, and each place word switches off the other
    // one. "True|Prop" gives visible, shown in print properties and not in the application;
    // unknown words change nothing.
    bool visible = false;
    bool showInPrintProperties = true;
    bool showInApplication = true;
    readWords(stream, [&](std::string_view word) {
        if (word == "True")
            visible = true;
        else if (word == "Prop")
            showInApplication = false;
        else if (word == "App")
            showInPrintProperties = false;
    });
    // A hidden page left out here cannot be found later, so a visible scroll pane line naming it
    // as parent ends in kPPDXErrParentMissing.
    if (visible || ParsesHidden())
        AddProperty(std::make_unique<PPDXProperty>(name.c_str(), Translation(text, name), visible,
                                                   showInPrintProperties, showInApplication));
    return nullptr;
}

// Only records the name. The group object is made later by ParseParent, FindAndCreateParent or
// CollectOrphanGroups, so the duplicate test looks at groups already made, not at names still
// waiting in the list.
KZOPPD::ParseError KZOPPD::ParseGroupName(PPDStream& stream) {
    std::string name;
    if (!NextToken(stream, name, "/:", true) || name.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrGroupName, "", false);
    if (mGroups->Find(name.c_str(), true))
        return std::make_unique<PPDXErrorObj>(kPPDXErrDuplicate, name.c_str(), false);
    std::string text;
    if (!NextToken(stream, text, ":", false))
        return nullptr;

    bool visible = false;
    readWords(stream, [&](std::string_view word) { visible = visible || word == "True"; });
    if (visible || ParsesHidden())
        AddGroupNameToList(name.c_str(), Translation(text, name), visible);
    return nullptr;
}

// Depends on line order: the child's name must already be declared, a scroll pane needs its page
// and a roll-down needs its pane. A line without a kind word makes nothing, and when both kinds
// appear the last one counts.
KZOPPD::ParseError KZOPPD::ParseParent(PPDStream& stream) {
    std::string child;
    if (!NextToken(stream, child, "/:", true) || child.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrParentLine, false);
    std::string parent;
    if (!NextToken(stream, parent, "/:", true) || parent.empty())
        return std::make_unique<PPDXErrorObj>(kPPDXErrParentLine, child.c_str(), false);

    enum class Kind { None, ScrollPane, RollDown } kind = Kind::None;
    bool visible = false;
    readWords(stream, [&](std::string_view word) {
        if (word == "True")
            visible = true;
        else if (word == "Scrollpane")
            kind = Kind::ScrollPane;
        else if (word == "Rolldown")
            kind = Kind::RollDown;
    });
    // The child's record stays in the list, so the name can still become a plain group.
    if (!visible && !ParsesHidden())
        return nullptr;
    // A child that was never declared (or was hidden and not modelled) is
    // passed over without a word.
    const GroupName* record = FindGroupNameFromList(child.c_str());
    if (!record)
        return nullptr;
    auto translation = [&] {
        return record->translation ? record->translation : Translation({}, child);
    };

    if (kind == Kind::ScrollPane) {
        PPDXProperty* page = mProperties->Find(parent.c_str(), true);
        if (!page)
            return std::make_unique<PPDXErrorObj>(kPPDXErrParentMissing, parent.c_str(), false);
        // The links are made before the move, because AddGroup takes ownership and leaves pane
        // null. The page gets only a plain pointer.
        auto pane = std::make_unique<PPDXScrollPane>(record->name, translation(), visible);
        pane->SetParent(page);
        page->SetScrollDown(pane.get());
        AddGroup(std::move(pane));
    } else if (kind == Kind::RollDown) {
        // The cast also gives null when the name belongs to another kind of group, so a wrong
        // parent and an absent one report the same error.
        auto* pane = dynamic_cast<PPDXScrollPane*>(mGroups->Find(parent.c_str(), true));
        if (!pane)
            return std::make_unique<PPDXErrorObj>(kPPDXErrParentMissing, parent.c_str(), false);
        auto rollDown = std::make_unique<PPDXRollDown>(record->name, translation(), visible);
        rollDown->SetParent(pane);
        pane->RollDowns()->Add(rollDown.get());
        AddGroup(std::move(rollDown));
    }
    return nullptr;
}

// The list owns the records and the index holds plain pointers to them. Each record is allocated
// on its own, so its address holds as the list grows.
void KZOPPD::AddGroupNameToList(const char* name, platform::StringRef translation, bool visible) {
    if (!name || (mGroups && mGroups->Find(name, true)))
        return;
    mGroupNames.push_back(std::make_unique<GroupName>(name, std::move(translation), visible));
    mGroupNameIndex.emplace(name, mGroupNames.back().get());
}

GroupName* KZOPPD::FindGroupNameFromList(const char* name) {
    if (!name)
        return nullptr;
    auto found = mGroupNameIndex.find(name);
    return found == mGroupNameIndex.end() ? nullptr : found->second;
}

// Makes a plain group on demand for ParseGroupLine. An undeclared name gives null, and the option
// block then counts as an orphan.
PPDXGroup* KZOPPD::FindAndCreateParent(const char* name) {
    if (!mGroups)
        return nullptr;
    const GroupName* record = FindGroupNameFromList(name);
    if (!record)
        return nullptr;
    if (PPDXGroup* group = mGroups->Find(name, true))
        return group;
    platform::StringRef translation =
        record->translation ? record->translation : Translation({}, name);
    return AddGroup(
        std::make_unique<PPDXGroup>(record->name, std::move(translation), record->visible));
}

// Belongs after the last parent line, since it turns each unclaimed name into a plain group, and
// before ClearGroupNameList, which empties the list it walks.
void KZOPPD::CollectOrphanGroups() {
    if (!ParsesOrphans() || !mGroups)
        return;
    for (const auto& record : mGroupNames) {
        // Skips names that a parent line or a group line has already turned into groups.
        if (mGroups->Find(record->name, true))
            continue;
        platform::StringRef translation =
            record->translation ? record->translation : Translation({}, std::string(record->name));
        AddGroup(
            std::make_unique<PPDXGroup>(record->name, std::move(translation), record->visible));
    }
}

// The index goes first because its pointers refer to records the list destroys. Pointers obtained
// from FindGroupNameFromList are invalid afterwards.
void KZOPPD::ClearGroupNameList() {
    mGroupNameIndex.clear();
    mGroupNames.clear();
}
