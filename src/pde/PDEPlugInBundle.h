#pragma once

// The plug-in's own bundle as the process-wide parts of the extension find it:
// looked up by identifier among the bundles the host registered, and cached while
// a factory object lives.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"

#include <string_view>

// The cached bundle when there is one, whatever identifier is asked; otherwise
// the bundle with that identifier, which is then cached (retained). Null when the
// host knows no such bundle.
platform::BundleRef MyGetBundle(std::string_view identifier);

// Releases the cached bundle and clears the cache.
void MyFreeBundle();

// The bundle with the plug-in's identifier, looked up in the host (not cached);
// null when the host knows none.
platform::BundleRef GetBundleRef();

// The cached bundle's Contents folder, where the printer list file is. When no
// bundle is cached (the factory object that cached it is gone, as a host may
// release it once it has the interface), the bundle is looked up again by
// identifier. Null when there is none.
platform::UrlRef CreatePDEContentsURL(std::string_view identifier);
