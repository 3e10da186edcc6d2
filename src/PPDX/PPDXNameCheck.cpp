// The test that a PPD is one of the printer family's own: its *PCFileName value
// must hold one of the names the printer list accepts.

#include "PPDX/PPDX.h"

#include "core/BoyerMoore.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"
#include "storage/FileLocation.h"
#include "storage/PPDFile.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Bytes of the PPD the test reads, and of the value it searches.
constexpr int32_t kHeadBytes = 4096;
constexpr int32_t kValueWindow = 32;

constexpr char kPCFileNameKeyword[] = "*PCFileName";

} // namespace

std::string PPDX::PathOfLocation(const std::string& location) {
    if (location.rfind("file:", 0) != 0) {
        return location;
    }
    auto url = platform::Url::parse(location);
    if (!url || !url->isFileUrl() || !(url->host().empty() || url->host() == "localhost")) {
        return {};
    }
    return url->path();
}

bool PPDX::ValidateFileName(const std::string& location, const platform::Array* acceptedNames,
                            PPDFile* file) {
    if (!acceptedNames) {
        return true;
    }
    if (file) {
        return ValidateAgainstPCFilename(acceptedNames, file);
    }
    std::string path = PathOfLocation(location);
    if (path.empty()) {
        return false;
    }
    PPDFile temporary(FileLocation::FromPath(path));
    return ValidateAgainstPCFilename(acceptedNames, &temporary);
}

bool PPDX::ValidateAgainstPCFilename(const platform::Array* acceptedNames, PPDFile* file) {
    if (!acceptedNames || !file) {
        return false;
    }
    if (file->openDataFork(FileMac::kReadPermission) != 0) {
        return false;
    }
    std::array<unsigned char, kHeadBytes> head{};
    int32_t count = kHeadBytes;
    int16_t status = file->dataForkRead(head.data(), count);
    file->closeDataFork();
    if (status != 0 && status != FileMac::kEndOfFile) {
        return false;
    }

    BoyerMoore search;
    search.SetSearchData(head.data(), count);
    int32_t match = search.Search(0, kPCFileNameKeyword, std::strlen(kPCFileNameKeyword));
    if (match < 0) {
        return false;
    }
    // The value starts after the keyword and the byte that follows it (the
    // colon), past any blanks.
    int32_t start = match + static_cast<int32_t>(std::strlen(kPCFileNameKeyword)) + 1;
    while (start < count && (head[start] == ' ' || head[start] == '\t')) {
        ++start;
    }
    if (start >= count) {
        return false;
    }
    int32_t window = std::min(kValueWindow, count - start);

    search.SetSearchData(head.data() + start, window);
    for (const auto& value : *acceptedNames) {
        auto name = platform::as<platform::String>(value);
        if (!name) {
            continue;
        }
        auto bytes = name->toBytes(platform::TextEncoding::MacRoman);
        if (!bytes || bytes->empty() || bytes->size() > 255) {
            continue;
        }
        if (search.Search(0, bytes->data(), static_cast<int16_t>(bytes->size())) >= 0) {
            return true;
        }
    }
    return false;
}
