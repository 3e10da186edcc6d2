#pragma once

// Who the extension is: the identifiers under which the host knows it and under
// which it files its items in the print-settings ticket.

#include "platform/foundation/String.h"

#include <cstdint>
#include <string_view>

// The plug-in bundle's identifier.
inline constexpr std::string_view kPDEBundleID =
    "com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.PInf";

// The ticket key under which the path of the PostScript data file is stored (and
// the session key of a pair list another component may have started).
inline constexpr std::string_view kPDEPostscriptDataFileKey =
    "KZO.PSData.com.kzo.print.pde.56BDAD99-8B07-48C9-861A-38201EAB84A8.PInf";

// The creator code "KZO2" as one 32-bit code, first character in the high byte.
inline constexpr uint32_t kPDECreatorID =
    (uint32_t{'K'} << 24) | (uint32_t{'Z'} << 16) | (uint32_t{'O'} << 8) | uint32_t{'2'};

// The interface file the panel is built from.
inline constexpr std::string_view kPDENIBFileName = "PDEProject";

// The key of the panel's title in the bundle's default strings table.
inline constexpr std::string_view kPDEPanelTitleKey = "PDE Panel Title";

// The size of the pane the host gives the panel.
inline constexpr int32_t kPDEPaneWidth = 525;
inline constexpr int32_t kPDEPaneHeight = 200;

// The bundle identifier (a constant; the caller does not release it).
std::string_view GetBundleID();

// A new copy of the PostScript data key.
platform::StringRef CreatePostscriptDataFileKey();

// The creator code.
uint32_t GetCreatorID();

// A new copy of the interface file's name.
platform::StringRef CreateNIBFileName();

// The identifier under which every ticket item of the extension is filed for a
// printer model: the bundle identifier with each ".PInf" (found ignoring case)
// replaced by "." + makeAndModel + ".PInf", then every space replaced by "_".
// Null for a null make-and-model.
platform::StringRef CreateClientIdentifier(const platform::String* makeAndModel);
