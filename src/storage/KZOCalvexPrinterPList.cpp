/*
 * Keeps printer records in one flat array, one after another, with no index. A record is a name,
 * an address, an enabled flag and a version, then contents that depend on the version, and
 * normally an end marker. Exists walks from record to record with RecordEnd, and the other
 * operations reach fields by offset from the start it finds. Edits go to mWorkingArray and set
 * mModified; Save hands that array to the base class. Add converts versions "0" and "1" to "2",
 * the form that GetDataBlob reads blobs from.
 */
#include "storage/KZOCalvexPrinterPList.h"

#include "platform/foundation/Boolean.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Record positions, counted from the record's start.
constexpr std::size_t kAddressOffset = 1;
constexpr std::size_t kEnabledOffset = 2;
constexpr std::size_t kVersionOffset = 3;
// In version "1" this slot holds the count text; in version "2" it holds the first blob header or
// the end marker.
constexpr std::size_t kFirstBlobOffset = 4;

// The longest count text an older record is read with.
constexpr std::size_t kCountTextLimit = 63;

platform::StringRef makeString(const char* utf8) {
    return platform::String::fromUtf8(utf8);
}

bool isText(const platform::StringRef& element, const char* text) {
    return element && element->equalsIgnoringCase(*makeString(text));
}

// A decimal count as atoi reads it; negative counts are 0.
std::size_t readCount(const std::string& text) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 0 ? static_cast<std::size_t>(value) : 0;
}

// The colon is part of the match: "1:" does not match the header "12:4" of another blob.
std::string blobPrefix(int32_t blobNumber) {
    return std::to_string(blobNumber) + ":";
}

} // namespace

KZOCalvexPrinterPList::KZOCalvexPrinterPList() : PropertyListFile(kFilePath) {
    auto root = platform::as<platform::Array>(mPropertyList);
    // A root that is not an array gives an empty list instead of an error.
    mWorkingArray =
        root ? platform::MutableArray::createCopy(*root) : platform::MutableArray::create();
    mValid = mWorkingArray != nullptr;
}

KZOCalvexPrinterPList::~KZOCalvexPrinterPList() = default;

// Callers test the result for null, which lets them probe fields of a record that is cut short.
platform::StringRef KZOCalvexPrinterPList::StringAt(std::size_t index) const {
    return mWorkingArray ? mWorkingArray->get<platform::String>(index) : nullptr;
}

// Removes at the same index each time, because later elements move down. Stops at the list's end,
// so count may be too large.
void KZOCalvexPrinterPList::RemoveElements(std::size_t index, std::size_t count) {
    for (std::size_t removed = 0; removed < count && index < mWorkingArray->count(); ++removed) {
        mWorkingArray->remove(index);
    }
}

// Answers the list's count when there is no marker, so callers can use the result as an upper
// bound without a separate test.
std::size_t KZOCalvexPrinterPList::EndMarkerFrom(std::size_t from) const {
    const auto end = makeString(kDataEnd);
    const std::size_t count = mWorkingArray->count();
    for (std::size_t i = from; i < count; ++i) {
        platform::StringRef element = StringAt(i);
        if (element && element->equals(*end)) {
            return i;
        }
    }
    return count;
}

// Answers the index just past the record. Version "0" ends after its four fields and version "1"
// after its counted items, each with or without a marker; other records run to their marker or the
// list's end. Needs a start within the list.
std::size_t KZOCalvexPrinterPList::RecordEnd(std::size_t start) const {
    const std::size_t count = mWorkingArray->count();
    const platform::StringRef version = StringAt(start + kVersionOffset);
    std::size_t fieldsEnd = 0;
    if (isText(version, "0")) {
        fieldsEnd = start + kFirstBlobOffset;
    } else if (isText(version, "1")) {
        const std::size_t items = start + kFirstBlobOffset + 1;
        platform::StringRef countText = StringAt(start + kFirstBlobOffset);
        std::string text = countText ? countText->utf8().substr(0, kCountTextLimit) : "";
        // With start 0 and count text "2", the items are at 5 and 6 and fieldsEnd is 7. A marker
        // at 7 belongs to the record and gives 8; a marker already at 6 gives 7.
        fieldsEnd = items + readCount(text);
        // A count that runs past an end marker ends at the marker.
        const std::size_t marker = EndMarkerFrom(items);
        if (marker < fieldsEnd) {
            return marker + 1;
        }
    } else {
        // Without a marker the search answers count; the min turns that into count - 1, so the
        // result is count and not one beyond it.
        return std::min(EndMarkerFrom(start + kFirstBlobOffset), count - 1) + 1;
    }
    if (fieldsEnd >= count) {
        return count;
    }
    platform::StringRef after = StringAt(fieldsEnd);
    return after && after->equals(*makeString(kDataEnd)) ? fieldsEnd + 1 : fieldsEnd;
}

// Compares only elements where a record starts, so an address or blob string equal to the name
// does not match. The comparison ignores case. The result is a record start only when found is
// true.
std::size_t KZOCalvexPrinterPList::Exists(const platform::StringRef& printerName,
                                          bool& found) const {
    found = false;
    if (!mWorkingArray || mWorkingArray->empty()) {
        return 0;
    }
    const std::size_t count = mWorkingArray->count();
    if (!printerName) {
        return count;
    }
    for (std::size_t i = 0; i < count;) {
        platform::StringRef element = StringAt(i);
        // Where a record should start, a value that is not a name is passed over.
        if (!element) {
            ++i;
            continue;
        }
        if (element->equalsIgnoringCase(*printerName)) {
            found = true;
            return i;
        }
        // The max guarantees progress by at least one element, so the walk ends whatever the list
        // contains.
        i = std::max(RecordEnd(i), i + 1);
    }
    return count;
}

// An unknown printer and a missing address both give a new String, not null, so callers cannot
// tell the two apart.
platform::StringRef KZOCalvexPrinterPList::Find(const platform::StringRef& printerName) const {
    bool found = false;
    std::size_t start = Exists(printerName, found);
    platform::StringRef address = found ? StringAt(start + kAddressOffset) : nullptr;
    return address ? address : platform::String::create();
}

bool KZOCalvexPrinterPList::Add(const platform::StringRef& printerName,
                                const platform::StringRef& address, bool enabled) {
    if (!printerName || !address || !mWorkingArray) {
        return false;
    }
    auto name = platform::String::create(printerName->utf16());
    auto addressCopy = platform::String::create(address->utf16());
    auto& list = *mWorkingArray;

    bool found = false;
    std::size_t start = Exists(name, found);
    // A new record gets five elements in offset order: name, address, flag, version "2" and end
    // marker, with no blobs between the last two.
    if (!found) {
        list.append(name);
        list.append(addressCopy);
        list.append(platform::Boolean::create(enabled));
        list.append(makeString("2"));
        list.append(makeString(kDataEnd));
        mModified = true;
        return true;
    }

    // Replaces the element at index, or appends it to a list that ends there.
    auto put = [&list](std::size_t index, platform::ValueRef value) {
        if (index < list.count()) {
            list.set(index, std::move(value));
        } else {
            list.append(std::move(value));
        }
    };
    // Ends a converted record. An older record that has no end marker of its own
    // is followed directly by the next record, whose name must stay.
    auto endRecord = [&](std::size_t index) {
        platform::StringRef element = StringAt(index);
        if (element && element->equals(*makeString(kDataEnd))) {
            return;
        }
        if (index < list.count()) {
            list.insert(index, makeString(kDataEnd));
        } else {
            list.append(makeString(kDataEnd));
        }
    };

    // The fields are put in rising order because a short record grows by appending: each append
    // must land on the next offset.
    put(start + kAddressOffset, addressCopy);
    put(start + kEnabledOffset, platform::Boolean::create(enabled));
    platform::StringRef version = StringAt(start + kVersionOffset);
    if (isText(version, "0")) {
        put(start + kVersionOffset, makeString("2"));
        endRecord(start + kFirstBlobOffset);
    } else if (isText(version, "1")) {
        // Example: name, address, flag, "1", "2", "a", "b", next name. The items at 5 and 6 go
        // first, while their index still holds, then the count at 4. The version becomes "2", and
        // endRecord(4) finds the next name and inserts a marker before it.
        platform::StringRef countText = StringAt(start + kFirstBlobOffset);
        std::string text = countText ? countText->utf8().substr(0, kCountTextLimit) : "";
        const std::size_t items = start + kFirstBlobOffset + 1;
        // The marker bounds a count that is too large. When the count text itself is missing, the
        // subtraction can wrap round, but readCount is then 0 and the min takes that.
        RemoveElements(items, std::min(readCount(text), EndMarkerFrom(items) - items));
        RemoveElements(start + kFirstBlobOffset, 1);
        put(start + kVersionOffset, makeString("2"));
        endRecord(start + kFirstBlobOffset);
    }
    mModified = true;
    return true;
}

bool KZOCalvexPrinterPList::setIPEnabled(const platform::StringRef& printerName, bool enabled) {
    bool found = false;
    std::size_t start = Exists(printerName, found);
    if (!found) {
        return false;
    }
    // A record that ends before its flag gets one appended instead.
    std::size_t index = start + kEnabledOffset;
    if (index < mWorkingArray->count()) {
        mWorkingArray->set(index, platform::Boolean::create(enabled));
    } else {
        mWorkingArray->append(platform::Boolean::create(enabled));
    }
    mModified = true;
    return true;
}

// False also stands for an unknown printer and for a flag element that is not a Boolean.
bool KZOCalvexPrinterPList::getIPEnabled(const platform::StringRef& printerName) const {
    bool found = false;
    std::size_t start = Exists(printerName, found);
    if (!found) {
        return false;
    }
    auto enabled = mWorkingArray->get<platform::Boolean>(start + kEnabledOffset);
    return enabled && enabled->value();
}

// Stops at the first end marker, so that a blob of the same number in a following record is not
// taken for this one.
std::size_t KZOCalvexPrinterPList::FindBlobHeader(std::size_t from, int32_t blobNumber) const {
    const auto prefix = makeString(blobPrefix(blobNumber).c_str());
    const auto end = makeString(kDataEnd);
    for (std::size_t i = from; i < mWorkingArray->count(); ++i) {
        platform::StringRef element = StringAt(i);
        if (!element) {
            continue;
        }
        if (element->equals(*end)) {
            return platform::Array::npos;
        }
        if (element->startsWith(*prefix)) {
            return i;
        }
    }
    return platform::Array::npos;
}

// A blob is stored as a header "number:count" followed by its strings: blob 3 holding "a" and "b"
// is "3:2", "a", "b". A blob of the same number is replaced. An unknown printer answers true with
// nothing stored.
bool KZOCalvexPrinterPList::AddDataBlob(const platform::StringRef& printerName, int32_t count,
                                        int32_t blobNumber, const char* items) {
    if (!printerName) {
        return false;
    }
    bool found = false;
    std::size_t start = Exists(printerName, found);
    if (!found) {
        return true;
    }
    const std::string prefix = blobPrefix(blobNumber);

    std::size_t header = FindBlobHeader(start + kVersionOffset, blobNumber);
    if (header != platform::Array::npos) {
        // The blob's strings, never past the record's end marker.
        std::size_t stored = std::min(readCount(StringAt(header)->utf8().substr(prefix.size())),
                                      EndMarkerFrom(header + 1) - (header + 1));
        // The strings go before their header, since removing the header first would shift them
        // down by one.
        RemoveElements(header + 1, stored);
        RemoveElements(header, 1);
    }

    // The header counts the items actually kept, so that a reader takes exactly
    // this blob's strings and no element of the next one.
    std::vector<platform::StringRef> kept;
    // Items lie in fixed slots of kBlobItemStride bytes, and strnlen keeps a text that fills its
    // slot from running into the next. Null items or a count of 0 or less store an empty blob,
    // "3:0".
    for (int32_t n = 0; items && n < count; ++n) {
        const char* item = items + static_cast<std::size_t>(n) * kBlobItemStride;
        platform::StringRef text =
            platform::String::fromUtf8(std::string_view(item, ::strnlen(item, kBlobItemStride)));
        if (text) {
            kept.push_back(std::move(text));
        }
    }

    // Inserted directly after the version, ahead of older blobs; counting at up after each insert
    // keeps the items in order.
    std::size_t at = std::min(start + kFirstBlobOffset, mWorkingArray->count());
    mWorkingArray->insert(at++, makeString((prefix + std::to_string(kept.size())).c_str()));
    for (auto& text : kept) {
        mWorkingArray->insert(at++, std::move(text));
    }
    mModified = true;
    return true;
}

// Appends to the caller's array without clearing it. An empty blob answers true and adds nothing;
// a missing one answers false.
bool KZOCalvexPrinterPList::GetDataBlob(const platform::StringRef& printerName, int32_t blobNumber,
                                        const platform::MutableArrayRef& array) const {
    if (!array) {
        return false;
    }
    bool found = false;
    std::size_t start = Exists(printerName, found);
    if (!found) {
        return false;
    }
    platform::StringRef version = StringAt(start + kVersionOffset);
    // In these versions the elements after the version are not blobs, so no header is looked for.
    if (isText(version, "0") || isText(version, "1")) {
        return false;
    }
    std::size_t header = FindBlobHeader(start + kVersionOffset, blobNumber);
    if (header == platform::Array::npos) {
        return false;
    }
    // The stored count is cut at the end marker, so a wrong count cannot pull in the next record.
    std::size_t items =
        std::min(readCount(StringAt(header)->utf8().substr(blobPrefix(blobNumber).size())),
                 EndMarkerFrom(header + 1) - (header + 1));
    for (std::size_t n = 1; n <= items && header + n < mWorkingArray->count(); ++n) {
        array->append(mWorkingArray->at(header + n));
    }
    return true;
}

// Does not look at mModified: each call passes the whole working array on.
bool KZOCalvexPrinterPList::Save() {
    return mWorkingArray && PropertyListFile::Save(*mWorkingArray);
}
