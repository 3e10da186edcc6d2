#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

// CStringSoup: an ordered intern table of 8-bit strings. Each distinct text gets
// the position at which it was first inserted (from 0); that index never changes
// until Clear. Lookups by text go through a hash index beside the table, so
// interning every key and option of a large PPD stays cheap.
//
// Entries are 64 bytes wide, so a text of up to kEntryTextLimit bytes fits an
// entry. Longer texts are kept whole rather than cut or refused: cutting would
// make two names with the same first 63 bytes share one index, and refusing
// would answer -1, which the constraint code reads as "every option of the key".
class CStringSoup {
public:
    // Bytes of text that fit one 64-byte entry with its terminator.
    static constexpr std::size_t kEntryTextLimit = 63;
    // Room reserved at construction; the table grows beyond it as needed.
    static constexpr std::size_t kReservedEntries = 512;

    CStringSoup();
    virtual ~CStringSoup();

    CStringSoup(const CStringSoup&) = delete;
    CStringSoup& operator=(const CStringSoup&) = delete;

    // Answers the index of name, appending a copy first when it is not held yet.
    // A null name is the empty text.
    virtual int32_t Insert(const char* name);

    // The text of the entry at index, or null when index is not a valid entry.
    // The pointer stays valid until Clear or destruction.
    virtual const char* Find(int32_t index) const;

    // Index of the entry equal (byte-wise) to name, or -1 when none. A null name
    // is the empty text.
    virtual int32_t Find(const char* name) const;

    // Frees every entry and empties the table.
    virtual void Clear();

    // Number of entries.
    virtual int32_t size() const;

private:
    // A deque never moves its elements on growth, so the texts handed out by
    // Find (index) and the views used as index keys stay put.
    std::deque<std::string> mEntries;
    std::unordered_map<std::string_view, int32_t> mIndex;
};
