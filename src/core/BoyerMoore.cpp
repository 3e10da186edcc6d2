/*
 * Searches a block for a byte string by comparing from the string's last byte backwards and using
 * a table to jump ahead on a mismatch. Setting the string rebuilds the table, so the two stay in
 * step; the block is kept by pointer and must outlive the searches. Each search first derives its
 * start and length from the block and the offset, and the position it returns counts from that
 * offset.
 */
#include "core/BoyerMoore.h"

#include <algorithm>
#include <cstring>
#include <iterator>

BoyerMoore::BoyerMoore() {
    // The table has no initial value of its own; with the string still empty this fills it with
    // zeros.
    BuildSkipTable();
}

BoyerMoore::~BoyerMoore() = default;

void BoyerMoore::SetSearchString(const void* text, int16_t length) {
    if (!text || length < 0 || length > kMaxSearchLength) {
        length = 0;
    }
    if (length > 0) {
        std::memcpy(mSearchString, text, length);
    }
    mSearchLength = length;
    BuildSkipTable();
}

void BoyerMoore::SetSearchString(const unsigned char* pascal) {
    if (!pascal) {
        SetSearchString(nullptr, 0);
        return;
    }
    SetSearchString(pascal + 1, pascal[0]);
}

const unsigned char* BoyerMoore::GetSearchString() const {
    return mSearchString;
}

void BoyerMoore::SetSearchData(const void* block, int32_t length) {
    mData = static_cast<const unsigned char*>(block);
    mDataLength = block && length > 0 ? length : 0;
    mOffset = 0;
}

int32_t BoyerMoore::Search(int32_t offset, const void* text, int16_t length) {
    // A null text keeps the previous string and its table, so a repeated search only needs a new
    // offset.
    if (text) {
        SetSearchString(text, length);
    }
    mOffset = offset;
    return Search();
}

int32_t BoyerMoore::Search(int32_t offset, const unsigned char* pascal) {
    if (pascal) {
        SetSearchString(pascal);
    }
    mOffset = offset;
    return Search();
}

int32_t BoyerMoore::Search() {
    PrepareSearchData();
    const int64_t m = mSearchLength;
    const int64_t searchable = mSearchable;
    if (m == 0 || m > searchable || !mCurrent) {
        return -1;
    }
    int64_t pos = m - 1;
    int64_t i = m - 1;
    for (;;) {
        if (mSearchString[i] == mCurrent[pos]) {
            if (i == 0) {
                CleanupSearchData();
                return static_cast<int32_t>(pos);
            }
            --pos;
            --i;
            continue;
        }
        // The table alone could move pos too little, since pos has already stepped back over the
        // matched bytes. For "abb" against "bbb" the mismatch comes at i = 0, where the table
        // gives 0 for b; m - i = 3 moves pos from 0 to 3, one past the old window end.
        pos += std::max<int64_t>(mSkipTable[mCurrent[pos]], m - i);
        if (pos >= searchable) {
            return -1;
        }
        i = m - 1;
    }
}

void BoyerMoore::SetCaseSensitve(bool caseSensitive) {
    mCaseSensitive = caseSensitive;
}

bool BoyerMoore::GetCaseSensitive() const {
    return mCaseSensitive;
}

int16_t BoyerMoore::GetSearchStringLength() const {
    return mSearchLength;
}

void BoyerMoore::PrepareSearchData() {
    // An offset equal to the length is allowed and leaves 0 bytes to search, which ends in -1.
    if (!mData || mOffset < 0 || mOffset > mDataLength) {
        mCurrent = nullptr;
        mSearchable = 0;
        return;
    }
    mCurrent = mData + mOffset;
    mSearchable = static_cast<int64_t>(mDataLength) - mOffset;
}

void BoyerMoore::CleanupSearchData() {
    mCurrent = nullptr;
}

void BoyerMoore::BuildSkipTable() {
    // A search string of 256 bytes gives skips up to 256, which a byte cannot
    // hold; the table keeps 255 there, which only shortens a skip.
    const int m = mSearchLength;
    std::fill(std::begin(mSkipTable), std::end(mSkipTable),
              static_cast<unsigned char>(std::min(m, 255)));
    // Later positions overwrite earlier ones, so the last occurrence of a byte counts. For "abcb"
    // a gets 3, c gets 1, b first 2 and then 0, and any other byte keeps 4.
    for (int k = 0; k < m; ++k) {
        mSkipTable[mSearchString[k]] = static_cast<unsigned char>(std::min(m - k - 1, 255));
    }
}
