#pragma once

// The user's printer address list ($HOME/Library/Preferences/...) as tests write
// and read it through a list of their own, as another dialog would: a printer's
// record, and its saved shortcut list (blob PDEData::kShortcutsBlob). HOME must
// be the test's own folder. The writers throw when the file cannot be written.
//
// Use:
//   AddressListRecords::StoreAddressRecord("Sample", "10.0.0.7", true);
//   EXPECT_EQ(AddressListRecords::SavedShortcuts("Sample"), std::nullopt);
// or derive from it (PanelJobData does) and call them unqualified.

#include "pde/PDEData.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct AddressListRecords {
    // A record for printer in the user's address list (before the job data is
    // made, or read again with ResetCalvexPrinterList).
    static void StoreAddressRecord(const std::string& printer, const std::string& address = "",
                                   bool enabled = false) {
        KZOCalvexPrinterPList list;
        if (!list.Add(platform::String::fromUtf8(printer), platform::String::fromUtf8(address),
                      enabled) ||
            !list.Save())
            throw std::runtime_error("the address list could not be written");
    }

    // The printer's saved shortcuts as the file holds them now (a list of its
    // own); nullopt when the printer has no saved list.
    static std::optional<std::vector<std::string>> SavedShortcuts(const std::string& printer) {
        KZOCalvexPrinterPList list;
        const platform::MutableArrayRef items = platform::MutableArray::create();
        if (!list.GetDataBlob(platform::String::fromUtf8(printer), PDEData::kShortcutsBlob, items))
            return std::nullopt;
        std::vector<std::string> keywords;
        for (const platform::ValueRef& value : *items)
            if (const platform::StringRef text = platform::as<platform::String>(value))
                keywords.push_back(text->utf8());
        return keywords;
    }

    // Saves keywords as the printer's shortcut list (its record must exist).
    static void StoreShortcuts(const std::string& printer,
                               const std::vector<std::string>& keywords) {
        KZOCalvexPrinterPList list;
        std::vector<char> items(std::max<std::size_t>(keywords.size(), 1) *
                                    KZOCalvexPrinterPList::kBlobItemStride,
                                '\0');
        for (std::size_t i = 0; i < keywords.size(); ++i)
            keywords[i].copy(items.data() + i * KZOCalvexPrinterPList::kBlobItemStride,
                             KZOCalvexPrinterPList::kBlobItemStride - 1);
        if (!list.AddDataBlob(platform::String::fromUtf8(printer),
                              static_cast<int32_t>(keywords.size()), PDEData::kShortcutsBlob,
                              items.data()) ||
            !list.Save())
            throw std::runtime_error("the shortcuts could not be written");
    }
};
