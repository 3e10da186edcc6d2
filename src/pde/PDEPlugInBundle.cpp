/*
 * Finds the plug-in's bundle by identifier and shares one process-wide reference to it between the
 * lookups.
 */
#include "pde/PDEPlugInBundle.h"

#include "pde/PDEIdentity.h"

namespace {

platform::BundleRef gCachedBundle;

} // namespace

platform::BundleRef MyGetBundle(std::string_view identifier) {
    // A failed lookup leaves the cache empty, so the next call asks the host again.
    if (!gCachedBundle)
        gCachedBundle = platform::Bundle::withIdentifier(identifier);
    return gCachedBundle;
}

void MyFreeBundle() {
    gCachedBundle.reset();
}

platform::BundleRef GetBundleRef() {
    return platform::Bundle::withIdentifier(GetBundleID());
}

platform::UrlRef CreatePDEContentsURL(std::string_view identifier) {
    // Works on a local copy, so a bundle looked up here does not refill the cache.
    platform::BundleRef bundle = gCachedBundle;
    if (!bundle)
        bundle = platform::Bundle::withIdentifier(identifier);
    if (!bundle)
        return nullptr;
    return bundle->url()->appendingPathComponent("Contents", true);
}
