#pragma once

#include <cstdint>
#include <memory>

#include "storage/PPDStream.h"

class PPDFile;

// A PPDStream that fills its block from a PPDFile: in chunks of kChunkSize
// bytes, or in one block holding the whole file. Lines come out the same
// whatever the chunk boundaries: a line that crosses one is joined, and a CR
// that ends one chunk pairs with an LF that starts the next.
class PPDFileStream : public PPDStream {
public:
    static constexpr int32_t kChunkSize = 10000;

    // Fills the first block from file (not owned; its data stream is opened
    // read-only here and stays open until the file is destroyed). Without a
    // file the status is bad. chunkSize is the size of a chunk when chunked.
    PPDFileStream(PPDFile* file, bool chunked, int32_t chunkSize = kChunkSize);
    ~PPDFileStream() override;
    PPDFileStream(const PPDFileStream&) = delete;
    PPDFileStream& operator=(const PPDFileStream&) = delete;

    // As PPDStream::GetLine, reading on into the next chunk when the current
    // one ends inside a line.
    bool GetLine(char* buffer) override;

    // Fills the block with the next bytes of the file; reading nothing, or a
    // failed read, makes the status bad.
    void Setup();
    using PPDStream::Setup;

    bool Chunked() const { return mChunked; }

private:
    // Reads the next bytes of the file into the buffer. Answers the count, or
    // -1 when the file cannot be opened or read.
    int32_t Fill();
    // Moves on to the next chunk inside a line. False at the end of the file
    // (the status stays end of data) or on a failed read (status bad).
    bool Refill();

    std::unique_ptr<unsigned char[]> mBuffer;
    int32_t mBufferSize = 0;
    bool mChunked = false;
    PPDFile* mFile = nullptr;
    // The last line ended with a CR that was the chunk's last byte.
    bool mPendingLF = false;
};
