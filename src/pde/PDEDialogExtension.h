#pragma once

// The dialog-extension object the factory hands out, with its table of the ten
// operations in the host's order (platform::DialogExtensionTable), and the shared
// interface-file reference gPluginNIB that retained objects hold.

#include "platform/printing/PlugInInterface.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/InterfaceFile.h"

#include <cstdint>

// Every operation's answer for a null context (initialise: also for a context that
// was not constructed ok).
inline constexpr int32_t kPDEInvalidContext = -9530;

// The version the interface reports: build 1.0, base 1.0.
inline constexpr uint32_t kPDEAPIBuildMajor = 1;
inline constexpr uint32_t kPDEAPIBuildMinor = 0;
inline constexpr uint32_t kPDEAPIBaseMajor = 1;
inline constexpr uint32_t kPDEAPIBaseMinor = 0;

// The object: its first member points at its own table, allocated with it; the
// count starts at 1. holdsNib tells whether the object is one of gPluginNIB's
// holders (it is from its first successful retain until its count reaches 0).
struct PDEDialogExtensionObject {
    const platform::DialogExtensionTable* table;
    platform::DialogExtensionTable ownTable;
    uint32_t refCount;
    bool holdsNib;
    platform::PlugInAllocator allocator;
};

// The process-wide reference to "PDEProject" that retained objects share. It is
// opened by the first retain while it is closed and disposed when the last of its
// holders reaches count 0, not when any object does: a live object that shares it
// keeps it open.
extern platform::InterfaceFileRef gPluginNIB;

// A new object (count 1), allocated through allocator; null when that fails.
void* CreateDialogExtensionObject(const platform::PlugInAllocator& allocator);

// Open: moves the window that owns pane up the screen, unless it is a sheet: to
// the tops top - 1, top - 5, top - 9, ... while they are greater than 60, the left
// edge kept, without bringing it to the front. A window whose top - 1 is 60 or
// less stays where it is.
void MoveDialogWindowUp(platform::Control* pane);
