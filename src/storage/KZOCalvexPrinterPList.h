#pragma once

// The user's printer address list: one flat array of printer records, each
//   name, address, two-way switch (boolean), "2", data blobs newest first
//   ("k:n" followed by n strings), "----- Data End -----".
// Older records read "0" (no blobs) or "1", a count and that many strings where
// "2" stands, with or without the end marker. A record starts at the first
// element and right after the end of the one before; only there is a printer's
// name looked for, and nothing a record holds (a count that runs past its end
// marker included) ever reaches into the next record.
// The list is read once when the object is made, changed in memory, and written
// back whole by Save().

#include "storage/PropertyListFile.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

#include <cstddef>
#include <cstdint>

class KZOCalvexPrinterPList : public PropertyListFile {
public:
    // Where the list lives, below the home folder.
    static constexpr const char* kFilePath = "/Library/Preferences/KZO.CalvexPrinterV2.plist";
    // The last element of every record in the current form.
    static constexpr const char* kDataEnd = "----- Data End -----";
    // The distance between two items in the buffer given to AddDataBlob.
    static constexpr std::size_t kBlobItemStride = 1024;

    // Reads the list; a missing or unreadable file gives an empty list.
    KZOCalvexPrinterPList();
    ~KZOCalvexPrinterPList() override;

    // The index where the printer's record starts; found tells whether there is
    // one (the answer is the element count when there is not). A name is matched
    // ignoring case, and only where a record starts: an address, a version field,
    // a blob header or item is never a printer's name.
    std::size_t Exists(const platform::StringRef& printerName, bool& found) const;

    // The printer's address, or an empty string when it has no record.
    platform::StringRef Find(const platform::StringRef& printerName) const;

    // Stores address and switch in the printer's record, making the record when
    // there is none and bringing an older record to the current form. False only
    // when the name or address is missing.
    bool Add(const platform::StringRef& printerName, const platform::StringRef& address,
             bool enabled);

    // Sets the record's two-way switch; false when the printer has no record.
    bool setIPEnabled(const platform::StringRef& printerName, bool enabled);

    // The record's two-way switch; false when there is no record or no switch.
    bool getIPEnabled(const platform::StringRef& printerName) const;

    // Replaces blob number blobNumber of the printer's record with count items,
    // NUL-terminated UTF-8 strings kBlobItemStride bytes apart in items. The blob
    // goes first, before the older ones. Items that are not valid UTF-8 are left
    // out. False only when the name is missing; true also when the printer has no
    // record (nothing is stored then).
    bool AddDataBlob(const platform::StringRef& printerName, int32_t count, int32_t blobNumber,
                     const char* items);

    // Appends the items of blob blobNumber of the printer's record to array; true
    // when the blob was found (even with no items), false otherwise.
    bool GetDataBlob(const platform::StringRef& printerName, int32_t blobNumber,
                     const platform::MutableArrayRef& array) const;

    // Writes the whole list back to the file.
    bool Save();

    bool IsValid() const { return mValid; }
    bool IsModified() const { return mModified; }

    // The records as they stand in memory.
    const platform::MutableArrayRef& WorkingArray() const { return mWorkingArray; }

private:
    // The index of the header of blob blobNumber at or after from and before the
    // record's end marker, or npos.
    std::size_t FindBlobHeader(std::size_t from, int32_t blobNumber) const;

    // The element at index as a string, or null.
    platform::StringRef StringAt(std::size_t index) const;

    // The index of the first end marker at or after from; the element count when
    // there is none.
    std::size_t EndMarkerFrom(std::size_t from) const;

    // The index just past the record that starts at start: past its end marker,
    // or, for an older record without one, past its fields (version "0") or its
    // counted strings (version "1").
    std::size_t RecordEnd(std::size_t start) const;

    // Removes up to count elements starting at index.
    void RemoveElements(std::size_t index, std::size_t count);

    platform::MutableArrayRef mWorkingArray;
    bool mModified = false;
    bool mValid = false;
};
