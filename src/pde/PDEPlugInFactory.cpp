/*
 * Builds the reference-counted factory object and serves the calls in its function table. Creation
 * finds the factory identifier in the bundle's information, places the object in memory from the
 * chosen allocator and registers it with the loader. The host then queries interfaces and counts
 * references through the table. The last release undoes this: it unregisters, destroys and frees
 * the object, then drops the cached bundle.
 */
#include "pde/PDEPlugInFactory.h"

#include "pde/PDEDialogExtension.h"
#include "pde/PDEIdentity.h"
#include "pde/PDEPlugInBundle.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/printing/PlugInRegistry.h"

#include <cstdlib>
#include <new>
#include <optional>

namespace {

constexpr const char* kPlugInTypesKey = "CFPlugInTypes";

std::optional<platform::Uuid> factoryForType(const platform::PlugInUUIDBytes& requestedType) {
    const platform::BundleRef bundle = MyGetBundle(GetBundleID());
    if (!bundle)
        return std::nullopt;
    const auto types = platform::as<platform::Dictionary>(bundle->infoValue(kPlugInTypesKey));
    if (!types)
        return std::nullopt;
    const std::string typeText = platform::uuidOfPlugInBytes(requestedType).string();
    const auto factories = types->get<platform::Array>(typeText);
    if (!factories || factories->count() == 0)
        return std::nullopt;
    // Only the first entry is considered: if it is not a string, or does not parse as an
    // identifier, later entries are not tried.
    const auto first = factories->get<platform::String>(0);
    if (!first)
        return std::nullopt;
    return platform::Uuid::parse(first->utf8());
}

bool sameInterface(const platform::PlugInUUIDBytes& bytes, const char* text) {
    // Text that does not parse as an identifier matches nothing.
    const std::optional<platform::Uuid> uuid = platform::Uuid::parse(text);
    return uuid && uuid->bytes() == bytes.bytes;
}

} // namespace

void* PDEAllocate(const platform::PlugInAllocator& allocator, std::size_t size) {
    return allocator.allocate != nullptr ? allocator.allocate(size, allocator.info)
                                         : std::malloc(size);
}

void PDEDeallocate(const platform::PlugInAllocator& allocator, void* memory) {
    if (allocator.deallocate != nullptr)
        allocator.deallocate(memory, allocator.info);
    else
        std::free(memory);
}

void* CreatePrinterInfoFactory(const platform::PlugInAllocator* allocator,
                               const platform::PlugInUUIDBytes* requestedType) {
    if (requestedType == nullptr)
        return nullptr;
    // The exported entry point has C linkage, so an exception must not travel out to the host; it
    // becomes a null answer.
    try {
        const std::optional<platform::Uuid> factoryID = factoryForType(*requestedType);
        if (!factoryID)
            return nullptr;
        const platform::PlugInAllocator chosen =
            allocator != nullptr ? *allocator : platform::PlugInAllocator{};
        void* memory = PDEAllocate(chosen, sizeof(PDEFactoryObject));
        if (memory == nullptr)
            return nullptr;
        auto* object = new (memory) PDEFactoryObject{
            nullptr,
            {nullptr, PDEFactoryQueryInterface, PDEFactoryAddRef, PDEFactoryRelease},
            *factoryID,
            1,
            chosen};
        // The host reaches the functions through the object's first member, so this must be set
        // before the object is handed out.
        object->interface = &object->table;
        platform::addInstanceForFactory(object->factoryID);
        return object;
    } catch (...) {
        return nullptr;
    }
}

int32_t PDEFactoryQueryInterface(void* object, platform::PlugInUUIDBytes interfaceID, void** out) {
    // The order matters: out is checked before it is written, and cleared before the object is
    // checked, so a failed call leaves null in it.
    if (out == nullptr)
        return platform::kPlugInNoInterface;
    *out = nullptr;
    auto* factory = static_cast<PDEFactoryObject*>(object);
    if (factory == nullptr)
        return platform::kPlugInNoInterface;
    if (sameInterface(interfaceID, platform::kPlugInBaseInterfaceID)) {
        // The caller receives a reference of its own and has to release it separately.
        PDEFactoryAddRef(factory);
        *out = factory;
        return 0;
    }
    // The new object gets the factory's allocator but has its own count, so this branch leaves the
    // factory's count alone.
    if (sameInterface(interfaceID, platform::kDialogExtensionInterfaceID)) {
        *out = CreateDialogExtensionObject(factory->allocator);
        return *out != nullptr ? 0 : platform::kPlugInOutOfMemory;
    }
    return platform::kPlugInNoInterface;
}

uint32_t PDEFactoryAddRef(void* object) {
    auto* factory = static_cast<PDEFactoryObject*>(object);
    if (factory == nullptr)
        return 0;
    return ++factory->refCount;
}

uint32_t PDEFactoryRelease(void* object) {
    auto* factory = static_cast<PDEFactoryObject*>(object);
    // The count is unsigned: without the test for 0, one release too many would wrap it to
    // 4294967295.
    if (factory == nullptr || factory->refCount == 0)
        return 0;
    const uint32_t count = --factory->refCount;
    if (count == 0) {
        platform::removeInstanceForFactory(factory->factoryID);
        // The allocator is stored inside the object, so it is copied out before the destructor
        // runs; it is still needed to free the memory.
        const platform::PlugInAllocator allocator = factory->allocator;
        factory->~PDEFactoryObject();
        PDEDeallocate(allocator, factory);
        // The cache belongs to the process, not to this object. If another factory object is still
        // alive, the next MyGetBundle looks the bundle up again.
        MyFreeBundle();
    }
    return count;
}
