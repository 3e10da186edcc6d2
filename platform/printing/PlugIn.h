#pragma once

// The host side of plug-in loading. A plug-in is a bundle (Bundle.h) whose
// Info.plist names its module (CFBundleExecutable, in Contents/MacOS/; ".so" is
// added when only that file exists, so the name may be given with or without it),
// its factories (CFPlugInFactories: factory identifier -> name of the exported
// factory function) and the types they make (CFPlugInTypes: type identifier ->
// array of factory identifiers).
//
// Use:
//   platform::PlugInRef plugIn;
//   if (platform::PlugIn::load(bundlePath, plugIn, &error) != 0) ...
//   auto type = *platform::Uuid::parse(platform::kPrinterDialogExtensionTypeID);
//   void* factory = plugIn->createInstance(plugIn->factoriesForType(type).at(0), type);
//   void* extension = nullptr;
//   platform::PlugIn::queryInterface(factory, dialogExtensionID, &extension);
//   platform::PlugIn::release(factory);
//   ... use the extension, release it ...
//   plugIn->unload();
//
// The module is opened with dlopen (RTLD_NOW | RTLD_LOCAL; under AddressSanitizer
// also RTLD_NODELETE, so that LeakSanitizer can still name the module's code after
// it is closed). Factory objects register their instances (PlugInRegistry.h); a
// module is closed only when none of its factories has a live instance.

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Uuid.h"
#include "platform/printing/PlugInInterface.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder is no bundle, or its Info.plist names no module or factories.
inline constexpr std::int32_t kPlugInNotABundle = -30870;
// dlopen refused the module, or it lacks the factory function named.
inline constexpr std::int32_t kPlugInLoadFailed = -30871;
// unload() while factories of the module still have live instances.
inline constexpr std::int32_t kPlugInInstancesLive = -30872;

class PlugIn;
using PlugInRef = std::shared_ptr<PlugIn>;

class PlugIn {
public:
    // The bundles in folder: its subfolders that hold Contents/Info.plist, sorted
    // by path. Empty when the folder cannot be read.
    static std::vector<std::string> findBundles(const std::string& folder);

    // Opens the bundle at path, reads its Info.plist and loads its module. The
    // bundle's folder is registered for lookups by identifier
    // (Bundle::withIdentifier), where the module finds its own bundle. Answers 0;
    // kPlugInNotABundle or kPlugInLoadFailed with a sentence in *error.
    static int load(const std::string& path, PlugInRef& out, std::string* error = nullptr);

    const BundleRef& bundle() const { return mBundle; }
    const std::string& modulePath() const { return mModulePath; }

    // The factories the bundle lists for type, in Info.plist order.
    std::vector<Uuid> factoriesForType(const Uuid& type) const;

    // Calls factory's exported function with type (and allocator, which may be
    // null): the factory object, or null when the factory is not the bundle's, its
    // function is missing, the module is unloaded, or the function answered null.
    void* createInstance(const Uuid& factory, const Uuid& type,
                         const PlugInAllocator* allocator = nullptr,
                         std::string* error = nullptr) const;

    // Another exported function of the module, for entry points a host documents
    // beside the factories; null when absent or unloaded.
    void* symbol(const std::string& name) const;

    // Closes the module: 0 (also when already closed), or kPlugInInstancesLive
    // when one of its factories still has a live instance (it stays loaded).
    int unload();
    bool isLoaded() const { return mHandle != nullptr; }

    // Unloads when no instance is live; otherwise the module stays loaded for
    // good, counted by loadedPlugInCount().
    ~PlugIn();

    PlugIn(const PlugIn&) = delete;
    PlugIn& operator=(const PlugIn&) = delete;

    // The calls of an object's base table (PlugInFactoryTable layout): query an
    // interface by identifier, add and drop a reference. A null object answers
    // kPlugInNoInterface (out null) or 0.
    static std::int32_t queryInterface(void* object, const Uuid& interfaceID, void** out);
    static std::uint32_t addRef(void* object);
    static std::uint32_t release(void* object);

    PlugIn(BundleRef bundle, std::string modulePath, void* handle);

private:
    std::vector<Uuid> factories() const;

    BundleRef mBundle;
    std::string mModulePath;
    void* mHandle = nullptr;
};

// Modules this library has opened and not closed.
std::size_t loadedPlugInCount();

} // namespace platform
