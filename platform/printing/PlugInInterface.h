#pragma once

// The binary interface between the print dialog and a dialog-extension plug-in:
// the exported factory, the factory object's function table and the
// dialog-extension object's table of ten operations, in the order the host calls
// them through. Both sides include this header; the plug-in module and the host
// link the same libpde_platform.so, so platform types may pass by pointer.
//
// An object is a record whose first member points at its function table; the
// host calls (*object)->operation(object, ...). Statuses are 32-bit: 0 success,
// the host's negative codes, kPlugInNoInterface for an interface the object does
// not offer and kPlugInOutOfMemory when an object cannot be made. No exception
// crosses this interface.

#include "platform/foundation/Array.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Uuid.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class Control;
class PrintSession;

// A 16-byte identifier passed by value (the bytes of a Uuid, in its text order).
struct PlugInUUIDBytes {
    std::array<std::uint8_t, 16> bytes;
};

// The 16 bytes of a Uuid for the plug-in interface, and back.
inline PlugInUUIDBytes plugInUUIDBytes(const Uuid& uuid) {
    return PlugInUUIDBytes{uuid.bytes()};
}
inline Uuid uuidOfPlugInBytes(const PlugInUUIDBytes& bytes) {
    return Uuid(bytes.bytes);
}

// The answer of a query for an interface the object does not offer.
inline constexpr std::int32_t kPlugInNoInterface = static_cast<std::int32_t>(0x80000004u);
// The answer of a query whose object could not be allocated.
inline constexpr std::int32_t kPlugInOutOfMemory = static_cast<std::int32_t>(0x8007000Eu);

// The interface every object answers: its base.
inline constexpr const char* kPlugInBaseInterfaceID = "00000000-0000-0000-C000-000000000046";
// The print dialog's dialog-extension interface (the ten operations below).
inline constexpr const char* kDialogExtensionInterfaceID = "A996FD7E-B738-11D3-8519-0050E4603277";
// The plug-in type of a printer's dialog extension: a bundle lists its factories
// for this type under "CFPlugInTypes".
inline constexpr const char* kPrinterDialogExtensionTypeID = "7120B6F0-1ED2-4097-9B36-517329F3717D";

// How a factory allocates the objects it makes. Null functions (or a null
// allocator) mean the C library's malloc and free. A host may pass its own, and
// tests pass one that fails.
struct PlugInAllocator {
    void* (*allocate)(std::size_t size, void* info) = nullptr;
    void (*deallocate)(void* memory, void* info) = nullptr;
    void* info = nullptr;
};

// The exported factory: `extern "C" void* NAME(const PlugInAllocator*, const
// PlugInUUIDBytes* requestedType)`, named in the bundle's "CFPlugInFactories".
// Answers a factory object (count 1) or null.
using PlugInFactoryFunction = void* (*)(const PlugInAllocator* allocator,
                                        const PlugInUUIDBytes* requestedType);

// The factory object's table: a reserved null entry, then query-interface,
// add-reference and release.
struct PlugInFactoryTable {
    void* reserved;
    std::int32_t (*queryInterface)(void* object, PlugInUUIDBytes interfaceID, void** out);
    std::uint32_t (*addRef)(void* object);
    std::uint32_t (*release)(void* object);
};

// The version record of the dialog-extension interface.
struct PlugInAPIVersion {
    std::uint32_t buildVersionMajor;
    std::uint32_t buildVersionMinor;
    std::uint32_t baseVersionMajor;
    std::uint32_t baseVersionMinor;
};

// The context a dialog extension hands out at prologue and gets back in every
// later operation; opaque to the host.
using DialogExtensionContext = void*;

// The dialog-extension object's table of the ten operations, in the host's order.
struct DialogExtensionTable {
    // 1. One more holder of the object.
    std::int32_t (*retain)(void* object);
    // 2. One less; the caller's pointer is cleared.
    std::int32_t (*release)(void** object);
    // 3. The interface's version.
    std::int32_t (*getAPIVersion)(void* object, PlugInAPIVersion* version);
    // 4. Makes the context of one dialog. optionKind is a new string the host
    // keeps; title stays the extension's (valid until terminate).
    std::int32_t (*prologue)(void* object, DialogExtensionContext* context, std::uint32_t* creator,
                             StringRef* optionKind, const String** title, float* maxWidth,
                             float* maxHeight);
    // 5. Builds the extension's part of the dialog in parentPane (a user pane of
    // the host's dialog window).
    std::int32_t (*initialize)(DialogExtensionContext context, std::uint32_t* flags,
                               void* reference, Control* parentPane, PrintSession* session);
    // 6. Commits the user's choices into the session's tickets (reinitialize 0), or
    // rebuilds everything from them (reinitialize non-zero).
    std::int32_t (*sync)(DialogExtensionContext context, PrintSession* session,
                         std::uint8_t reinitialize);
    // 7. Lines for the dialog's summary; the arrays are the host's when set.
    std::int32_t (*getSummaryText)(DialogExtensionContext context, MutableArrayRef* titles,
                                   MutableArrayRef* summaries);
    // 8. The pane is about to be shown; 9. it was hidden.
    std::int32_t (*open)(DialogExtensionContext context);
    std::int32_t (*close)(DialogExtensionContext context);
    // 10. Ends the dialog's context.
    std::int32_t (*terminate)(DialogExtensionContext context, std::int32_t status);
};

} // namespace platform
