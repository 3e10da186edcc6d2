// The job data's watermarks in the printer's preferences.

#include "pde/PDEData.h"

#include "pde/KZOWatermarkList.h"

#include "storage/KZOCalvexPrinterPList.h"

bool PDEData::GetWatermarksFromPreferences() {
    return mWatermarks->GetWatermarksFromPreferences(mPrinterList.get(), mPrinterName);
}

bool PDEData::SaveWatermarksToPreferences() {
    return mWatermarks->SaveWatermarksToPreferences(mPrinterList.get(), mPrinterName);
}
