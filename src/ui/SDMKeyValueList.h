#pragma once

// The option values exchanged with the job-properties application, as the
// panel holds them: (key, value) pairs of wide strings in order. A list is made
// by GetDefaultSettings or read from the shared-memory segment, and handed out
// whole, so whoever holds it releases it with FreeSDMList or by letting it go.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDMKeyValue {
    std::wstring key;
    std::wstring value;
};

struct SDMKeyValueList {
    std::vector<SDMKeyValue> items;

    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    void Append(std::wstring_view key, std::wstring_view value) {
        items.push_back({std::wstring(key), std::wstring(value)});
    }
};

// Releases the list with every key and value.
void FreeSDMList(std::unique_ptr<SDMKeyValueList> list);
