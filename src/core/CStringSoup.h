#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// CStringSoup: an ordered intern table of 8-bit strings. Each distinct text gets
// the position at which it was first inserted (from 0); that index never changes
// until Clear. Lookups by text go through an open-addressing hash index beside
// the table, so interning every key and option of a large PPD stays cheap.
//
// Entries are 64 bytes wide, so a text of up to kEntryTextLimit bytes fits an
// entry. Longer texts are kept whole rather than cut or refused: cutting would
// make two names with the same first 63 bytes share one index, and refusing
// would answer -1, which the constraint code reads as "every option of the key".
//
// The texts themselves are packed into a few large blocks, which never move, so
// the table holds no heap object per entry.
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

    // The same for a text given by its bytes, which need no terminator; a NUL
    // byte among them ends the text as it ends a C text.
    int32_t Insert(std::string_view text);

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
    struct Entry {
        const char* text;
        uint32_t length;
        uint32_t hash;
    };
    // One place of the hash index: the entry index, or -1 when the place is free,
    // with the entry's hash so most mismatches never touch the entry.
    struct Slot {
        int32_t index;
        uint32_t hash;
    };

    struct Located {
        std::size_t place; // of the entry, or the free place where it would go
        std::string_view text;
        uint32_t hash;
    };

    // Finds the place of name (null is the empty text), read up to its NUL or
    // limit bytes, in the index.
    Located Locate(const char* name, std::size_t limit) const;
    int32_t Intern(const char* name, std::size_t limit);
    // Copies text and its terminator into the blocks; the copy never moves.
    const char* Store(std::string_view text);
    void ResetIndex(std::size_t slots);
    void GrowIndex();

    std::vector<Entry> mEntries;
    std::vector<Slot> mSlots; // a power of two of places, at most three quarters used
    std::vector<std::unique_ptr<char[]>> mBlocks;    // shared by the short texts
    std::vector<std::unique_ptr<char[]>> mLongTexts; // one each
    char* mFree = nullptr;                           // next free byte in the last block
    std::size_t mRoom = 0;                           // bytes left there
};
