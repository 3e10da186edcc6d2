#pragma once

#include <cstddef>
#include <cstdint>

// A cursor over a block of bytes (not owned) that hands out bytes and lines.
//
// A line ends at LF, CR or the pair CR LF. GetLine stores at most
// kMaxStoredBytes bytes, so a line proper is at most kMaxStoredBytes - 1
// bytes: anything longer is not a line. A final line without a terminator is
// not a line either, and a byte 0xFF ends the reading.
class PPDStream {
public:
    static constexpr int32_t kGood = 0;
    static constexpr int32_t kBad = 1;
    static constexpr int32_t kEndOfData = 2;

    // Bytes GetLine stores before it gives up on a line.
    static constexpr int kMaxStoredBytes = 255;
    // Size of the buffer GetLine needs.
    static constexpr int kLineBufferSize = kMaxStoredBytes + 1;

    // An empty stream, status good.
    PPDStream();
    // A stream over the caller's bytes; null bytes or a length of 0 or less
    // give status bad.
    PPDStream(const void* bytes, int32_t length) { Setup(bytes, length); }
    PPDStream(const PPDStream& other) = default;
    PPDStream& operator=(const PPDStream& other) = default;
    virtual ~PPDStream() = default;

    // Restarts the stream over the given bytes, as the constructor does.
    void Setup(const void* bytes, int32_t length) {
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

    // At the end: byte 0xFF, status end of data, false. Otherwise the next
    // byte, status good, true.
    bool GetChar(unsigned char& byte) {
        if (mCursor >= mEnd) {
            byte = 0xFF;
            mStatus = kEndOfData;
            return false;
        }
        byte = *mCursor++;
        mStatus = kGood;
        return true;
    }
    // The next byte as a signed value (0x80 to 0xFF are negative) without
    // advancing; -1 at the end.
    int PeekChar() const { return mCursor >= mEnd ? -1 : static_cast<signed char>(*mCursor); }
    // The unread bytes, for readers that scan them in place. Advance consumes
    // count of them as that many GetChar calls would; with pastEnd, a read at
    // the end follows, and the status becomes end of data as it does there.
    const unsigned char* Cursor() const { return mCursor; }
    const unsigned char* Limit() const { return mEnd; }
    void Advance(std::size_t count, bool pastEnd) {
        mCursor += count;
        if (pastEnd) {
            mStatus = kEndOfData;
        } else if (count > 0) {
            mStatus = kGood;
        }
    }

    // Advances over spaces and tabs.
    void SkipWhiteSpace();

    // Reads the next line into buffer (kLineBufferSize bytes) without its
    // terminator, NUL-terminated. True only when the line ended with a
    // terminator; otherwise the bytes collected are left in buffer: at the
    // end of the block (status end of data), at a 0xFF byte (consumed), or
    // when kMaxStoredBytes bytes were stored (the rest of the line unread).
    virtual bool GetLine(char* buffer);

    int32_t Status() const { return mStatus; }
    bool Good() const { return mStatus == kGood; }
    bool Bad() const { return mStatus == kBad; }
    bool EndOfFile() const { return mStatus == kEndOfData; }

protected:
    enum class LineEnd { Terminator, EndOfBlock, StopByte, Full };

    // Collects bytes of the current line into out until the line ends or
    // room bytes are stored; stored receives the count. Does not terminate.
    LineEnd CollectLine(char* out, int room, int& stored);
    // True when the last byte consumed was a CR at the very end of the block:
    // the LF of its pair may start the next block.
    bool EndedWithCRAtBlockEnd() const;

    const unsigned char* mBase = nullptr;
    const unsigned char* mEnd = nullptr;
    const unsigned char* mCursor = nullptr;
    int32_t mStatus = kGood;
};
