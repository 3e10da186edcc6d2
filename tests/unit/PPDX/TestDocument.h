#pragma once

// A document with nothing to parse, for the tests of the document's own
// operations, and helpers to feed it lines.

#include "PPDX/PPDX.h"
#include "storage/PPDStream.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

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

// A folder of its own below the system's temporary folder, removed with the
// object.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ppdx-test-XXXXXX").string();
        mPath = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Writes a file of that name holding bytes and answers its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string path = mPath + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    const std::string& Path() const { return mPath; }

private:
    std::string mPath;
};
