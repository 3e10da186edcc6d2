#include "storage/PPDStream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The first LF, CR or 0xFF byte in [from, limit), or limit when there is none.
// Bytes up to end may be read.
const unsigned char* findLineStop(const unsigned char* from, const unsigned char* limit,
                                  const unsigned char* end) {
    const unsigned char* p = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time while a whole block lies inside the data.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i stop = _mm_set1_epi8(static_cast<char>(0xFF));
    while (p < limit && end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)),
                         _mm_cmpeq_epi8(block, stop));
        if (const int mask = _mm_movemask_epi8(hits)) {
            return std::min(p + __builtin_ctz(static_cast<unsigned>(mask)), limit);
        }
        p += 16;
    }
#endif
    for (; p < limit; ++p) {
        if (*p == '\n' || *p == '\r' || *p == 0xFF) {
            return p;
        }
    }
    return limit;
}

} // namespace

PPDStream::PPDStream() = default;

void PPDStream::SkipWhiteSpace() {
    while (mCursor < mEnd && (*mCursor == ' ' || *mCursor == '\t')) {
        ++mCursor;
    }
}

PPDStream::LineEnd PPDStream::CollectLine(char* out, int room, int& stored) {
    // Each line of a PPD passes through here: the bytes up to the next line end
    // or stop byte are found and copied in one go.
    stored = 0;
    if (room > 0 && mCursor < mEnd) {
        const unsigned char* limit = mCursor + std::min<std::ptrdiff_t>(mEnd - mCursor, room);
        const unsigned char* p = findLineStop(mCursor, limit, mEnd);
        stored = static_cast<int>(p - mCursor);
        std::memcpy(out, mCursor, static_cast<std::size_t>(stored));
        mCursor = p;
        mStatus = kGood;
    }
    if (stored >= room) {
        return LineEnd::Full;
    }
    if (mCursor >= mEnd) {
        mStatus = kEndOfData;
        return LineEnd::EndOfBlock;
    }
    const unsigned char byte = *mCursor++;
    mStatus = kGood;
    if (byte == 0xFF) {
        return LineEnd::StopByte;
    }
    if (byte == '\r' && mCursor < mEnd && *mCursor == '\n') {
        ++mCursor;
    }
    return LineEnd::Terminator;
}

bool PPDStream::EndedWithCRAtBlockEnd() const {
    return mCursor && mCursor == mEnd && mCursor > mBase && mCursor[-1] == '\r';
}

bool PPDStream::GetLine(char* buffer) {
    int stored = 0;
    LineEnd end = CollectLine(buffer, kMaxStoredBytes, stored);
    buffer[stored] = '\0';
    return end == LineEnd::Terminator;
}
