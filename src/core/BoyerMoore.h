#pragma once

#include <cstdint>

// Finds the first occurrence of a byte string in a block of bytes, skipping
// ahead with a bad-character table. The block is not owned and is never read
// beyond its length. Bytes are always compared exactly.
class BoyerMoore {
public:
    // Longest search string.
    static constexpr int16_t kMaxSearchLength = 256;

    BoyerMoore();
    virtual ~BoyerMoore();

    // Copies the search string and rebuilds the skip table. A string longer
    // than kMaxSearchLength (or a negative length) leaves an empty search
    // string, which matches nothing.
    virtual void SetSearchString(const void* text, int16_t length);
    // The same from a Pascal string.
    virtual void SetSearchString(const unsigned char* pascal);
    virtual const unsigned char* GetSearchString() const;
    // Sets the block to search and resets the offset to 0.
    virtual void SetSearchData(const void* block, int32_t length);

    // Position of the first match counted from the offset, or -1.
    virtual int32_t Search();
    // Set the offset (and the search string when one is given) and search.
    virtual int32_t Search(int32_t offset, const void* text = nullptr, int16_t length = 0);
    virtual int32_t Search(int32_t offset, const unsigned char* pascal);

    virtual void SetCaseSensitve(bool caseSensitive);
    virtual bool GetCaseSensitive() const;
    virtual int16_t GetSearchStringLength() const;

protected:
    virtual void PrepareSearchData();
    virtual void CleanupSearchData();
    virtual void BuildSkipTable();

    unsigned char mSkipTable[256];
    unsigned char mSearchString[kMaxSearchLength];
    int16_t mSearchLength = 0;
    const unsigned char* mData = nullptr;
    int32_t mDataLength = 0;
    int32_t mOffset = 0;
    // Where the search runs: the block start plus the offset, and the bytes
    // from there to the block end.
    const unsigned char* mCurrent = nullptr;
    int64_t mSearchable = 0;
    bool mCaseSensitive = true;
};
