#pragma once

// The output point of the hand-off's diagnostic lines (the failures of the
// overflow segment): standard output, unless a tool or a test routes them
// elsewhere.

#include <functional>
#include <string_view>

using JPDiagnosticSink = std::function<void(std::string_view line)>;

// Routes every later line to sink; an empty sink routes them to standard output
// again.
void SetJPDiagnosticSink(JPDiagnosticSink sink);

// Writes line, which carries its own line ends, as it stands.
void JPDiagnostic(std::string_view line);
