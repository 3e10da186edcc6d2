/*
 * Reads and writes a System V shared memory segment of fixed layout, in which numbers and texts
 * alike stand as characters in fields of fixed width. Attach checks the size once, and the other
 * methods rely on that when they address fields by offset. Read and WritePairs share a second
 * format for pairs that do not fit: a separate overflow segment, whose id and pair count are
 * recorded in the main one. WriteStatus comes after the other writes, as its value tells the
 * dialog that they are done.
 */
#include "JobPropertiesSegment.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sys/shm.h>

namespace {

// The layout, offsets in bytes.
constexpr std::size_t kSegmentSize = 119050;
// The sections follow each other without gaps, so no width or limit can change alone. The keys
// take 200 * 64 = 12800 bytes, where the values start; these take 200 * 512 = 102400 and end at
// 115200, where the count starts. The last field ends at 118543 + 507 = 119050, the segment size.
constexpr int kMaxPairs = 200;
constexpr std::size_t kKeys = 0, kKeyWidth = 64;
constexpr std::size_t kValues = 12800, kValueWidth = 512;
constexpr std::size_t kCount = 115200, kCountWidth = 5;
constexpr std::size_t kWatermarkNumbers = 115205, kWatermarkNumberWidth = 3;
constexpr std::size_t kWatermarkDescriptions = 115265, kWatermarkWidth = 128;
constexpr int kMaxWatermarks = 20;
constexpr std::size_t kWatermarkCount = 117825, kWatermarkCountWidth = 3;
constexpr std::size_t kStatus = 117828;
constexpr std::size_t kAddressChanged = 117830;
constexpr std::size_t kAddressEnabled = 117832;
constexpr std::size_t kPPDPath = 117834, kPPDPathWidth = 512;
constexpr std::size_t kAddress = 118346, kAddressWidth = 128;
constexpr std::size_t kInstallable = 118474, kInstallableWidth = 64;
constexpr std::size_t kOverflowCount = 118538, kOverflowCountWidth = 5;
constexpr std::size_t kOverflowId = 118543, kOverflowIdWidth = 507;

} // namespace

std::optional<JobPropertiesSegment> JobPropertiesSegment::Attach(int id) {
    shmid_ds status{};
    // A smaller segment is refused before it is attached, since the field offsets are not checked
    // again and would reach past its end.
    if (::shmctl(id, IPC_STAT, &status) != 0 || status.shm_segsz < kSegmentSize)
        return std::nullopt;
    void* bytes = ::shmat(id, nullptr, 0);
    // shmat reports failure as the address -1, not as null.
    if (bytes == reinterpret_cast<void*>(-1))
        return std::nullopt;
    return JobPropertiesSegment(id, static_cast<char*>(bytes));
}

JobPropertiesSegment::JobPropertiesSegment(JobPropertiesSegment&& other) noexcept
    : mId(other.mId), mBytes(other.mBytes) {
    // Leaves the source without an address, so that its destructor does not detach the memory the
    // new object now uses.
    other.mBytes = nullptr;
}

JobPropertiesSegment::~JobPropertiesSegment() {
    // This only detaches; the segment itself lives on for the other processes that use it.
    if (mBytes != nullptr)
        ::shmdt(mBytes);
}

std::string JobPropertiesSegment::Field(std::size_t offset, std::size_t width) const {
    const char* start = mBytes + offset;
    // A text that fills its field has no NUL after it, so the length is capped at the width. The
    // copy is NUL-terminated, which the atoi and atol calls on it need.
    return std::string(start, strnlen(start, width));
}

void JobPropertiesSegment::Put(std::size_t offset, std::size_t width, const std::string& text) {
    // Clearing the whole field first leaves no tail of a longer old text. A text longer than the
    // field is cut to the width without a NUL, which Field can read back.
    std::memset(mBytes + offset, 0, width);
    std::memcpy(mBytes + offset, text.data(), std::min(width, text.size()));
}

SegmentContents JobPropertiesSegment::Read() const {
    SegmentContents contents;
    // An empty or unreadable count gives 0, and a count beyond 200 is cut so that the loop stays
    // inside the key and value tables.
    const int count = std::clamp(std::atoi(Field(kCount, kCountWidth).c_str()), 0, kMaxPairs);
    for (int i = 0; i < count; ++i)
        contents.pairs.emplace_back(Field(kKeys + kKeyWidth * i, kKeyWidth),
                                    Field(kValues + kValueWidth * i, kValueWidth));
    contents.overflowCount = std::atol(Field(kOverflowCount, kOverflowCountWidth).c_str());
    if (contents.overflowCount > 0) {
        const int id = std::atoi(Field(kOverflowId, kOverflowIdWidth).c_str());
        shmid_ds status{};
        // The segment is looked up first because its size is the only bound for the walk below.
        // When it is gone or cannot be attached, the pairs from the main segment are still
        // returned.
        void* bytes = ::shmctl(id, IPC_STAT, &status) == 0 ? ::shmat(id, nullptr, SHM_RDONLY)
                                                           : reinterpret_cast<void*>(-1);
        if (bytes != reinterpret_cast<void*>(-1)) {
            const char* at = static_cast<const char*>(bytes);
            const char* end = at + status.shm_segsz;
            // Pairs are packed as key, NUL, value, NUL. For "ab", "c" the key length is 2, the
            // value starts at 3 and the next pair at 5. The recorded count is not relied on alone:
            // the walk also stops at the end of the segment.
            for (long i = 0; i < contents.overflowCount && at < end; ++i) {
                const std::size_t keyLength = strnlen(at, end - at);
                const char* value = at + keyLength + 1;
                // A key with no room left for a value is dropped, not returned as half a pair.
                if (value >= end)
                    break;
                const std::size_t valueLength = strnlen(value, end - value);
                contents.pairs.emplace_back(std::string(at, keyLength),
                                            std::string(value, valueLength));
                at = value + valueLength + 1;
            }
            ::shmdt(bytes);
        }
    }
    const int watermarks = std::clamp(
        std::atoi(Field(kWatermarkCount, kWatermarkCountWidth).c_str()), 0, kMaxWatermarks);
    for (int j = 0; j < watermarks; ++j) {
        contents.watermarkNumbers.push_back(
            Field(kWatermarkNumbers + kWatermarkNumberWidth * j, kWatermarkNumberWidth));
        contents.watermarks.push_back(
            Field(kWatermarkDescriptions + kWatermarkWidth * j, kWatermarkWidth));
    }
    // The status as the bytes stand: the "-1" the dialog wrote ends with a NUL
    // on the address-changed field's first byte.
    contents.status = std::string(mBytes + kStatus, strnlen(mBytes + kStatus, 2));
    contents.addressChanged = Field(kAddressChanged, 2);
    contents.addressEnabled = Field(kAddressEnabled, 2);
    contents.ppdPath = Field(kPPDPath, kPPDPathWidth);
    contents.address = Field(kAddress, kAddressWidth);
    contents.installableIndexes = Field(kInstallable, kInstallableWidth);
    return contents;
}

bool JobPropertiesSegment::WritePairs(const std::vector<std::pair<std::string, std::string>>& pairs,
                                      const std::vector<std::string>& watermarks) {
    // Whoever writes a new list removes the overflow segment recorded first.
    if (std::atol(Field(kOverflowCount, kOverflowCountWidth).c_str()) > 0)
        ::shmctl(std::atoi(Field(kOverflowId, kOverflowIdWidth).c_str()), IPC_RMID, nullptr);
    // Reset before anything new is written, so that a failure to make the new overflow segment
    // does not leave the removed one on record.
    Put(kOverflowCount, kOverflowCountWidth, "0");
    Put(kOverflowId, kOverflowIdWidth, "0");

    const int inSegment = std::min<int>(static_cast<int>(pairs.size()), kMaxPairs);
    // Clears the key and value tables, which fill the bytes before kCount, so that no pairs of a
    // longer old list stay behind.
    std::memset(mBytes, 0, kCount);
    for (int i = 0; i < inSegment; ++i) {
        Put(kKeys + kKeyWidth * i, kKeyWidth, pairs[i].first);
        Put(kValues + kValueWidth * i, kValueWidth, pairs[i].second);
    }
    Put(kCount, kCountWidth, std::to_string(inSegment));
    bool written = true;
    // Of 250 pairs, 200 go into the tables and the last 50 are packed here. Packed texts keep
    // their full length, while those in the tables are cut to 64 and 512 bytes.
    if (pairs.size() > static_cast<std::size_t>(kMaxPairs)) {
        std::string packed;
        for (std::size_t i = kMaxPairs; i < pairs.size(); ++i) {
            packed += pairs[i].first;
            packed += '\0';
            packed += pairs[i].second;
            packed += '\0';
        }
        const int id = ::shmget(IPC_PRIVATE, packed.size(), IPC_CREAT | 0600);
        void* bytes = id >= 0 ? ::shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
        if (bytes != reinterpret_cast<void*>(-1)) {
            std::memcpy(bytes, packed.data(), packed.size());
            ::shmdt(bytes);
            // The new segment outlives the detach above, and this id is the only way to find it
            // again, for Read and for the WritePairs call that removes it.
            Put(kOverflowId, kOverflowIdWidth, std::to_string(id));
            Put(kOverflowCount, kOverflowCountWidth, std::to_string(pairs.size() - kMaxPairs));
        } else {
            // Created but not attached: it has to be removed now, because its id is recorded
            // nowhere.
            if (id >= 0)
                ::shmctl(id, IPC_RMID, nullptr);
            // The first 200 pairs stay readable, with an overflow count of 0; the caller learns of
            // the loss only from the result.
            written = false;
        }
    }
    const int shown = std::min<int>(static_cast<int>(watermarks.size()), kMaxWatermarks);
    // Runs over all 20 places, not just those in use: with 3 watermarks, places 0 to 2 get their
    // number and text and places 3 to 19 are blanked.
    for (int j = 0; j < kMaxWatermarks; ++j) {
        Put(kWatermarkNumbers + kWatermarkNumberWidth * j, kWatermarkNumberWidth,
            j < shown ? std::to_string(j) : std::string());
        Put(kWatermarkDescriptions + kWatermarkWidth * j, kWatermarkWidth,
            j < shown ? watermarks[j] : std::string());
    }
    Put(kWatermarkCount, kWatermarkCountWidth, std::to_string(shown));
    return written;
}

void JobPropertiesSegment::WriteStatus(int status) {
    // Everything written before is in place when the dialog sees the status.
    std::atomic_thread_fence(std::memory_order_release);
    const std::string text = std::to_string(status);
    std::memcpy(mBytes + kStatus, text.c_str(), text.size() + 1);
}
