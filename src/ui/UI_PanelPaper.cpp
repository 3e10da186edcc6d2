// The dialog's paper and the model's page size: a paper the model lacks becomes
// the custom print size.

#include "ui/UI_Panel.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXCustomPageSizeControl.h"
#include "pde/JobTicket.h"
#include "pde/PDEData.h"
#include "pde/PDESession.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Number.h"
#include "platform/printing/HostItems.h"
#include "platform/printing/Ticket.h"

#include <string_view>

namespace {

// Papers the print dialog names otherwise than the PPD does.
struct PaperAlias {
    std::string_view dialogName;
    const char* pageSize;
};
constexpr PaperAlias kPaperAliases[] = {{"US Letter", "Letter"}, {"US Legal", "Legal"}};

bool equalIgnoringCase(const platform::String& a, std::string_view b) {
    const platform::StringRef other = platform::String::fromUtf8(b);
    return other && a.compare(*other, true) == 0;
}

// Null stands for every failure on the way: no job data, no page format ticket or no paper entry
// in it. Callers therefore need one null test.
platform::TicketRef paperInfo(const PDEData* jobData) {
    platform::TicketRef pageFormat;
    if (jobData == nullptr ||
        MyGetTicket(jobData->GetSession(), kPMPageFormatTicket, pageFormat) != 0 || !pageFormat)
        return nullptr;
    platform::TicketRef paper;
    pageFormat->getTicket(platform::kPaperInfoTicketItem, paper);
    return paper;
}

} // namespace

platform::StringRef UI_Panel::CopyPaperName() const {
    const platform::TicketRef paper = paperInfo(mJobData);
    platform::StringRef name;
    if (paper)
        paper->getString(platform::kPaperNameItem, name);
    return name;
}

// The edges are written one by one, so a false return can leave the array partly filled. The
// caller must use it only after true.
bool UI_Panel::GetPaperRect(double edges[4]) const {
    const platform::TicketRef paper = paperInfo(mJobData);
    platform::ArrayRef rect;
    if (!paper || paper->getArray(platform::kPaperRectItem, rect) != 0 || !rect ||
        rect->count() < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i) {
        const platform::NumberRef number = platform::as<platform::Number>(rect->at(i));
        if (!number)
            return false;
        edges[i] = number->real();
    }
    return true;
}

// True means the model lacks the paper and its edges were read, so the caller must rename an
// entry. False covers a direct match, an alias match, and also a missing popup, paper name or
// rectangle. The popup's selection may have changed in either case.
bool UI_Panel::GetOSPageSize() {
    const platform::StringRef paperName = CopyPaperName();
    PPDXControls* controls = mPPD != nullptr ? mPPD->GetControls() : nullptr;
    PPDXPopupControl* pageSize = controls != nullptr ? controls->LookupPopup("*PageSize") : nullptr;
    if (pageSize == nullptr || !paperName)
        return false;

    // The name is tried on the popup and the selection read back, and the comparison below tells
    // whether it was taken. Resetting first keeps an earlier paper's selection from being the
    // starting point.
    pageSize->ResetToDefaultValue();
    pageSize->SetCurrentControlWithCFString(paperName.get());
    const platform::StringRef current = pageSize->CopyCurrentControlValueString();
    if (current && paperName->compare(*current, true) == 0)
        return false;

    bool matched = false;
    for (const PaperAlias& alias : kPaperAliases) {
        if (!equalIgnoringCase(*paperName, alias.dialogName))
            continue;
        // An alias counts only when the model has the size it names.
        if (pageSize->LookupItem(alias.pageSize) != nullptr) {
            const platform::StringRef size = platform::String::fromUtf8(alias.pageSize);
            pageSize->SetCurrentControlWithCFString(size.get());
            matched = true;
        }
    }

    // Cleared before the alias result is used, so that a paper matched by alias leaves no name or
    // custom size from an earlier paper.
    mPaperName = nullptr;
    mCustomPageSizeValue = nullptr;
    if (matched)
        return false;

    // top, left, bottom, right in points; the origin need not be the corner.
    double edges[4] = {};
    if (!GetPaperRect(edges))
        return false;
    mPaperName = paperName;
    // Differences are taken because the origin may be negative: edges -18, -18, 774, 594 give a
    // width of 594 + 18 = 612 and a height of 774 + 18 = 792.
    const float width = static_cast<float>(edges[3] - edges[1]);
    const float height = static_cast<float>(edges[2] - edges[0]);
    PPDXControl* custom = controls->Lookup("*CustomPrintSize");
    // The type test guards the cast below. A model without this control still gets true, with the
    // paper's name set but no custom size value.
    if (custom != nullptr && custom->Type() == kControlCustomPageSize) {
        auto* size = static_cast<PPDXCustomPageSizeControl*>(custom);
        size->SetWidth(width);
        size->SetHeight(height);
        mCustomPageSizeValue = size->CopyCurrentControlValueString();
        if (PPDXControl* printSize = controls->Lookup("*KZPrintSize")) {
            const platform::StringRef choice = platform::String::fromUtf8("CustomPrintSize");
            printSize->SetCurrentControlWithCFString(choice.get());
        }
    }
    return true;
}

void UI_Panel::SetKZPrintSizeToDocumentSize() {
    PPDXControls* controls = mPPD != nullptr ? mPPD->GetControls() : nullptr;
    if (controls == nullptr)
        return;
    PPDXPopupControl* printSize = controls->LookupPopup("*KZPrintSize");
    // A print size that follows the page size needs no copy, and writing one would replace that
    // choice with a fixed size.
    if (printSize == nullptr || printSize->IsKeywordSelected("SameAsPageSize"))
        return;
    if (PPDXControl* pageSize = controls->Lookup("*PageSize")) {
        const platform::StringRef value = pageSize->CopyCurrentControlValueString();
        printSize->SetCurrentControlWithCFString(value.get());
    }
}

void UI_Panel::MatchDialogPaper() {
    if (mPPD == nullptr || mPPD->GetControls() == nullptr || mJobData == nullptr)
        return;
    PPDXControls* controls = mPPD->GetControls();
    PPDXPopupControl* pageSize = controls->LookupPopup("*PageSize");
    // The earlier rename is undone before the new paper is looked up. Otherwise a second unknown
    // paper would save the first one's name as the entry's original translation, and the real one
    // would be lost.
    if (mFirstPageSizeRenamed) {
        if (_PopupItem* first = pageSize != nullptr ? pageSize->FirstItem() : nullptr)
            first->mTranslation = mFirstPageSizeTranslation;
        mFirstPageSizeRenamed = false;
        if (PPDXControl* printSize = controls->Lookup("*KZPrintSize"))
            printSize->ResetToDefaultValue();
    }
    if (GetOSPageSize()) {
        if (pageSize != nullptr) {
            pageSize->SetValue(1);
            if (_PopupItem* first = pageSize->FirstItem()) {
                // Saved before it is overwritten, for the next call to restore.
                mFirstPageSizeTranslation = first->mTranslation;
                mFirstPageSizeRenamed = true;
                first->mTranslation = mPaperName;
            }
        }
        mJobData->mPaperNotInPPD = true;
    } else {
        // Must follow GetOSPageSize, which settles the page size that is copied here.
        SetKZPrintSizeToDocumentSize();
        mJobData->mPaperNotInPPD = false;
    }
}
