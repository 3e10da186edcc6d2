/*
 * Turns lookup text into an ordered list of entries and finds pictures in it by linear search.
 * Bytes from a string or a file pass through LineReader, which cuts them into lines; AddLine hands
 * each to ParseLine and keeps those that pass. Lookups do not load the file themselves, so
 * ParseIconLookupFile has to fill the shared table beforehand.
 */
#include "ui/IconTable.h"

#include "ui/ControlUtils.h"

#include <algorithm>
#include <cstdio>
#include <memory>

// Splits bytes into lines as they come: a line longer than the limit is dropped
// whole, however long it gets.
class IconTable::LineReader {
public:
    explicit LineReader(IconTable& table) : mTable(table) {}

    void Feed(std::string_view bytes) {
        for (char c : bytes) {
            if (c == '\n') {
                EndLine();
            } else if (mLine.size() < kMaxLineLength) {
                mLine.push_back(c);
            } else {
                // Excess bytes are not stored, which bounds memory; the flag holds until the line
                // feed, even across Feed calls.
                mTooLong = true;
            }
        }
    }

    // The last line, when it has no line feed.
    void Finish() {
        if (!mLine.empty() || mTooLong)
            EndLine();
    }

private:
    void EndLine() {
        if (!mTooLong && !mTable.Full())
            mTable.AddLine(mLine);
        mLine.clear();
        mTooLong = false;
    }

    IconTable& mTable;
    std::string mLine;
    bool mTooLong = false;
};

namespace {

// The fields of the line: the runs of bytes between commas, empty ones skipped.
std::vector<std::string_view> Fields(std::string_view line) {
    // The views point into line and must not outlive its bytes. "a,,b" gives "a" and "b", so an
    // empty field shifts later ones forward.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(',', start), line.size());
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

} // namespace

std::optional<IconEntry> IconTable::ParseLine(std::string_view line) {
    if (line.find('\0') != std::string_view::npos || line.size() > kMaxLineLength)
        return std::nullopt;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    const std::vector<std::string_view> fields = Fields(line);
    if (fields.size() < 3)
        return std::nullopt;
    IconEntry entry;
    std::size_t pathField = 2;
    // "Duplex,KZDuplex,None,icons/n.png" has no "icons" in its third field, so None is the option
    // and the picture is field 3 of four. With "icons" there, exactly three fields must be
    // present.
    if (fields[2].find("icons") == std::string_view::npos) {
        entry.option = fields[2];
        pathField = 3;
    }
    // The picture ends the line: a line with fewer or more fields is malformed.
    if (fields.size() != pathField + 1)
        return std::nullopt;
    entry.keyword = fields[1];
    entry.path = fields[pathField];
    if (entry.keyword.size() > kMaxKeywordLength || entry.option.size() > kMaxOptionLength ||
        entry.path.size() > kMaxPathLength)
        return std::nullopt;
    if (entry.path.find("png") == std::string::npos || !IsResourceRelativePath(entry.path))
        return std::nullopt;
    return entry;
}

void IconTable::AddLine(std::string_view line) {
    if (std::optional<IconEntry> entry = ParseLine(line))
        mEntries.push_back(std::move(*entry));
}

void IconTable::ParseText(std::string_view text) {
    LineReader reader(*this);
    reader.Feed(text);
    reader.Finish();
}

bool IconTable::ParseFile(const std::string& path) {
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return false;
    LineReader reader(*this);
    char buffer[4096];
    std::size_t count = 0;
    // Full is tested first, so a full table stops the reading. A line may span two buffers; the
    // reader carries its start over.
    while (!Full() && (count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        reader.Feed(std::string_view(buffer, count));
    reader.Finish();
    return true;
}

const std::string& IconTable::GetIconPath(std::string_view keyword, std::string_view option) const {
    static const std::string kNone;
    // File order decides between duplicates. The returned reference stays good only until the
    // table changes.
    for (const IconEntry& entry : mEntries) {
        if (entry.keyword == keyword && entry.option == option)
            return entry.path;
    }
    return kNone;
}

IconTable& IconTable::Shared() {
    static IconTable table;
    return table;
}

void ParseIconLookupFile() {
    // The resources folder the shared table was read from.
    static std::string readFrom;
    IconTable& table = IconTable::Shared();
    const std::string folder = GetResourceURL();
    if (folder.empty() || (!table.Empty() && folder == readFrom))
        return;
    // ParseFile appends, so entries from another bundle must go first.
    table.Clear();
    table.ParseFile(folder + std::string(IconTable::kLookupFile));
    // Recorded even when the read failed; the Empty test above still lets the next call retry.
    readFrom = folder;
}

std::string GetIconPath(const char* keyword, const char* option) {
    return IconTable::Shared().GetIconPath(keyword != nullptr ? keyword : "",
                                           option != nullptr ? option : "");
}
