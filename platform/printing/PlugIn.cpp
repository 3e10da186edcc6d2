/*
 * Finds plug-in bundles, opens their modules with dlopen and reaches their objects through C
 * function tables. load() checks the bundle's Info.plist before opening the module, then hands the
 * handle to a PlugIn, which holds it until unload() or the destructor closes it. createInstance()
 * goes from a factory identifier to a function name in Info.plist, then to an exported symbol,
 * then to the call. That code lives in the module, so unload() refuses while its factories have
 * live instances. A process-wide counter tracks the open modules.
 */
#include "platform/printing/PlugIn.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/printing/PlugInRegistry.h"

#include <algorithm>
#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

std::atomic<std::size_t> gLoadedModules{0};

// Under AddressSanitizer a closed module stays mapped, so that a leak report can
// still name the functions that allocated.
int openFlags() {
    // RTLD_NOW makes a module with an unresolved function fail in load() instead of at a later
    // call; RTLD_LOCAL keeps its symbols from satisfying other modules, so two plug-ins may export
    // the same factory name.
    int flags = RTLD_NOW | RTLD_LOCAL;
#if defined(__SANITIZE_ADDRESS__)
    flags |= RTLD_NODELETE;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    flags |= RTLD_NODELETE;
#endif
#endif
    return flags;
}

void setError(std::string* error, std::string text) {
    if (error != nullptr)
        *error = std::move(text);
}

DictionaryRef infoDictionaryOf(const Bundle& bundle, std::string_view key) {
    return as<Dictionary>(bundle.infoValue(key));
}

} // namespace

std::size_t loadedPlugInCount() {
    return gLoadedModules.load();
}

std::vector<std::string> PlugIn::findBundles(const std::string& folder) {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (entry.is_directory(ignored) &&
            std::filesystem::is_regular_file(entry.path() / "Contents" / "Info.plist", ignored))
            found.push_back(entry.path().string());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
}

int PlugIn::load(const std::string& path, PlugInRef& out, std::string* error) {
    out.reset();
    std::string reason;
    BundleRef bundle = Bundle::open(path, &reason);
    if (!bundle) {
        setError(error, path + " is not a bundle: " + reason);
        return kPlugInNotABundle;
    }
    const UrlRef executable = bundle->executableUrl();
    if (!executable) {
        setError(error, path + ": Info.plist names no CFBundleExecutable");
        return kPlugInNotABundle;
    }
    // Both dictionaries are checked before dlopen, because opening a module already runs its
    // static constructors.
    if (!infoDictionaryOf(*bundle, "CFPlugInFactories") ||
        !infoDictionaryOf(*bundle, "CFPlugInTypes")) {
        setError(error, path + ": Info.plist has no CFPlugInFactories and CFPlugInTypes");
        return kPlugInNotABundle;
    }
    const std::string modulePath = executable->path();
    ::dlerror();
    void* handle = ::dlopen(modulePath.c_str(), openFlags());
    if (handle == nullptr) {
        const char* why = ::dlerror();
        setError(error, "cannot load " + modulePath + ": " + (why ? why : "unknown error"));
        return kPlugInLoadFailed;
    }
    ++gLoadedModules;
    // This must precede the next statement, which moves bundle away.
    Bundle::addSearchFolder(bundle->url()->path());
    out = std::make_shared<PlugIn>(std::move(bundle), modulePath, handle);
    return 0;
}

PlugIn::PlugIn(BundleRef bundle, std::string modulePath, void* handle)
    : mBundle(std::move(bundle)), mModulePath(std::move(modulePath)), mHandle(handle) {}

PlugIn::~PlugIn() {
    unload();
}

std::vector<Uuid> PlugIn::factories() const {
    std::vector<Uuid> all;
    if (DictionaryRef factories = infoDictionaryOf(*mBundle, "CFPlugInFactories")) {
        for (const auto& entry : factories->entries()) {
            if (auto key = as<String>(entry.first))
                if (auto uuid = Uuid::parse(key->utf8()))
                    all.push_back(*uuid);
        }
    }
    return all;
}

std::vector<Uuid> PlugIn::factoriesForType(const Uuid& type) const {
    std::vector<Uuid> found;
    DictionaryRef types = infoDictionaryOf(*mBundle, "CFPlugInTypes");
    if (!types)
        return found;
    for (const auto& entry : types->entries()) {
        auto key = as<String>(entry.first);
        if (!key)
            continue;
        auto parsed = Uuid::parse(key->utf8());
        auto list = as<Array>(entry.second);
        // Identifiers are compared as parsed bytes, so a key in lower case still matches type.
        if (!parsed || !(*parsed == type) || !list)
            continue;
        for (std::size_t i = 0; i < list->count(); ++i)
            if (auto text = list->template get<String>(i))
                if (auto factory = Uuid::parse(text->utf8()))
                    found.push_back(*factory);
    }
    return found;
}

void* PlugIn::createInstance(const Uuid& factory, const Uuid& type,
                             const PlugInAllocator* allocator, std::string* error) const {
    if (mHandle == nullptr) {
        setError(error, mModulePath + " is not loaded");
        return nullptr;
    }
    std::string functionName;
    if (DictionaryRef factories = infoDictionaryOf(*mBundle, "CFPlugInFactories")) {
        for (const auto& entry : factories->entries()) {
            auto key = as<String>(entry.first);
            auto name = as<String>(entry.second);
            // An unparsable key yields nullopt, which never equals a filled optional. If two keys
            // spell the same UUID in different case, the later entry wins.
            if (key && name && Uuid::parse(key->utf8()) == std::optional<Uuid>(factory))
                functionName = name->utf8();
        }
    }
    if (functionName.empty()) {
        setError(error, "the bundle has no factory " + factory.string());
        return nullptr;
    }
    auto function = reinterpret_cast<PlugInFactoryFunction>(symbol(functionName));
    if (function == nullptr) {
        setError(error, mModulePath + " exports no " + functionName);
        return nullptr;
    }
    // requested lives in this stack frame, so a factory that needs the type after returning must
    // copy it.
    const PlugInUUIDBytes requested = plugInUUIDBytes(type);
    void* object = function(allocator, &requested);
    if (object == nullptr)
        setError(error, functionName + " made no factory object for type " + type.string());
    return object;
}

void* PlugIn::symbol(const std::string& name) const {
    return mHandle != nullptr ? ::dlsym(mHandle, name.c_str()) : nullptr;
}

int PlugIn::unload() {
    if (mHandle == nullptr)
        return 0;
    // Closing the module can unmap the code that live instances still call through their tables,
    // so a single live instance keeps it open.
    for (const Uuid& factory : factories())
        if (instanceCountForFactory(factory) > 0)
            return kPlugInInstancesLive;
    ::dlclose(mHandle);
    // The null handle makes a second unload(), such as the destructor's, return 0, and stops
    // symbol() and createInstance() from using a closed module.
    mHandle = nullptr;
    --gLoadedModules;
    return 0;
}

namespace {
PlugInFactoryTable* tableOf(void* object) {
    // Valid only for objects whose table has the PlugInFactoryTable layout; a DialogExtensionTable
    // begins with retain, so its slots would not line up.
    return *static_cast<PlugInFactoryTable**>(object);
}
} // namespace

std::int32_t PlugIn::queryInterface(void* object, const Uuid& interfaceID, void** out) {
    // Cleared before the null checks, so the caller finds null in *out even when object is null.
    if (out != nullptr)
        *out = nullptr;
    if (object == nullptr || out == nullptr)
        return kPlugInNoInterface;
    return tableOf(object)->queryInterface(object, plugInUUIDBytes(interfaceID), out);
}

std::uint32_t PlugIn::addRef(void* object) {
    return object != nullptr ? tableOf(object)->addRef(object) : 0;
}

std::uint32_t PlugIn::release(void* object) {
    return object != nullptr ? tableOf(object)->release(object) : 0;
}

} // namespace platform
