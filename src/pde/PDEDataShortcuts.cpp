// The job data's side of the basic panel's shortcuts: which controls may be one,
// and the printer's own ordered list in the user's printer address list.

#include "pde/PDEData.h"

#include "PPDX/InstallableGroup.h"
#include "PPDX/KZOPPD.h"
#include "storage/KZOCalvexPrinterPList.h"
#include "ui/PPDTree.h"

#include "platform/foundation/Array.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The group of the printer's installed options.
// The suffix of a two-way twin ("*KZOutProfileBidi").
constexpr std::string_view kTwoWaySuffix = "Bidi";

// The colour-expert options: the job-properties application owns them.
constexpr std::string_view kExpertTintoraKeywords[] = {
    "*KZRGBOverride", "*KZColorRendDict", "*KZRGBSep",       "*KZSimulation",
    "*KZSimSpeed",    "*KZOutProfile",    "*KZSpotColors",   "*KZPureBlack",
    "*KZBlkOvpCtrl",  "*KZKOnlyGrayCMYK", "*KZKOnlyGrayRGB", "*KZPaperSim",
};

// Options the basic panel never offers: mixed media, image placement,
// booklets and pages per sheet need the job-properties application's pages.
constexpr std::string_view kNeverShortcutKeywords[] = {
    "*KZMMInUse",       "*KZMMInsType",     "*KZMMCover",       "*KZImageUnit",
    "*KZImageFlag",     "*KZImageAlign",    "*KZRIPBooklet",    "*KZBookCoverEnabled",
    "*KZBookCoverTray", "*KZBookFrCover",   "*KZBookBkCover",   "*KZBookCoverInType",
    "*KZBookletCreep",  "*KZBookletReduce", "*KZBookAutoSpine", "*KZBookNumSheetPerSubset",
    "*KZBookCentering", "*KZNUpOption",
};

template <std::size_t N> bool isOneOf(std::string_view keyword, const std::string_view (&list)[N]) {
    return std::find(std::begin(list), std::end(list), keyword) != std::end(list);
}

bool isExpertTintoraControl(std::string_view keyword) {
    return isOneOf(keyword, kExpertTintoraKeywords);
}

bool isTwoWayTwin(std::string_view keyword) {
    return keyword.size() > kTwoWaySuffix.size() && keyword.ends_with(kTwoWaySuffix);
}

// The saved keyword as ASCII text of at most the tree's keyword length; empty
// when it is not (such an entry names no control and is dropped).
std::string savedKeyword(const platform::ValueRef& value) {
    const platform::StringRef text = platform::as<platform::String>(value);
    if (!text)
        return {};
    const std::string utf8 = text->utf8();
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != '\0';
    });
    return ascii && PPDTree::FitsKeyword(utf8) ? utf8 : std::string();
}

} // namespace

bool PDEData::IsValidBasicPanelControl(const PPDXControl* control) {
    if (control == nullptr || control->Keyword() == nullptr)
        return false;
    if (IsInInstallableGroup(*control))
        return false;
    const std::string_view keyword = control->Keyword();
    return !isTwoWayTwin(keyword) && !isExpertTintoraControl(keyword) &&
           !control->HasControlFlag("NoTandelDriverUI") &&
           !isOneOf(keyword, kNeverShortcutKeywords);
}

bool PDEData::GetPPDShortcuts(PPDTree& tree) {
    if (!mPrinterName)
        return false;
    if (!mPrinterList)
        return true;
    const platform::MutableArrayRef saved = platform::MutableArray::create();
    mPrinterList->GetDataBlob(mPrinterName, kShortcutsBlob, saved);
    if (saved->empty())
        return true;

    tree.ClearShortcuts();
    const PPDXControls* controls = mModel != nullptr ? mModel->GetControls() : nullptr;
    if (controls == nullptr)
        return true;
    for (const platform::ValueRef& value : *saved) {
        const std::string keyword = savedKeyword(value);
        if (keyword.empty())
            continue;
        const PPDXControl* control = controls->Lookup(keyword.c_str());
        if (IsValidBasicPanelControl(control))
            tree.AppendShortcut(keyword);
    }
    return true;
}

bool PDEData::SetPPDShortcuts(const PPDTree& tree) {
    if (!mPrinterName || !mPrinterList)
        return false;
    // One NUL-terminated keyword per slot; a keyword is far shorter than a slot.
    constexpr std::size_t stride = KZOCalvexPrinterPList::kBlobItemStride;
    static_assert(PPDTree::kMaxKeywordLength < stride);
    const std::vector<PPDTreeShortcut>& shortcuts = tree.Shortcuts();
    const std::size_t count =
        std::min<std::size_t>(shortcuts.size(), static_cast<std::size_t>(PPDTree::kMaxShortcuts));
    std::vector<char> items(std::max<std::size_t>(count, 1) * stride, '\0');
    for (std::size_t i = 0; i < count; ++i)
        shortcuts[i].mKeyword.copy(items.data() + i * stride, stride - 1);
    if (!mPrinterList->AddDataBlob(mPrinterName, static_cast<int32_t>(count), kShortcutsBlob,
                                   items.data()))
        return false;
    // The answer is the write's: a list that did not reach the file is not saved.
    return mPrinterList->Save();
}
