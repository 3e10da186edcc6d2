/*
 * Holds one dynamically loaded library and the three functions looked up in it. A null handle
 * means nothing is loaded, and the function pointers are then null as well.
 */
#include "pde/WorkflowClientLibrary.h"

#include <dlfcn.h>

namespace {

// dlsym answers void*; the entry points are functions of known types.
template <class Proc> Proc lookUp(void* handle, const char* name) {
    return reinterpret_cast<Proc>(::dlsym(handle, name));
}

} // namespace

WorkflowClientLibrary::WorkflowClientLibrary(const std::string& path) {
    if (path.empty())
        return;
    mHandle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    // The pointers keep their null initial values here, so HasEntryPoints answers false.
    if (mHandle == nullptr)
        return;
    mOpenSession = lookUp<MVOpenSessionProc>(mHandle, "MVOpenSession");
    mCreateNewJobEx = lookUp<MVCreateNewJobExProc>(mHandle, "MVCreateNewJobEx");
    mCloseSession = lookUp<MVCloseSessionProc>(mHandle, "MVCloseSession");
}

WorkflowClientLibrary::~WorkflowClientLibrary() {
    Unload();
}

bool WorkflowClientLibrary::HasEntryPoints() const {
    return mOpenSession != nullptr && mCreateNewJobEx != nullptr && mCloseSession != nullptr;
}

int32_t WorkflowClientLibrary::Unload() {
    mOpenSession = nullptr;
    mCreateNewJobEx = nullptr;
    mCloseSession = nullptr;
    if (mHandle == nullptr)
        return 0;
    const int status = ::dlclose(mHandle);
    // Cleared whatever dlclose answered, so a second Unload, such as the destructor's after an
    // explicit one, returns 0 and does not close the handle twice.
    mHandle = nullptr;
    return status;
}
