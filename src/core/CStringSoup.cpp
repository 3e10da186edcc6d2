#include "core/CStringSoup.h"

#include <cstdint>
#include <cstring>

namespace {

// Bytes of one text block; a text too long to share a block gets its own.
constexpr std::size_t kBlockSize = 16384;
constexpr std::size_t kOwnBlockFrom = kBlockSize / 4;

// Byte-wise equality of two texts of one length; a few bytes are compared
// in a loop, which costs less than the library call.
bool sameBytes(const char* a, const char* b, std::size_t length) {
    if (length > 4)
        return std::memcmp(a, b, length) == 0;
    for (std::size_t at = 0; at < length; ++at)
        if (a[at] != b[at])
            return false;
    return true;
}

} // namespace

CStringSoup::CStringSoup() {
    mEntries.reserve(kReservedEntries);
    ResetIndex(2 * kReservedEntries);
}

CStringSoup::~CStringSoup() = default;

inline CStringSoup::Located CStringSoup::Locate(const char* name, std::size_t limit) const {
    // Names are short, so one byte loop both measures and hashes them (FNV-1a,
    // with a final mix for the low bits the index uses).
    const char* bytes = name ? name : "";
    if (!name)
        limit = 0;
    uint32_t hash = 2166136261u;
    std::size_t length = 0;
    for (unsigned char c; length < limit && (c = static_cast<unsigned char>(bytes[length])) != 0;
         ++length)
        hash = (hash ^ c) * 16777619u;
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6Du;
    hash ^= hash >> 12;

    const std::size_t mask = mSlots.size() - 1;
    std::size_t place = hash & mask;
    for (;; place = (place + 1) & mask) {
        const Slot& slot = mSlots[place];
        if (slot.index < 0)
            break;
        if (slot.hash != hash)
            continue;
        const Entry& entry = mEntries[static_cast<std::size_t>(slot.index)];
        if (entry.length == length && sameBytes(entry.text, bytes, length))
            break;
    }
    return {place, std::string_view(bytes, length), hash};
}

// Inlined into both Insert overloads: the call would cost more than the work
// for most names.
[[gnu::always_inline]] inline int32_t CStringSoup::Intern(const char* name, std::size_t limit) {
    const auto [place, text, hash] = Locate(name, limit);
    if (mSlots[place].index >= 0)
        return mSlots[place].index;

    const auto index = static_cast<int32_t>(mEntries.size());
    mEntries.push_back({Store(text), static_cast<uint32_t>(text.size()), hash});
    mSlots[place] = {index, hash};
    if (4 * mEntries.size() > 3 * mSlots.size())
        GrowIndex();
    return index;
}

int32_t CStringSoup::Insert(const char* name) {
    return Intern(name, SIZE_MAX);
}

int32_t CStringSoup::Insert(std::string_view text) {
    return Intern(text.data(), text.size());
}

const char* CStringSoup::Find(int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= mEntries.size())
        return nullptr;
    return mEntries[static_cast<std::size_t>(index)].text;
}

int32_t CStringSoup::Find(const char* name) const {
    return mSlots[Locate(name, SIZE_MAX).place].index;
}

void CStringSoup::Clear() {
    mEntries.clear();
    mBlocks.clear();
    mLongTexts.clear();
    mFree = nullptr;
    mRoom = 0;
    ResetIndex(2 * kReservedEntries);
}

int32_t CStringSoup::size() const {
    return static_cast<int32_t>(mEntries.size());
}

const char* CStringSoup::Store(std::string_view text) {
    const std::size_t bytes = text.size() + 1;
    char* copy;
    if (bytes >= kOwnBlockFrom) {
        copy = mLongTexts.emplace_back(std::make_unique_for_overwrite<char[]>(bytes)).get();
    } else {
        if (bytes > mRoom) {
            mBlocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            mFree = mBlocks.back().get();
            mRoom = kBlockSize;
        }
        copy = mFree;
        mFree += bytes;
        mRoom -= bytes;
    }
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

void CStringSoup::ResetIndex(std::size_t slots) {
    mSlots.assign(slots, Slot{-1, 0});
}

void CStringSoup::GrowIndex() {
    ResetIndex(2 * mSlots.size());
    const std::size_t mask = mSlots.size() - 1;
    for (std::size_t at = 0; at < mEntries.size(); ++at) {
        const uint32_t hash = mEntries[at].hash;
        std::size_t place = hash & mask;
        while (mSlots[place].index >= 0)
            place = (place + 1) & mask;
        mSlots[place] = {static_cast<int32_t>(at), hash};
    }
}
