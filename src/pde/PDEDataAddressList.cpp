// The job data's side of the user's printer address list: the printer's address
// and two-way switch, read and written through its own KZOCalvexPrinterPList.

#include "pde/PDEData.h"

#include "core/CString.h"
#include "storage/KZOCalvexPrinterPList.h"

#include "platform/foundation/TextEncoding.h"

// The old list is destroyed before the new one is constructed, so the two never exist side by
// side. The new list stays in place even when the answer is false; the methods below test only
// that the pointer is set.
bool PDEData::ResetCalvexPrinterList() {
    mPrinterList.reset();
    mPrinterList = std::make_unique<KZOCalvexPrinterPList>();
    return mPrinterList->IsValid();
}

platform::StringRef PDEData::GetCalvexPrinterAddress(const platform::StringRef& printerName) {
    return GetCalvexPrinterAddress(printerName, nullptr);
}

platform::StringRef PDEData::GetCalvexPrinterAddress(const platform::StringRef& printerName,
                                                     bool* enabled) {
    // Written before the list is checked, so a caller gets false rather than an unset flag when
    // there is no list.
    if (enabled != nullptr) {
        *enabled = false;
    }
    if (!mPrinterList) {
        return nullptr;
    }
    // The member holds the latest lookup, whichever printer was asked for, and each call replaces
    // it.
    mPrinterAddress = mPrinterList->Find(printerName);
    if (enabled != nullptr) {
        *enabled = mPrinterList->getIPEnabled(printerName);
    }
    return mPrinterAddress;
}

bool PDEData::SetCalvexPrinterAddress(const platform::StringRef& printerName,
                                      const CString& address, bool enabled) {
    // A null printerName stands for the job's own printer, so the call fails on the name only when
    // both are null.
    const platform::StringRef& name = printerName ? printerName : mPrinterName;
    if (!mPrinterList || !name) {
        return false;
    }
    const char* bytes = address;
    const platform::StringRef text =
        platform::String::fromBytes(bytes != nullptr ? bytes : "", platform::applicationEncoding());
    if (!mPrinterList->Add(name, text, enabled)) {
        return false;
    }
    // Add changes the list in memory and Save writes it out; true needs both.
    return mPrinterList->Save();
}

bool PDEData::GetIPAddressEnabled() const {
    if (!mPrinterList || !mPrinterName) {
        return false;
    }
    return mPrinterList->getIPEnabled(mPrinterName);
}

bool PDEData::SetIPAddressEnabled(bool enabled) {
    if (!mPrinterList || !mPrinterName) {
        return false;
    }
    if (!mPrinterList->setIPEnabled(mPrinterName, enabled)) {
        return false;
    }
    return mPrinterList->Save();
}

bool PDEData::SaveCalvexPrinterList() {
    return mPrinterList && mPrinterList->Save();
}
