#pragma once

// The pair list in the job-properties segment, both ways: the panel writes the
// list it built before each launch, and reads back what the application wrote
// when it accepted. See SharedMemoryList.h for the layout.

#include "ui/SDMKeyValueList.h"
#include "ui/SharedMemoryList.h"

#include <cstdint>
#include <memory>

// Status of a write whose overflow segment could not be made.
constexpr int32_t kJPOverflowNotMade = -108;

// Writes list into segment. Pairs 0 to 199 go into the key and value fields,
// each cut between characters to its field (64 and 512 bytes); a key or value
// with no form in the locale is written empty, keeping every pair at its index.
// The overflow segment recorded in segment is removed first (when it is ours),
// and the overflow fields become "0". A list of more than 200 pairs puts the
// rest, packed, into a new overflow segment of exactly their size, whose id and
// pair count are recorded; the count field says 200. Answers 0, or
// kJPOverflowNotMade when the overflow segment cannot be made: the line
// "KZOVK3ToJP::Memory Allocation failure\n" is written and only the first 200
// pairs are in the segment.
int32_t Create_SharedMemoryList_From_SDMList(SharedMemoryList& segment,
                                             const SDMKeyValueList& list);

// Reads the pairs the application wrote: the count (taken as 0 to 200) from the
// key and value fields, each read within its width, then the overflow count's
// pairs from the overflow segment, read within the segment's real size (a pair
// cut off by its end, and any after it, are not read). A pair whose key or value
// is no text in the locale is left out. Null when the overflow count is above 0
// but the recorded overflow segment is not ours or cannot be attached: the line
// "KZOVK3ToJP::Could not get Shared Memory access\n\n" is written. The overflow
// segment stays until the next write or the segment's end removes it.
std::unique_ptr<SDMKeyValueList>
Create_SDMList_From_SharedMemoryList(const SharedMemoryList& segment);
