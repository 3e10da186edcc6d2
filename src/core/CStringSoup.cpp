#include "core/CStringSoup.h"

namespace {

std::string_view textOf(const char* name) {
    return name ? std::string_view(name) : std::string_view();
}

} // namespace

CStringSoup::CStringSoup() {
    mIndex.reserve(kReservedEntries);
}

CStringSoup::~CStringSoup() {
    Clear();
}

int32_t CStringSoup::Insert(const char* name) {
    std::string_view text = textOf(name);
    if (auto found = mIndex.find(text); found != mIndex.end())
        return found->second;

    const auto index = static_cast<int32_t>(mEntries.size());
    const std::string& entry = mEntries.emplace_back(text);
    mIndex.emplace(std::string_view(entry), index);
    return index;
}

const char* CStringSoup::Find(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mEntries.size())
        return nullptr;
    return mEntries[static_cast<std::size_t>(index)].c_str();
}

int32_t CStringSoup::Find(const char* name) const {
    auto found = mIndex.find(textOf(name));
    return found == mIndex.end() ? -1 : found->second;
}

void CStringSoup::Clear() {
    mIndex.clear();
    mEntries.clear();
}

int32_t CStringSoup::size() const {
    return static_cast<int32_t>(mEntries.size());
}
