/*
 * Builds the reference-counted object whose table of callbacks lets the print dialog drive a pane.
 * The object keeps only its count, its allocator and its hold on the interface file shared by all
 * such objects. A pane's state lives in a ProjectPDE, which prologue creates and hands out as the
 * context. The later callbacks turn that context back into the session, and terminate deletes it.
 * Callbacks that do work for a session catch exceptions, so none of those crosses into the host.
 */
#include "pde/PDEDialogExtension.h"

#include "pde/PDEIdentity.h"
#include "pde/PDEPlugInBundle.h"
#include "pde/PDEPlugInFactory.h"
#include "pde/ProjectPDE.h"

#include "platform/foundation/HostStatus.h"
#include "platform/toolkit/ToolkitStatus.h"
#include "platform/toolkit/Window.h"

#include <new>

// Opened by the first retain that needs it and dropped when the last object holding it is
// destroyed.
platform::InterfaceFileRef gPluginNIB;

namespace {

// How many objects hold gPluginNIB.
uint32_t gPluginNIBHolders = 0;

// The lowest top a moved window is left at, exclusive.
constexpr int kWindowTopLimit = 60;
constexpr int kWindowStep = 4;

// The context is cast only after IsLive accepts it; otherwise the callbacks get null and answer
// kPDEInvalidContext.
ProjectPDE* sessionOf(platform::DialogExtensionContext context) {
    return ProjectPDE::IsLive(context) ? static_cast<ProjectPDE*>(context) : nullptr;
}

int32_t retain(void* object) {
    auto* extension = static_cast<PDEDialogExtensionObject*>(object);
    if (extension == nullptr)
        return platform::kBadParameter;
    try {
        ++extension->refCount;
        // An object holds the file once, however often it is retained: two objects retained three
        // times each make two holders, not six.
        if (extension->holdsNib)
            return 0;
        if (!gPluginNIB) {
            const platform::StringRef name = CreateNIBFileName();
            if (!name)
                return platform::kOutOfMemory;
            // The bundle the factory cached, or the same bundle found again when the
            // factory object is gone.
            platform::BundleRef bundle = MyGetBundle(GetBundleID());
            if (!bundle)
                return platform::kFileNotFound;
            // Opened into a local first, so a failure leaves gPluginNIB empty and a later retain
            // tries again.
            platform::InterfaceFileRef opened;
            const int status = platform::InterfaceFile::open(*bundle, name->utf8(), opened);
            if (status != 0)
                return status;
            gPluginNIB = std::move(opened);
        }
        ++gPluginNIBHolders;
        extension->holdsNib = true;
        return 0;
    } catch (...) {
        return platform::kOutOfMemory;
    }
}

// The caller's pointer is cleared even when other references keep the object alive. A new object
// counts 1, so after one retain it takes two releases to destroy it.
int32_t release(void** object) {
    if (object == nullptr || *object == nullptr)
        return 0;
    auto* extension = static_cast<PDEDialogExtensionObject*>(*object);
    *object = nullptr;
    // The count is unsigned; lowering it from zero would wrap around to a huge value.
    if (extension->refCount == 0)
        return 0;
    if (--extension->refCount > 0)
        return 0;
    // The holder count drops only for an object that raised it, because the left test
    // short-circuits the decrement.
    if (extension->holdsNib && --gPluginNIBHolders == 0)
        gPluginNIB.reset();
    // Copied out because the allocator is stored in the object that is about to be destroyed.
    const platform::PlugInAllocator allocator = extension->allocator;
    // The object was placed in memory from the allocator, so it is destroyed by hand and its
    // memory given back separately; a plain delete would not match.
    extension->~PDEDialogExtensionObject();
    PDEDeallocate(allocator, extension);
    return 0;
}

int32_t getAPIVersion(void* /*object*/, platform::PlugInAPIVersion* version) {
    if (version == nullptr)
        return platform::kBadParameter;
    *version = {kPDEAPIBuildMajor, kPDEAPIBuildMinor, kPDEAPIBaseMajor, kPDEAPIBaseMinor};
    return 0;
}

int32_t prologue(void* /*object*/, platform::DialogExtensionContext* context, uint32_t* creator,
                 platform::StringRef* optionKind, const platform::String** title, float* maxWidth,
                 float* maxHeight) {
    if (context == nullptr)
        return platform::kBadParameter;
    *context = nullptr;
    try {
        // The unique_ptr owns the session until release hands it to the caller as the last step,
        // so an early return or an exception destroys it and leaves the context null.
        auto session = std::make_unique<ProjectPDE>();
        if (!session->IsConstructedOK())
            return kPDEInvalidContext;
        ProjectPDE::PaneSize(maxWidth, maxHeight);
        if (title != nullptr)
            *title = session->GetTitle().get();
        if (optionKind != nullptr)
            *optionKind = platform::String::fromUtf8(GetBundleID());
        if (creator != nullptr)
            *creator = GetCreatorID();
        *context = session.release();
        return 0;
    } catch (...) {
        return platform::kOutOfMemory;
    }
}

int32_t initialize(platform::DialogExtensionContext context, uint32_t* flags, void* reference,
                   platform::Control* parentPane, platform::PrintSession* session) {
    ProjectPDE* pde = sessionOf(context);
    if (pde == nullptr || !pde->IsConstructedOK())
        return kPDEInvalidContext;
    try {
        return pde->Initialize(flags, reference, parentPane, session);
    } catch (...) {
        return ProjectPDE::kPDEFailed;
    }
}

int32_t sync(platform::DialogExtensionContext context, platform::PrintSession* session,
             uint8_t reinitialize) {
    ProjectPDE* pde = sessionOf(context);
    if (pde == nullptr)
        return kPDEInvalidContext;
    try {
        return pde->Sync(session, reinitialize != 0);
    } catch (...) {
        return platform::kOutOfMemory;
    }
}

int32_t getSummaryText(platform::DialogExtensionContext context, platform::MutableArrayRef* titles,
                       platform::MutableArrayRef* summaries) {
    ProjectPDE* pde = sessionOf(context);
    if (pde == nullptr)
        return kPDEInvalidContext;
    try {
        return pde->GetSummaryText(titles, summaries);
    } catch (...) {
        return platform::kOutOfMemory;
    }
}

int32_t open(platform::DialogExtensionContext context) {
    ProjectPDE* pde = sessionOf(context);
    if (pde == nullptr)
        return kPDEInvalidContext;
    try {
        // The window is moved before the pane opens. An exception from either step is swallowed,
        // and the host still gets 0.
        MoveDialogWindowUp(pde->GetParentPane());
        pde->Open();
    } catch (...) {
    }
    return 0;
}

int32_t close(platform::DialogExtensionContext context) {
    ProjectPDE* pde = sessionOf(context);
    if (pde == nullptr)
        return kPDEInvalidContext;
    try {
        pde->Close();
    } catch (...) {
    }
    return 0;
}

int32_t terminate(platform::DialogExtensionContext context, int32_t /*status*/) {
    ProjectPDE* pde = sessionOf(context);
    if (pde == nullptr)
        return kPDEInvalidContext;
    try {
        // This ends the ownership that prologue passed out, so the context must not be used
        // afterwards.
        delete pde;
    } catch (...) {
    }
    return 0;
}

} // namespace

void* CreateDialogExtensionObject(const platform::PlugInAllocator& allocator) {
    void* memory = PDEAllocate(allocator, sizeof(PDEDialogExtensionObject));
    if (memory == nullptr)
        return nullptr;
    // The creator's reference is counted from the start, but the interface file is not yet held;
    // the first retain sees to that.
    auto* object =
        new (memory) PDEDialogExtensionObject{nullptr,
                                              {retain, release, getAPIVersion, prologue, initialize,
                                               sync, getSummaryText, open, close, terminate},
                                              1,
                                              false,
                                              allocator};
    // The table pointer refers into the object itself, so the object must stay at this address; a
    // bytewise copy would still point at the old one.
    object->table = &object->ownTable;
    return object;
}

void MoveDialogWindowUp(platform::Control* pane) {
    if (pane == nullptr)
        return;
    const platform::WindowRef window = pane->owner();
    if (!window)
        return;
    platform::WindowRef sheetParent;
    // A window for which sheetParent answers 0 stays where it is.
    if (window->sheetParent(sheetParent) == 0)
        return;
    const platform::Rect bounds = window->contentBounds();
    // A top of 100 gives moves to 99, 95 and so on down to 63; the next value, 59, is past the
    // limit. A window whose top is 61 or less is not moved at all.
    for (int top = bounds.top - 1; top > kWindowTopLimit; top -= kWindowStep)
        window->moveTo(bounds.left, top);
}
