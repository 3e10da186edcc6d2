#include "pde/KZOWatermarkList.h"

#include "pde/KZOWatermarkResource.h"

KZOWatermark* KZOWatermarkList::GetWatermark(int32_t index) {
    if (index < 0 || index >= GetCount()) {
        return nullptr;
    }
    return mWatermarks[static_cast<std::size_t>(index)].get();
}

const KZOWatermark* KZOWatermarkList::GetWatermark(int32_t index) const {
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
