/*
 * Answers a printer's device URI and PPD URL, leaving out unchanged on failure.
 */
#include "platform/printing/Printer.h"

#include "platform/printing/PrintStatus.h"

namespace platform {

int32_t Printer::copyDeviceUri(UrlRef& out) const {
    if (!mDeviceUri) {
        return kPrintNoPrinter;
    }
    out = mDeviceUri;
    return kPrintNoError;
}

int32_t Printer::copyDescriptionUrl(std::string_view descriptionType, UrlRef& out) const {
    // Checked first, so an unknown type gives kBadParameter even when the PPD is missing too.
    if (descriptionType != kPPDDescriptionType) {
        return kBadParameter;
    }
    if (!mPpdUrl) {
        return kPrintNoPrinter;
    }
    out = mPpdUrl;
    return kPrintNoError;
}

} // namespace platform
