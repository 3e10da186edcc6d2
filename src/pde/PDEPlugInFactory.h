#pragma once

// The plug-in's factory: what the exported PrinterInfoPluginFactory makes, a
// reference-counted factory object that hands out dialog-extension objects
// (PDEDialogExtension.h) when asked for their interface.

#include "platform/foundation/Uuid.h"
#include "platform/printing/PlugInInterface.h"

#include <cstdint>

// The factory object: the interface pointer points at the table inside the
// record; the factory identifier is the one the bundle names for the requested
// type; the count starts at 1.
struct PDEFactoryObject {
    platform::PlugInFactoryTable* interface;
    platform::PlugInFactoryTable table;
    platform::Uuid factoryID;
    uint32_t refCount;
    platform::PlugInAllocator allocator;
};

// The body of PrinterInfoPluginFactory: looks the plug-in's bundle up (caching
// it, MyGetBundle), finds the first factory its "CFPlugInTypes" names for
// requestedType, and answers a new factory object registered with the loader
// (platform::addInstanceForFactory), allocated through allocator (null: malloc).
// Null when the bundle, its types, the type or the factory identifier is missing,
// or the object cannot be allocated.
void* CreatePrinterInfoFactory(const platform::PlugInAllocator* allocator,
                               const platform::PlugInUUIDBytes* requestedType);

// The factory object's operations (its table).
//
// The base interface adds a reference and answers the object itself; the
// dialog-extension interface answers a new dialog-extension object (count 1), or
// null with platform::kPlugInOutOfMemory when it cannot be allocated (a host must
// never be told "found" with nothing to call); any other identifier answers null
// and platform::kPlugInNoInterface.
int32_t PDEFactoryQueryInterface(void* object, platform::PlugInUUIDBytes interfaceID, void** out);
// The new count; 0 for a null object.
uint32_t PDEFactoryAddRef(void* object);
// The new count; a null object or one whose count is 0 answers 0 and nothing
// changes. At 0 the instance is unregistered, the object freed and the cached
// bundle released (MyFreeBundle).
uint32_t PDEFactoryRelease(void* object);

// The allocator's calls, defaulting to malloc and free.
void* PDEAllocate(const platform::PlugInAllocator& allocator, std::size_t size);
void PDEDeallocate(const platform::PlugInAllocator& allocator, void* memory);
