#pragma once

// The watermarks of the job data: the printer's list, in order, and the one the
// job prints, if any.

#include "pde/KZOWatermark.h"

#include "platform/foundation/String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class KZOCalvexPrinterPList;

class KZOWatermarkList {
public:
    // The most watermarks the list holds.
    static constexpr int32_t kMaxCount = 99;
    // The selected index when no watermark is selected.
    static constexpr int32_t kNoSelection = -1;
    // The data blob of a printer's address-list record that holds its watermark
    // definitions.
    static constexpr int32_t kPreferencesBlob = 1;

    KZOWatermarkList() = default;
    KZOWatermarkList(const KZOWatermarkList&) = delete;
    KZOWatermarkList& operator=(const KZOWatermarkList&) = delete;

    int32_t GetCount() const { return static_cast<int32_t>(mWatermarks.size()); }

    // The watermark at index, or null when index is outside the list.
    KZOWatermark* GetWatermark(int32_t index);
    const KZOWatermark* GetWatermark(int32_t index) const;

    // Appends the watermark made from definition; false, with nothing added, when
    // the list already holds kMaxCount.
    bool Add(std::string_view definition);

    // Destroys every watermark; the selection is kept (it is the job's choice and
    // refers to the list that is read next).
    void Clear();

    int32_t GetSelectedIndex() const { return mSelectedIndex; }
    void SetSelectedIndex(int32_t index) { mSelectedIndex = index; }

    // The selected watermark; null when none is selected or the selected index
    // lies beyond the list.
    KZOWatermark* GetSelected() { return GetWatermark(mSelectedIndex); }
    const KZOWatermark* GetSelected() const { return GetWatermark(mSelectedIndex); }

    // The resource text of the selected watermark for the job's page orientation
    // and the server language (watermarkResourceText); empty when there is no
    // selected watermark, so that nothing is added to the job.
    std::string SelectedResourceText(int32_t pageOrientation,
                                     std::string_view serverLanguage) const;

    // Replaces the list with the watermarks stored for printerName in
    // addressList: one per definition string of the record's watermark blob, in
    // order, the first kMaxCount of them (an element that is not a string makes an
    // empty watermark, so the positions stay those of the stored list). A
    // printer without stored watermarks leaves the list as it is. False without a
    // printer name or an address list; true otherwise. The selection is kept.
    bool GetWatermarksFromPreferences(const KZOCalvexPrinterPList* addressList,
                                      const platform::StringRef& printerName);

    // Stores the definition strings of the list, in order, as the watermark blob
    // of printerName's record in addressList and writes the address list file.
    // False without a printer name, an address list or any watermark, and when
    // the blob or the file cannot be written.
    bool SaveWatermarksToPreferences(KZOCalvexPrinterPList* addressList,
                                     const platform::StringRef& printerName) const;

private:
    std::vector<std::unique_ptr<KZOWatermark>> mWatermarks;
    int32_t mSelectedIndex = kNoSelection;
};
