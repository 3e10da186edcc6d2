// Reading back what the job-properties application wrote into the segment must
// never crash, read out of bounds or leak, whatever the bytes: the counts, the
// fields, the status, the overflow count and id, and the contents of an
// overflow segment. What is read is then applied to job data and written back.
#include "ui/JobPropertiesSettings.h"
#include "ui/SharedMemoryList.h"
#include "ui/SharedMemoryListPairs.h"

#include "PPDX/KZOPPD.h"
#include "pde/PDEData.h"
#include "ui/JPDiagnostics.h"

#include "platform/printing/PrintSession.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct Dialog {
    std::unique_ptr<SharedMemoryList> segment = SharedMemoryList::Create();
    platform::PrintSessionRef session = platform::PrintSession::create();
    KZOPPD model;
    PDEData data{session.get(), &model, nullptr};
    JobPropertiesSettings settings{model, data};
};

Dialog& dialog() {
    static Dialog sDialog;
    return sDialog;
}

// Puts bytes at offset, as far as they go and fit.
void put(SharedMemoryList& segment, std::size_t offset, const std::uint8_t*& data,
         std::size_t& size, std::size_t length) {
    length = std::min({length, size, SharedMemoryList::kSize - offset});
    std::memcpy(segment.Bytes().data() + offset, data, length);
    data += length;
    size -= length;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_ALL, "C.UTF-8");
    SetJPDiagnosticSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Dialog& d = dialog();
    if (!d.segment || size == 0)
        return 0;
    SharedMemoryList& segment = *d.segment;
    std::memset(segment.Bytes().data(), 0, SharedMemoryList::kSize);

    // The first byte chooses whether the rest of the input also becomes an
    // overflow segment of ours, recorded with its real id.
    const bool ownOverflow = (data[0] & 1) != 0;
    ++data;
    --size;

    put(segment, SharedMemoryList::kCount.offset, data, size, 5);
    put(segment, SharedMemoryList::kOverflowCount.offset, data, size, 5);
    put(segment, SharedMemoryList::kOverflowSegment.offset, data, size, 12);
    put(segment, SharedMemoryList::kWatermarkCount.offset, data, size, 3);
    put(segment, SharedMemoryList::kStatus.offset, data, size, 6);

    std::unique_ptr<SharedMemorySegment> overflow;
    if (ownOverflow) {
        overflow = SharedMemorySegment::Create(size);
        if (overflow) {
            std::memcpy(overflow->Bytes().data(), data, size);
            segment.WriteNumber(SharedMemoryList::kOverflowSegment, overflow->Id());
        }
    }
    // The rest runs over the last keys into the values, and over the last
    // watermark descriptions into the status fields.
    const std::uint8_t* rest = data;
    std::size_t restSize = size;
    put(segment, SharedMemoryList::Key(198).offset, data, size, size);
    data = rest;
    size = restSize;
    put(segment, SharedMemoryList::WatermarkDescription(18).offset, data, size, 256);

    (void)segment.ReadStatus();
    (void)segment.RecordedOverflowId();
    d.settings.UpdateWatermarks(segment);
    if (auto list = Create_SDMList_From_SharedMemoryList(segment)) {
        d.settings.SetUpdatedSettings(*list, AddressStripState{});
        Create_SharedMemoryList_From_SDMList(segment, *list);
        (void)Create_SDMList_From_SharedMemoryList(segment);
    }
    // A list written back with more than 200 pairs made an overflow segment;
    // the next write (an empty list) removes it.
    Create_SharedMemoryList_From_SDMList(segment, SDMKeyValueList{});
    if (overflow)
        SharedMemorySegment::Remove(overflow->Id());
    return 0;
}
