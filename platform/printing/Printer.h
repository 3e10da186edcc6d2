#pragma once

// A printer as the print system knows it: its name, the device URI that says how
// it is reached, and where its PPD lives.

#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

class Printer;
using PrinterRef = std::shared_ptr<const Printer>;

// The description type that names a printer's PPD.
inline constexpr std::string_view kPPDDescriptionType = "PMPPDDescriptionType";

class Printer {
public:
    // Any of the three may be null when the print system does not know it.
    Printer(StringRef name, UrlRef deviceUri, UrlRef ppdUrl)
        : mName(std::move(name)), mDeviceUri(std::move(deviceUri)), mPpdUrl(std::move(ppdUrl)) {}

    static PrinterRef create(StringRef name, UrlRef deviceUri, UrlRef ppdUrl) {
        return std::make_shared<const Printer>(std::move(name), std::move(deviceUri),
                                               std::move(ppdUrl));
    }

    // The print system's name of the printer; null when it has none.
    const StringRef& name() const { return mName; }

    // The device URI: 0 and out set, or kPrintNoPrinter when the printer has none.
    int32_t copyDeviceUri(UrlRef& out) const;

    // The URL of the printer's description of the given type; only the PPD
    // (kPPDDescriptionType) is known. 0 and out set; kBadParameter for
    // another type; kPrintNoPrinter when the printer has no PPD.
    int32_t copyDescriptionUrl(std::string_view descriptionType, UrlRef& out) const;

private:
    StringRef mName;
    UrlRef mDeviceUri;
    UrlRef mPpdUrl;
};

} // namespace platform
