#include "storage/PPDStream.h"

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

bool PPDStream::GetChar(unsigned char& byte) {
    if (mCursor >= mEnd) {
        byte = 0xFF;
        mStatus = kEndOfData;
        return false;
    }
    byte = *mCursor++;
    mStatus = kGood;
    return true;
}

int PPDStream::PeekChar() const {
    if (mCursor >= mEnd) {
        return -1;
    }
    return static_cast<signed char>(*mCursor);
}

void PPDStream::SkipWhiteSpace() {
    while (mCursor < mEnd && (*mCursor == ' ' || *mCursor == '\t')) {
        ++mCursor;
    }
}

PPDStream::LineEnd PPDStream::CollectLine(char* out, int room, int& stored) {
    stored = 0;
    for (;;) {
        if (stored >= room) {
            return LineEnd::Full;
        }
        unsigned char byte;
        if (!GetChar(byte)) {
            return LineEnd::EndOfBlock;
        }
        switch (byte) {
        case 0xFF:
            return LineEnd::StopByte;
        case '\n':
            return LineEnd::Terminator;
        case '\r':
            if (mCursor < mEnd && *mCursor == '\n') {
                ++mCursor;
            }
            return LineEnd::Terminator;
        default:
            out[stored++] = static_cast<char>(byte);
        }
    }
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
