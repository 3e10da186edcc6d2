#pragma once

// A document with nothing to parse, for the tests of the document's own
// operations, and helpers to feed it lines. (TemporaryFolder comes with it.)

#include "TemporaryFolder.h"

#include "PPDX/PPDX.h"
#include "storage/PPDStream.h"

#include <string>

class TestDocument : public PPDX {
public:
    explicit TestDocument(const std::string& location = "",
                          const platform::Array* acceptedNames = nullptr, bool* destroyed = nullptr)
        : PPDX(location, acceptedNames), mDestroyed(destroyed) {}
    ~TestDocument() override {
        if (mDestroyed) {
            *mDestroyed = true;
        }
    }

    void Parse() override {}

    void SetLineSource(PPDStream* source) { mLineSource = source; }
    using PPDX::TestPPDFile;

    // Reads each line's main keyword and hands the rest of the line to
    // ParsePSKeywords, as the parser's main loop does.
    void ReadHeaderLines(const std::string& text) {
        PPDStream source(text.data(), static_cast<int32_t>(text.size()));
        SetLineSource(&source);
        char line[PPDStream::kLineBufferSize];
        while (source.GetLine(line)) {
            PPDStream stream(line, static_cast<int32_t>(std::char_traits<char>::length(line)));
            std::string keyword;
            if (NextToken(stream, keyword, " \t:", true) && !keyword.empty()) {
                ParsePSKeywords(stream, keyword.c_str());
            }
        }
        SetLineSource(nullptr);
    }

private:
    bool* mDestroyed;
};
