/*
 * Reads and writes the fields of a shared segment and manages the lifetime of that segment and of
 * the overflow segment it may record. Text and numbers go through WriteText and ReadText, while
 * the open and final statuses cross field ends and are handled as raw bytes. WriteOpenStatus saves
 * the bytes it may change; RestoreStatus undoes it, and until then or until MarkClosed, ReadStatus
 * takes the marker into account. An overflow id read from the segment is checked for ownership
 * before removal, whereas the segment given to SetOverflow is also remembered in this object.
 */
#include "ui/SharedMemoryList.h"

#include "ui/SegmentText.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// These checks tie the start of a block to the end of the one before, as in 12800 + 512 * 200 =
// 115200 for the count, so a changed width or maximum stops the build instead of making fields
// overlap.
static_assert(SharedMemoryList::Value(0).offset ==
              SharedMemoryList::Key(SharedMemoryList::kMaxPairs).offset);
static_assert(SharedMemoryList::kCount.offset ==
              SharedMemoryList::Value(SharedMemoryList::kMaxPairs).offset);
static_assert(SharedMemoryList::WatermarkNumber(0).offset ==
              SharedMemoryList::kCount.offset + SharedMemoryList::kCount.width);
static_assert(SharedMemoryList::WatermarkDescription(0).offset ==
              SharedMemoryList::WatermarkNumber(SharedMemoryList::kMaxWatermarks).offset);
static_assert(SharedMemoryList::kWatermarkCount.offset ==
              SharedMemoryList::WatermarkDescription(SharedMemoryList::kMaxWatermarks).offset);
static_assert(SharedMemoryList::kOverflowSegment.offset +
                  SharedMemoryList::kOverflowSegment.width ==
              SharedMemoryList::kSize);

// The application writes its final status as decimal text with a NUL from the
// status field's first byte. The field has two bytes, so "4096" cannot fit: its
// text runs on through the address-changed and address-enabled fields, which
// the application has read by then. The status is therefore the one read that
// passes its field's end, up to the end of the address-enabled field.
constexpr std::size_t kStatusTextLimit = SharedMemoryList::kAddressEnabled.offset +
                                         SharedMemoryList::kAddressEnabled.width -
                                         SharedMemoryList::kStatus.offset;

} // namespace

SharedMemoryList::SharedMemoryList(std::unique_ptr<SharedMemorySegment> segment)
    : mSegment(std::move(segment)), mTrustedCreators{::getpid()} {}

std::unique_ptr<SharedMemoryList> SharedMemoryList::Create(int* error) {
    auto segment = SharedMemorySegment::Create(kSize, error);
    if (!segment)
        return nullptr;
    std::unique_ptr<SharedMemoryList> list(new SharedMemoryList(std::move(segment)));
    list->WriteText(kStatus, "0");
    list->WriteText(kAddressChanged, "0");
    return list;
}

SharedMemoryList::~SharedMemoryList() {
    const std::optional<int> overflow = RecordedOverflowId();
    // This check and Id() both go through mSegment, so they must run before the reset; the id is
    // copied for the removal that follows it.
    const bool overflowIsOurs = overflow && IsOurOverflowSegment(*overflow);
    const int id = Id();
    mSegment.reset();
    SharedMemorySegment::Remove(id);
    if (overflowIsOurs)
        SharedMemorySegment::Remove(*overflow);
    // Covers an overflow segment of this process that the fields no longer record.
    RemoveOwnOverflow();
}

void SharedMemoryList::WriteText(SegmentField field, std::string_view text) {
    char* start = Bytes().data() + field.offset;
    // Zeroing supplies the closing NUL and wipes the rest of a longer earlier text. It runs before
    // the copy, so text must not be a view of this same field.
    std::memset(start, 0, field.width);
    std::memcpy(start, text.data(), std::min(text.size(), field.width));
}

std::string_view SharedMemoryList::ReadText(SegmentField field) const {
    const char* start = Bytes().data() + field.offset;
    const void* nul = std::memchr(start, '\0', field.width);
    return {start, nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - start)
                                  : field.width};
}

void SharedMemoryList::WriteNumber(SegmentField field, long long value) {
    // The longest long long takes 20 characters with its sign, plus the NUL.
    char text[24];
    const int length = std::snprintf(text, sizeof text, "%lld", value);
    WriteText(field, std::string_view(text, static_cast<std::size_t>(length)));
}

long long SharedMemoryList::ReadNumber(SegmentField field) const {
    return SegmentDecimal(ReadText(field));
}

void SharedMemoryList::WriteOpenStatus(bool addressChanged) {
    char* status = Bytes().data() + kStatus.offset;
    // Four bytes cover the status and address-changed fields. A second call without RestoreStatus
    // in between would save the marker itself in place of the earlier bytes.
    std::memcpy(mSavedStatus, status, sizeof mSavedStatus);
    std::memcpy(status, "-1", 3); // with its NUL, on the first byte of address changed
    // The four bytes are then '-', '1', '1' and NUL, which read as one number would be -11;
    // mOpenWithAddressChanged lets ReadStatus tell that apart.
    if (addressChanged)
        WriteText(kAddressChanged, "1");
    mOpenWithAddressChanged = addressChanged;
}

void SharedMemoryList::RestoreStatus() {
    std::memcpy(Bytes().data() + kStatus.offset, mSavedStatus, sizeof mSavedStatus);
    mOpenWithAddressChanged = false;
}

int32_t SharedMemoryList::ReadStatus() const {
    // The application's last write; what it wrote before is read after this.
    std::atomic_thread_fence(std::memory_order_acquire);
    // The view spans 117832 + 2 - 117828 = 6 bytes, room for "4096" and its NUL. It may hold bytes
    // of the later fields after that NUL, but SegmentDecimal stops at the first character that is
    // no digit.
    const std::string_view text(Bytes().data() + kStatus.offset, kStatusTextLimit);
    // "-1" followed by the address-changed flag "1" is still the panel's own
    // "-1": the flag's digit is not part of the status.
    if (mOpenWithAddressChanged && text.substr(0, 4) == std::string_view("-11\0", 4))
        return kJPStatusOpen;
    return static_cast<int32_t>(std::clamp<long long>(SegmentDecimal(text), INT32_MIN, INT32_MAX));
}

void SharedMemoryList::TrustCreator(pid_t creator) {
    if (std::find(mTrustedCreators.begin(), mTrustedCreators.end(), creator) ==
        mTrustedCreators.end())
        mTrustedCreators.push_back(creator);
}

bool SharedMemoryList::IsOurOverflowSegment(int id) const {
    // This segment was itself made by a trusted creator, so it would pass the tests below, and a
    // record naming it would get it removed as overflow.
    if (id == Id())
        return false;
    // The owner of a segment can be changed after it is made but its creator cannot, so both must
    // be this user.
    auto status = SharedMemorySegment::Status(id);
    if (!status || status->shm_perm.uid != ::geteuid() || status->shm_perm.cuid != ::geteuid())
        return false;
    return std::find(mTrustedCreators.begin(), mTrustedCreators.end(), status->shm_cpid) !=
           mTrustedCreators.end();
}

std::optional<int> SharedMemoryList::RecordedOverflowId() const {
    // The count decides: 0 is a valid segment id, so the id field cannot.
    if (ReadNumber(kOverflowCount) <= 0)
        return std::nullopt;
    const std::string_view text = ReadText(kOverflowSegment);
    // Digits only: a sign, blanks or trailing text is refused here, though SegmentDecimal would
    // read past or stop at them. Ten digits is the length of INT32_MAX, 2147483647; a larger
    // ten-digit value such as 3000000000 is caught below.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long long id = SegmentDecimal(text);
    if (id > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(id);
}

void SharedMemoryList::RemoveOverflow() {
    // The recorded segment may be the application's and differ from the one made here, so both are
    // dealt with before the fields are reset.
    if (auto overflow = RecordedOverflowId(); overflow && IsOurOverflowSegment(*overflow))
        SharedMemorySegment::Remove(*overflow);
    RemoveOwnOverflow();
    WriteText(kOverflowSegment, "0");
    WriteText(kOverflowCount, "0");
}

void SharedMemoryList::RemoveOwnOverflow() {
    if (!mOwnOverflow)
        return;
    auto status = SharedMemorySegment::Status(mOwnOverflow->id);
    // shm_ctime also moves when a segment's owner or mode is changed, so one altered since
    // SetOverflow no longer matches and is left in place.
    if (status && status->shm_cpid == ::getpid() && status->shm_ctime == mOwnOverflow->created)
        SharedMemorySegment::Remove(mOwnOverflow->id);
    mOwnOverflow.reset();
}

void SharedMemoryList::SetOverflow(const SharedMemorySegment& segment, int32_t count) {
    // Only one segment is remembered, so the earlier one goes before its entry is replaced.
    // Passing the same segment twice would remove it here.
    RemoveOwnOverflow();
    if (auto status = SharedMemorySegment::Status(segment.Id()))
        mOwnOverflow = OwnOverflow{segment.Id(), status->shm_ctime};
    // Written even when the status could not be read; the segment can then still be found through
    // these fields.
    WriteNumber(kOverflowSegment, segment.Id());
    WriteNumber(kOverflowCount, count);
}
