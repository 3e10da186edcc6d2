/*
 * Wraps zlib's deflate so that input of any length leaves as gzip pieces of at most 64 KiB, handed
 * to the sink. Write and Finish both go through Run, which refuses to work if the constructor
 * could not set up the compressor.
 */
#include "host/cups/GzipStream.h"

#include <zlib.h>

#include <climits>

namespace {

// zlib's window bits for a gzip header and trailer rather than zlib's own.
constexpr int kGzipWindowBits = 15 + 16;
constexpr int kMemoryLevel = 8;
constexpr std::size_t kOutputChunk = 64 * 1024;

} // namespace

struct GzipStream::State {
    z_stream stream{};
    bool ready = false;
    unsigned char output[kOutputChunk];
};

GzipStream::GzipStream(Sink sink) : mState(std::make_unique<State>()), mSink(std::move(sink)) {
    mState->ready = deflateInit2(&mState->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED,
                                 kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
}

GzipStream::~GzipStream() {
    if (mState->ready)
        deflateEnd(&mState->stream);
}

bool GzipStream::Write(std::string_view bytes) {
    // zlib counts its input in unsigned int.
    while (bytes.size() > UINT_MAX) {
        if (!Run(bytes.substr(0, UINT_MAX), false))
            return false;
        bytes.remove_prefix(UINT_MAX);
    }
    return Run(bytes, false);
}

bool GzipStream::Finish() {
    return Run({}, true);
}

bool GzipStream::Run(std::string_view bytes, bool finish) {
    if (!mState->ready)
        return false;
    z_stream& stream = mState->stream;
    // zlib declares its input pointer non-const but only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    for (;;) {
        stream.next_out = mState->output;
        stream.avail_out = sizeof mState->output;
        const int result = deflate(&stream, finish ? Z_FINISH : Z_NO_FLUSH);
        // Z_BUF_ERROR is let through: it only means that this call had nothing to do, as after
        // output that exactly filled the buffer.
        if (result == Z_STREAM_ERROR)
            return false;
        const std::size_t made = sizeof mState->output - stream.avail_out;
        if (made > 0 && !mSink({reinterpret_cast<const char*>(mState->output), made}))
            return false;
        // Without finish, room left in the buffer shows that zlib holds back no output for lack of
        // space; a full buffer needs another round.
        if (finish ? result == Z_STREAM_END : stream.avail_in == 0 && stream.avail_out != 0)
            return true;
    }
}
