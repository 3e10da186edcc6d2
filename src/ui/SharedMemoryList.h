#pragma once

// The segment the panel shares with the job-properties application: a System V
// shared-memory segment of 119050 bytes and fixed layout, the application's
// only view of the option values, the watermarks and the printer address, and
// the field through which it reports back. Text is multibyte in the process's
// locale (SegmentText.h), NUL-terminated inside its field unless the field is
// full; numbers are decimal text.
//
//   offset  size      field
//        0  200 x 64  keys, key i at 64 * i
//    12800  200 x 512 values, value i at 12800 + 512 * i
//   115200  5         count of pairs in this segment, at most 200
//   115205  20 x 3    watermark numbers, "0" to "19"
//   115265  20 x 128  watermark descriptions
//   117825  3         watermark count
//   117828  2         status
//   117830  2         address changed, "1" after the user changed the address
//   117832  2         address enabled, "1" or "0"
//   117834  512       PPD path
//   118346  128       printer address
//   118474  64        installable indexes, "i," for each pair of the
//                     installable options
//   118538  5         overflow count: pairs in the overflow segment
//   118543  507       overflow segment id
//
// Pairs beyond 200 go to an overflow segment, packed as key NUL value NUL ...;
// whoever writes a new list removes the overflow segment recorded before
// (SharedMemoryListPairs.h).
//
// Everything in the segment may have been written by the other process, so
// every read here is bounded: a field is read within its width, a number within
// its field, and an overflow segment counts only when it is ours (made by this
// process or by the application it started, and owned by this user).

#include "ui/SharedMemorySegment.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Statuses the application writes.
constexpr int32_t kJPStatusOpen = -1;
constexpr int32_t kJPStatusAccepted = 0;
constexpr int32_t kJPStatusInvalidAddress = 4096;

// Where a field lies in the segment.
struct SegmentField {
    std::size_t offset;
    std::size_t width;
};

class SharedMemoryList {
public:
    static constexpr std::size_t kSize = 119050;
    static constexpr int32_t kMaxPairs = 200;
    static constexpr int32_t kMaxWatermarks = 20;
    static constexpr std::size_t kKeyWidth = 64;
    static constexpr std::size_t kValueWidth = 512;
    static constexpr std::size_t kWatermarkDescriptionWidth = 128;

    static constexpr SegmentField kCount{115200, 5};
    static constexpr SegmentField kWatermarkCount{117825, 3};
    static constexpr SegmentField kStatus{117828, 2};
    static constexpr SegmentField kAddressChanged{117830, 2};
    static constexpr SegmentField kAddressEnabled{117832, 2};
    static constexpr SegmentField kPPDPath{117834, 512};
    static constexpr SegmentField kPrinterAddress{118346, 128};
    static constexpr SegmentField kInstallableIndexes{118474, 64};
    static constexpr SegmentField kOverflowCount{118538, 5};
    static constexpr SegmentField kOverflowSegment{118543, 507};

    static constexpr SegmentField Key(int32_t i) { return {kKeyWidth * std::size_t(i), kKeyWidth}; }
    static constexpr SegmentField Value(int32_t i) {
        return {12800 + kValueWidth * std::size_t(i), kValueWidth};
    }
    static constexpr SegmentField WatermarkNumber(int32_t j) {
        return {115205 + 3 * std::size_t(j), 3};
    }
    static constexpr SegmentField WatermarkDescription(int32_t j) {
        return {115265 + kWatermarkDescriptionWidth * std::size_t(j), kWatermarkDescriptionWidth};
    }

    // A new segment, zeroed, with the status "0" and the address-changed flag
    // "0". Null, with the errno in *error, when it cannot be made.
    static std::unique_ptr<SharedMemoryList> Create(int* error = nullptr);

    // Removes the segment and the overflow segments of ours it records or this
    // process made. The recorded overflow segment is read before the segment is
    // detached.
    ~SharedMemoryList();

    SharedMemoryList(const SharedMemoryList&) = delete;
    SharedMemoryList& operator=(const SharedMemoryList&) = delete;

    // The segment id: the application's argument and its port's name.
    int32_t Id() const { return mSegment->Id(); }
    std::span<char> Bytes() { return mSegment->Bytes(); }
    std::span<const char> Bytes() const { return mSegment->Bytes(); }

    // Clears the field, then writes text into it; bytes beyond the width are
    // dropped (callers cut text between characters first). Shorter text ends
    // with a NUL inside the field.
    void WriteText(SegmentField field, std::string_view text);
    // The field's text up to its first NUL, or the whole field when it is full;
    // nothing past the field's end.
    std::string_view ReadText(SegmentField field) const;

    // The value in decimal; it must fit the field.
    void WriteNumber(SegmentField field, long long value);
    // The number at the field's start as atoi reads it (blanks, a sign, digits),
    // within the field; 0 when there is none. Saturates far beyond any count.
    long long ReadNumber(SegmentField field) const;

    // Marks the application open: the status "-1" with its NUL, which lands on
    // the address-changed field's first byte. When addressChanged, the flag "1"
    // is written again after it, so that the application learns of the change.
    void WriteOpenStatus(bool addressChanged);
    // Puts the status and address-changed bytes back as they were before
    // WriteOpenStatus (a launch that was abandoned).
    void RestoreStatus();
    // The status as the panel reads it: kJPStatusOpen while the field holds what
    // WriteOpenStatus wrote, else the application's final status.
    int32_t ReadStatus() const;
    // The application has answered: the status is its own from now on.
    void MarkClosed() { mOpenWithAddressChanged = false; }

    // Overflow segments made by creator (the application's process) count as
    // ours, besides those of this process.
    void TrustCreator(pid_t creator);
    // Whether segment id is an overflow segment of ours: not this segment,
    // owned by this user, made by this process or a trusted creator.
    bool IsOurOverflowSegment(int id) const;

    // The overflow segment the fields record: its id when the overflow count is
    // above 0 and the id field holds a number; nullopt otherwise. The id is not
    // checked here (IsOurOverflowSegment).
    std::optional<int> RecordedOverflowId() const;
    // Removes the recorded overflow segment when it is ours and the one this
    // process made last, then sets the overflow count and id to "0".
    void RemoveOverflow();
    // Records segment, just made by this process, as the overflow segment of
    // count pairs.
    void SetOverflow(const SharedMemorySegment& segment, int32_t count);

private:
    explicit SharedMemoryList(std::unique_ptr<SharedMemorySegment> segment);
    void RemoveOwnOverflow();

    std::unique_ptr<SharedMemorySegment> mSegment;
    std::vector<pid_t> mTrustedCreators;
    // The overflow segment this process made last, known by its id and the time
    // the system gives its creation, so that a later segment that happens to get
    // the same id is never taken for it.
    struct OwnOverflow {
        int id;
        time_t created;
    };
    std::optional<OwnOverflow> mOwnOverflow;
    // The status and address-changed bytes before WriteOpenStatus, and whether it
    // wrote the flag after the status.
    char mSavedStatus[4] = {};
    bool mOpenWithAddressChanged = false;
};
