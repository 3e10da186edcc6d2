/*
 * Keeps a bounded list of watermarks and moves it to and from one printer's stored preferences.
 * Only definition strings are stored: loading parses each one again through Add, and saving packs
 * them into fixed-size slots of one block. The selected watermark can also be turned into resource
 * text for the printer.
 */
#include "pde/KZOWatermarkList.h"

#include "pde/KZOWatermarkResource.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "platform/foundation/Array.h"

#include <vector>

KZOWatermark* KZOWatermarkList::GetWatermark(int32_t index) {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return mWatermarks[static_cast<std::size_t>(index)].get();
}

const KZOWatermark* KZOWatermarkList::GetWatermark(int32_t index) const {
    // Shares the range check with the other overload; the cast is harmless because that one
    // modifies nothing.
    return const_cast<KZOWatermarkList*>(this)->GetWatermark(index);
}

bool KZOWatermarkList::Add(std::string_view definition) {
    if (GetCount() >= kMaxCount) {
        return false;
    }
    mWatermarks.push_back(std::make_unique<KZOWatermark>(definition));
    return true;
}

void KZOWatermarkList::Clear() {
    // Pointers obtained from GetWatermark do not keep their watermark alive and must not be used
    // after this.
    mWatermarks.clear();
}

std::string KZOWatermarkList::SelectedResourceText(int32_t pageOrientation,
                                                   std::string_view serverLanguage) const {
    const KZOWatermark* selected = GetSelected();
    if (!selected) {
        return {};
    }
    return watermarkResourceText(*selected, pageOrientation, serverLanguage);
}

bool KZOWatermarkList::GetWatermarksFromPreferences(const KZOCalvexPrinterPList* addressList,
                                                    const platform::StringRef& printerName) {
    if (!addressList || !printerName || printerName->empty()) {
        return false;
    }
    platform::MutableArrayRef definitions = platform::MutableArray::create();
    addressList->GetDataBlob(printerName, kPreferencesBlob, definitions);
    // Nothing stored counts as success and keeps the present list, which is why Clear comes only
    // afterwards.
    if (definitions->empty()) {
        return true;
    }
    Clear();
    for (const platform::ValueRef& value : *definitions) {
        platform::StringRef definition = platform::as<platform::String>(value);
        // A value that is not a string becomes an empty definition instead of being skipped, so
        // later watermarks keep their index. Once the list is full the rest are ignored.
        if (!Add(definition ? definition->utf8() : std::string())) {
            break;
        }
    }
    return true;
}

bool KZOWatermarkList::SaveWatermarksToPreferences(KZOCalvexPrinterPList* addressList,
                                                   const platform::StringRef& printerName) const {
    // An empty list is refused, so saving one does not erase the definitions already stored.
    if (!addressList || !printerName || printerName->empty() || mWatermarks.empty()) {
        return false;
    }
    // One NUL-terminated definition per slot; a definition is never longer than
    // a slot less its terminator.
    constexpr std::size_t stride = KZOCalvexPrinterPList::kBlobItemStride;
    static_assert(KZOWatermark::kDefinitionLimit < stride);
    std::vector<char> items(mWatermarks.size() * stride, '\0');
    for (std::size_t i = 0; i < mWatermarks.size(); ++i) {
        const std::string& definition = mWatermarks[i]->GetDefinition();
        // Slot i starts at i * stride. copy adds no terminator; the zero-filled buffer supplies
        // it.
        definition.copy(items.data() + i * stride, stride - 1);
    }
    if (!addressList->AddDataBlob(printerName, GetCount(), kPreferencesBlob, items.data())) {
        return false;
    }
    return addressList->Save();
}
