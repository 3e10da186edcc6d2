#pragma once

// Gzip compression of a byte stream in pieces, for documents that travel
// compressed.

#include <functional>
#include <memory>
#include <string_view>

class GzipStream {
public:
    // Each piece of compressed output goes to sink, which answers false to stop.
    using Sink = std::function<bool(std::string_view)>;

    explicit GzipStream(Sink sink);
    ~GzipStream();
    GzipStream(const GzipStream&) = delete;
    GzipStream& operator=(const GzipStream&) = delete;

    // Compresses bytes. False when the compressor failed or the sink stopped.
    bool Write(std::string_view bytes);
    // Ends the stream: the rest of the output and the gzip trailer. False as
    // Write; nothing may be written afterwards.
    bool Finish();

private:
    struct State;
    bool Run(std::string_view bytes, bool finish);

    std::unique_ptr<State> mState;
    Sink mSink;
};
