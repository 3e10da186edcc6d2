// The job data's watermarks in the printer's preferences.

#include "pde/PDEData.h"

#include "pde/KZOJobTicket.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PostScriptInjectionSite.h"

#include "storage/KZOCalvexPrinterPList.h"

bool PDEData::GetWatermarksFromPreferences() {
    // The list is lent as a plain pointer, null when no list has been created; the job data keeps
    // ownership.
    return mWatermarks->GetWatermarksFromPreferences(mPrinterList.get(), mPrinterName);
}

bool PDEData::SaveWatermarksToPreferences() {
    return mWatermarks->SaveWatermarksToPreferences(mPrinterList.get(), mPrinterName);
}

void PDEData::OutWatermark(KZOJobTicket& jobTicket, int32_t pageOrientation) {
    // The resource depends on both the page orientation and the server's language; an empty text
    // means that nothing is added to the ticket.
    const std::string resource =
        mWatermarks->SelectedResourceText(pageOrientation, GetServerLanguage());
    if (!resource.empty()) {
        jobTicket.Add(kPSSiteFeatureCode, resource.data(), resource.size());
    }
}
