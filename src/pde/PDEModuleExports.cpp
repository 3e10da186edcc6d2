// The module's exported entry points, built into KZOPDE.so only: the factory the
// bundle's Info.plist names (CFPlugInFactories), and the two calls of scripted
// hosts. The version script KZOPDE.exports keeps every other symbol local.

#include "pde/PDEPlugInFactory.h"
#include "pde/PDEScripting.h"

#define KZO_EXPORT extern "C" __attribute__((visibility("default")))

// The factory: a factory object for requestedType, or null (PDEPlugInFactory.h).
KZO_EXPORT void* PrinterInfoPluginFactory(const platform::PlugInAllocator* allocator,
                                          const platform::PlugInUUIDBytes* requestedType) {
    return CreatePrinterInfoFactory(allocator, requestedType);
}

// For scripted hosts: PDEScriptSetValue and PDEScriptCopyValue (PDEScripting.h).
KZO_EXPORT int32_t KZOPDEScriptSetValue(void* context, const char* keyword, const char* value) {
    return PDEScriptSetValue(context, keyword, value);
}

KZO_EXPORT int32_t KZOPDEScriptCopyValue(void* context, const char* keyword, char* buffer,
                                         std::size_t size, std::size_t* length) {
    return PDEScriptCopyValue(context, keyword, buffer, size, length);
}
