#pragma once

// Where the printer's PPD is, and the option model built from it as a dialog
// builds it.

#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"
#include "platform/printing/PrintSession.h"

#include <cstdint>
#include <memory>
#include <string>

class KZOPPD;

// The parse options a dialog's model is built with.
inline constexpr int32_t kPDEModelParseOptions = 3;

// The current printer's PPD. url = null and path cleared first; then the
// session's status when it has no current printer (platform::kBadParameter
// without a session), the printer's status when it has no PPD, and
// platform::kFileNotFound when the URL names no file that exists; else 0 with
// url (the caller's) and path (the file's path) set.
int32_t GetPPDFile(const platform::PrintSession* session, platform::UrlRef& url, std::string& path);

// The model of the current printer's PPD, parsed with kPDEModelParseOptions and
// the accepted file names of the printer list file in the plug-in's Contents
// folder. Null when the PPD cannot be located, or the printer list file or its
// accepted names are missing. The model's own validity is not consulted.
// clientIdentifier is not used by the parse (the saved values are restored by
// the caller).
std::unique_ptr<KZOPPD> SetupPPD(const platform::PrintSession* session,
                                 const platform::String* bundleIdentifier,
                                 const platform::String* clientIdentifier);
