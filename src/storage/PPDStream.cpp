#include "storage/PPDStream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

PPDStream::PPDStream() = default;

PPDStream::PPDStream(const void* bytes, int32_t length) {
    Setup(bytes, length);
}

PPDStream::~PPDStream() = default;

void PPDStream::Setup(const void* bytes, int32_t length) {
    if (!bytes || length <= 0) {
        mBase = mEnd = mCursor = nullptr;
        mStatus = kBad;
        return;
    }
    mBase = static_cast<const unsigned char*>(bytes);
    mEnd = mBase + length;
    mCursor = mBase;
    mStatus = kGood;
}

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
        // The line ends at the first LF, CR or 0xFF: each search only looks
        // before the nearest end found so far.
        const unsigned char* p = limit;
        for (const int stop : {int{'\n'}, int{'\r'}, 0xFF}) {
            if (const void* found =
                    std::memchr(mCursor, stop, static_cast<std::size_t>(p - mCursor))) {
                p = static_cast<const unsigned char*>(found);
            }
        }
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
