/*
 * Carries a list of key and value pairs through shared memory in both directions. The first 200
 * pairs travel in fixed-width fields; the rest are packed as NUL-terminated strings, key then
 * value, into a second segment whose id and pair count the first one records. Writer and reader
 * depend on the same packing order and the same limits.
 */
#include "ui/SharedMemoryListPairs.h"

#include "ui/JPDiagnostics.h"
#include "ui/SegmentText.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The most pairs the overflow count field can tell (five digits).
constexpr int32_t kMaxOverflowPairs = 99999;

// A text that cannot be converted becomes an empty string rather than being skipped: in the packed
// bytes a missing string would shift every later key and value by one.
std::string segmentTextOrEmpty(const std::wstring& text, std::size_t limit = std::string::npos) {
    return ToSegmentText(text, limit).value_or(std::string());
}

// A NUL-terminated string of bytes from at; nullopt when no NUL ends it there.
std::optional<std::string_view> packedString(std::span<const char> bytes, std::size_t& at) {
    if (at >= bytes.size())
        return std::nullopt;
    const char* start = bytes.data() + at;
    const void* nul = std::memchr(start, '\0', bytes.size() - at);
    if (nul == nullptr)
        return std::nullopt;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(nul) - start);
    // Steps past the NUL as well. For the five bytes ab, NUL, c, NUL, at becomes 3 and then 5,
    // where the size test above ends the reading.
    at += length + 1;
    return std::string_view(start, length);
}

} // namespace

int32_t Create_SharedMemoryList_From_SDMList(SharedMemoryList& segment,
                                             const SDMKeyValueList& list) {
    const int32_t count = list.Count();
    const int32_t inSegment = std::min(count, SharedMemoryList::kMaxPairs);

    // The fields of the last list go whole, so that nothing of it stays
    // behind a shorter text.
    std::memset(segment.Bytes().data(), 0, SharedMemoryList::kCount.offset);
    for (int32_t i = 0; i < inSegment; ++i) {
        const SDMKeyValue& pair = list.items[i];
        segment.WriteText(SharedMemoryList::Key(i),
                          segmentTextOrEmpty(pair.key, SharedMemoryList::kKeyWidth));
        segment.WriteText(SharedMemoryList::Value(i),
                          segmentTextOrEmpty(pair.value, SharedMemoryList::kValueWidth));
    }
    segment.WriteNumber(SharedMemoryList::kCount, inSegment);
    // Done before the early return, so that a short list also drops the overflow of a longer one
    // before it; the reader would otherwise append those old pairs.
    segment.RemoveOverflow();
    if (count <= SharedMemoryList::kMaxPairs)
        return 0;

    // With 203 pairs this is 3, and the loop packs items 200 to 202.
    const int32_t overflowCount = std::min(count - SharedMemoryList::kMaxPairs, kMaxOverflowPairs);
    std::string packed;
    for (int32_t i = 0; i < overflowCount; ++i) {
        const SDMKeyValue& pair = list.items[SharedMemoryList::kMaxPairs + i];
        packed += segmentTextOrEmpty(pair.key);
        packed += '\0';
        packed += segmentTextOrEmpty(pair.value);
        packed += '\0';
    }
    // At least one pair is packed here, so the size is 2 or more: two NULs even when both texts
    // are empty.
    auto overflow = SharedMemorySegment::Create(packed.size());
    if (!overflow) {
        JPDiagnostic("KZOVK3ToJP::Memory Allocation failure\n");
        return kJPOverflowNotMade;
    }
    std::memcpy(overflow->Bytes().data(), packed.data(), packed.size());
    // Recorded only once the bytes are in place. The local object merely detaches on return; the
    // segment stays for the reader.
    segment.SetOverflow(*overflow, overflowCount);
    return 0;
}

std::unique_ptr<SDMKeyValueList>
Create_SDMList_From_SharedMemoryList(const SharedMemoryList& segment) {
    // Clamped before the narrowing cast, so that the loop index stays within the fields: 250 is
    // taken as 200 and -3 as 0.
    const auto count = static_cast<int32_t>(std::clamp<long long>(
        segment.ReadNumber(SharedMemoryList::kCount), 0, SharedMemoryList::kMaxPairs));
    const auto overflowCount = static_cast<int32_t>(std::clamp<long long>(
        segment.ReadNumber(SharedMemoryList::kOverflowCount), 0, kMaxOverflowPairs));

    auto list = std::make_unique<SDMKeyValueList>();
    list->items.reserve(static_cast<std::size_t>(count));
    auto append = [&](std::string_view key, std::string_view value) {
        auto wideKey = FromSegmentText(key);
        auto wideValue = FromSegmentText(value);
        if (wideKey && wideValue)
            list->Append(*wideKey, *wideValue);
    };
    for (int32_t i = 0; i < count; ++i)
        append(segment.ReadText(SharedMemoryList::Key(i)),
               segment.ReadText(SharedMemoryList::Value(i)));

    if (overflowCount == 0)
        return list;
    const std::optional<int> id = segment.RecordedOverflowId();
    std::unique_ptr<SharedMemorySegment> overflow;
    if (id && segment.IsOurOverflowSegment(*id))
        overflow = SharedMemorySegment::Attach(*id, true);
    // A missing id, a segment that is not ours and a failed attach all end here, and the pairs
    // already read from the fields are dropped too.
    if (!overflow) {
        JPDiagnostic("KZOVK3ToJP::Could not get Shared Memory access\n\n");
        return nullptr;
    }
    const std::span<const char> bytes = overflow->Bytes();
    std::size_t at = 0;
    for (int32_t i = 0; i < overflowCount; ++i) {
        // Key and value are views into the attached bytes, so overflow must live until the loop
        // ends.
        auto key = packedString(bytes, at);
        auto value = key ? packedString(bytes, at) : std::nullopt;
        if (!value)
            break;
        append(*key, *value);
    }
    return list;
}
