// Reading the icon lookup file must never crash or leak, whatever the bytes, and
// every entry it keeps must keep the file's rules: fields within their limits and
// a picture inside the resources folder. Reading the bytes all at once or one
// line at a time gives the same table.
#include "ui/ControlUtils.h"
#include "ui/IconTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    IconTable table;
    table.ParseText(text);
    if (table.Entries().size() > IconTable::kMaxEntries)
        std::abort();
    for (const IconEntry& entry : table.Entries()) {
        if (entry.keyword.empty() || entry.keyword.size() > IconTable::kMaxKeywordLength ||
            entry.option.size() > IconTable::kMaxOptionLength ||
            entry.path.size() > IconTable::kMaxPathLength ||
            entry.path.find("png") == std::string::npos || !IsResourceRelativePath(entry.path))
            std::abort();
        for (const std::string* field : {&entry.keyword, &entry.option, &entry.path}) {
            if (field->find_first_of(std::string_view(",\n\0", 3)) != std::string::npos)
                std::abort();
        }
        if (table.GetIconPath(entry.keyword, entry.option).empty())
            std::abort();
    }

    IconTable byLines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        byLines.ParseText(text.substr(start, end == std::string_view::npos ? end : end - start));
        start = end == std::string_view::npos ? text.size() : end + 1;
    }
    if (byLines.Entries().size() != table.Entries().size())
        std::abort();
    for (std::size_t i = 0; i < table.Entries().size(); ++i) {
        const IconEntry& a = table.Entries()[i];
        const IconEntry& b = byLines.Entries()[i];
        if (a.keyword != b.keyword || a.option != b.option || a.path != b.path)
            std::abort();
    }
    return 0;
}
