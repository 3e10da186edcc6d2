// The job data's settings beyond the PPD's options, kept in the print-settings
// ticket between dialogs, and what the job data tells the dialog.

#include "pde/PDEData.h"

#include "pde/JobTicket.h"
#include "pde/KZOJobTicket.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEIdentity.h"
#include "pde/WideText.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kSelectedWatermarkKey = ".SelectedWatermarkKey";
constexpr const char* kMMCountKey = ".MMKey";
constexpr const char* kMMKeyPrefix = "MMKey";
constexpr const char* kMMValuePrefix = "MMValue";
// The longest key or value of an MM pair in the ticket, in bytes.
constexpr std::size_t kMMTextLimit = 255;

// The index follows the prefix directly: "MMKey" and 0 give "MMKey0", which cannot clash with the
// count's key, as that one starts with a dot.
std::string indexedKey(const char* prefix, int32_t index) {
    return prefix + std::to_string(index);
}

// The limit applies after the conversion, so it counts UTF-8 bytes: 200 characters of three bytes
// each make 600 bytes and are cut to at most 255.
platform::StringRef ticketText(const std::wstring& text) {
    return platform::String::fromUtf8(Utf8Prefix(WideToUtf8(text), kMMTextLimit));
}

std::wstring wideText(const platform::StringRef& text) {
    return text ? Utf8ToWide(Utf8Prefix(text->utf8(), kMMTextLimit)) : std::wstring();
}

} // namespace

// Two pairs are stored as a count of 2 followed by MMKey0, MMValue0, MMKey1 and MMValue1.
// RestoreNonPSSettings rebuilds the same names from the count, so both methods must change
// together.
int32_t PDEData::SaveNonPSSettings(JobTicket& printSettings, const platform::String* client) {
    if (!printSettings.IsValid() || printSettings.GetTicket() == nullptr || client == nullptr)
        return -1;
    const std::string clientID = client->utf8();
    int32_t status =
        printSettings.Set(clientID, kSelectedWatermarkKey, mWatermarks->GetSelectedIndex());
    status = printSettings.Set(clientID, kMMCountKey, GetMMCount());
    for (int32_t i = 0; i < GetMMCount(); ++i) {
        status =
            printSettings.Set(clientID, indexedKey(kMMKeyPrefix, i), ticketText(mMMPairs[i].key));
        status = printSettings.Set(clientID, indexedKey(kMMValuePrefix, i),
                                   ticketText(mMMPairs[i].value));
    }
    return status;
}

int32_t PDEData::RestoreNonPSSettings(JobTicket& printSettings) {
    if (!printSettings.IsValid() || printSettings.GetTicket() == nullptr)
        return -1;
    int32_t selected = KZOWatermarkList::kNoSelection;
    // An index that cannot be read clears the selection instead of keeping the one from before.
    if (printSettings.GetInt(kSelectedWatermarkKey, selected) != 0)
        selected = KZOWatermarkList::kNoSelection;
    mWatermarks->SetSelectedIndex(selected);

    int32_t count = 0;
    if (printSettings.GetInt(kMMCountKey, count) != 0)
        count = 0;
    // The job data holds kMaxMMPairs pairs; the ones beyond are not read.
    count = std::clamp(count, 0, kMaxMMPairs);
    // The ticket's pairs replace the current ones; a missing, zero or negative count therefore
    // leaves none.
    mMMPairs.clear();
    for (int32_t i = 0; i < count; ++i) {
        platform::StringRef key;
        platform::StringRef value;
        // Both strings start out null in each round, and wideText turns null into empty text, so
        // an entry left unset takes nothing over from the pair before it.
        printSettings.Get(indexedKey(kMMKeyPrefix, i), key);
        printSettings.Get(indexedKey(kMMValuePrefix, i), value);
        mMMPairs.push_back({wideText(key), wideText(value)});
    }
    return 0;
}

bool PDEData::GetSummaryLine(platform::StringRef& /*title*/, platform::StringRef& /*summary*/,
                             bool& /*valid*/) {
    return false;
}

int32_t PDEData::GetNumCopiesFromOS() const {
    // Declared before jobTicket, which is given its address, and so destroyed after it.
    PrintSettingsTicket printSettings(mSession);
    KZOJobTicket jobTicket(&printSettings, CreatePostscriptDataFileKey());
    return jobTicket.GetCopies();
}
