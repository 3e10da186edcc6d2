#include "storage/PPDFileStream.h"

#include <climits>
#include <new>

#include "storage/PPDFile.h"

namespace {

// The whole-file mode halves a refused request down to this floor.
constexpr int64_t kWholeFileFloor = 256;

} // namespace

PPDFileStream::PPDFileStream(PPDFile* file, bool chunked, int32_t chunkSize) : mFile(file) {
    if (!mFile) {
        mStatus = kBad;
        return;
    }
    if (chunked) {
        mChunked = true;
        mBufferSize = chunkSize > 0 ? chunkSize : kChunkSize;
        mBuffer.reset(new (std::nothrow) unsigned char[mBufferSize]);
    } else {
        // One block for the whole file; when that cannot be allocated, ask
        // for half as much each time and read in chunks of what was granted.
        int64_t size = mFile->dataForkSize();
        if (size > INT32_MAX) {
            size = INT32_MAX;
            mChunked = true;
        }
        while (!mBuffer && size > 0) {
            mBuffer.reset(new (std::nothrow) unsigned char[size]);
            if (mBuffer) {
                mBufferSize = static_cast<int32_t>(size);
            } else if (size > kWholeFileFloor) {
                size /= 2;
                mChunked = true;
            } else {
                break;
            }
        }
    }
    if (!mBuffer) {
        mStatus = kBad;
        return;
    }
    Setup();
}

PPDFileStream::~PPDFileStream() = default;

int32_t PPDFileStream::Fill() {
    if (!mFile->dataForkOpen() && mFile->openDataFork(PPDFile::kReadPermission) != 0) {
        return -1;
    }
    int32_t count = mBufferSize;
    int16_t status = mFile->dataForkRead(mBuffer.get(), count);
    if (status != 0 && status != PPDFile::kEndOfFile) {
        return -1;
    }
    return count;
}

void PPDFileStream::Setup() {
    if (!mBuffer || !mFile) {
        return;
    }
    int32_t count = Fill();
    PPDStream::Setup(mBuffer.get(), count > 0 ? count : 0);
}

bool PPDFileStream::Refill() {
    int32_t count = Fill();
    if (count < 0) {
        PPDStream::Setup(nullptr, 0);
        return false;
    }
    if (count == 0) {
        // The end of the file: the stream stays at the end of its data.
        mStatus = kEndOfData;
        return false;
    }
    PPDStream::Setup(mBuffer.get(), count);
    if (mPendingLF && *mCursor == '\n') {
        ++mCursor;
    }
    mPendingLF = false;
    return true;
}

bool PPDFileStream::GetLine(char* buffer) {
    if (!mChunked) {
        return PPDStream::GetLine(buffer);
    }
    int stored = 0;
    LineEnd end;
    for (;;) {
        int got = 0;
        end = CollectLine(buffer + stored, kMaxStoredBytes - stored, got);
        stored += got;
        if (end != LineEnd::EndOfBlock || !mBuffer || !Refill()) {
            break;
        }
    }
    buffer[stored] = '\0';
    mPendingLF = end == LineEnd::Terminator && EndedWithCRAtBlockEnd();
    return end == LineEnd::Terminator;
}
