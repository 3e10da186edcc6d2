#pragma once

// The option values, watermarks and job settings the panel exchanges with the
// job-properties application, converted between the model and the job data on
// one side and the pair list and the segment on the other.
//
// Keys of the pair list (a returned key is compared after a '*' is put in
// front of it):
//   any control       its keyword without the '*', its value string
//   "*KZ_WATERMARK"   the selected watermark counting from 1, "0" for none
//   "*KZ_WATERMARK_FIRSTPAGEONLY"  "True" when the selected one prints on the
//                     first page only, else "False"
//   "*KZ_COPIES"      the print dialog's copies; returned, the copies to apply
//   "CustomPrintSize" the custom print size, or "False" while the print size is
//                     another one
//   "PageSize", "CustomPageSize"  "Custom" and the panel's custom page size,
//                     when the dialog's paper is not one of the PPD's
//   PC pairs          the job data's four paper-catalog pairs, as stored;
//                     returned keys begin with "KZPCMID", "KZPCName",
//                     "KZCoverSizePCMID" or "KZCoverSizePCName"
//   MM pairs          the job data's mixed-media pairs; returned keys begin with
//                     "RangeProp", "RangeNum", "Chapters" or "SubsetFinishing"
// With two-way communication on, the colour profiles "*KZSimulation",
// "*KZOutProfile" and "*KZRGBOverride" are not sent; each goes as the display
// name of its "...Bidi" twin, and a returned profile becomes the only choice
// of that twin.

#include "ui/SDMKeyValueList.h"
#include "ui/SharedMemoryList.h"

#include "platform/foundation/String.h"

#include <memory>
#include <string>

class KZOPPD;
class PDEData;

// What the panel's address strip tells the hand-off. A panel without a strip
// passes the default: two-way communication off and no address.
struct AddressStripState {
    // The strip's two-way check box.
    bool twoWay = false;
    // The strip's address text, UTF-8.
    std::string address;
};

class JobPropertiesSettings {
public:
    // The group a returned colour profile's new twin goes into.
    static constexpr const char* kTwoWayProfileGroup = "FPTintora";

    // Works on model and jobData, which must outlive it.
    JobPropertiesSettings(KZOPPD& model, PDEData& jobData) : mModel(model), mJobData(jobData) {}

    // A new list of the model's shown controls and the job data's settings, in
    // the order of the key table above; customPageSize is the panel's custom
    // page size value (null: none). Each control's value string goes as UTF-8 of
    // at most 1023 bytes. With two-way on, a dynamic choice at its default is not
    // sent unless it is an installable option. The installable-indexes field of
    // segment lists the index of each installable option's pair, as far as the
    // field holds whole entries. A pair whose key or value has no form in the
    // process's locale is left out, before it gets an index, since the segment
    // could only carry it garbled: the application does not offer it, and its
    // value stays as it is.
    std::unique_ptr<SDMKeyValueList> GetDefaultSettings(SharedMemoryList& segment,
                                                        const AddressStripState& strip,
                                                        const platform::String* customPageSize);

    // Applies a list the application returned, in order: the watermark selection
    // (an index that names no watermark selects none) and first-page flag, the
    // copies, the MM pairs (replacing the job data's, at most 255), the PC pairs
    // (the first four), the colour-profile twins (two-way on), and every key
    // that names a control, set from its value (UTF-8, at most 1023 bytes). A key
    // that matches nothing has no effect. The panel then rebuilds its rows.
    void SetUpdatedSettings(const SDMKeyValueList& list, const AddressStripState& strip);

    // Reads the job data's watermarks from the printer's preferences (or, when
    // it has none, makes them from the strings "Watermark0" to "Watermark4" of
    // the default strings table, skipping missing ones) and writes the first 20
    // into the segment: numbers, descriptions (cut between characters to 128
    // bytes) and count.
    void GetWatermarks(SharedMemoryList& segment);

    // Replaces the job data's watermarks with those the application returned
    // (the count taken as 0 to 20; a description that is no text in the locale
    // gives an empty watermark, keeping the others in place). Watermarks beyond
    // the 20 the segment could carry were never shown to the application and
    // are kept after the returned ones. The selection is not changed here.
    void UpdateWatermarks(const SharedMemoryList& segment);

    KZOPPD& Model() { return mModel; }
    PDEData& JobData() { return mJobData; }

private:
    KZOPPD& mModel;
    PDEData& mJobData;
};
