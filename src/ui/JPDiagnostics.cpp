/*
 * Sends diagnostic lines to one process-wide sink, or to standard output while that is empty.
 */
#include "ui/JPDiagnostics.h"

#include <cstdio>
#include <utility>

namespace {

JPDiagnosticSink& sink() {
    static JPDiagnosticSink gSink;
    return gSink;
}

} // namespace

void SetJPDiagnosticSink(JPDiagnosticSink newSink) {
    sink() = std::move(newSink);
}

void JPDiagnostic(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    // Flushed so the line appears at once.
    std::fflush(stdout);
}
