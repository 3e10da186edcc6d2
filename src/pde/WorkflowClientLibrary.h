#pragma once

// The loader of the workflow client library, an outside component the job data
// loads for each upload.

#include "pde/WorkflowClient.h"

#include <cstdint>
#include <string>

// One load of the workflow client library: the constructor loads it (immediate
// binding, global symbols) and looks up the three entry points by name; Unload
// or the destructor unloads it.
class WorkflowClientLibrary {
public:
    // Loads the library at path. An empty path loads nothing (it would name the
    // program itself).
    explicit WorkflowClientLibrary(const std::string& path);
    ~WorkflowClientLibrary();

    WorkflowClientLibrary(const WorkflowClientLibrary&) = delete;
    WorkflowClientLibrary& operator=(const WorkflowClientLibrary&) = delete;

    // True while the library is loaded.
    bool IsLoaded() const { return mHandle != nullptr; }

    // True when the library is loaded and exports all three entry points.
    bool HasEntryPoints() const;

    // The entry points; null when not loaded or not exported.
    MVOpenSessionProc OpenSession() const { return mOpenSession; }
    MVCreateNewJobExProc CreateNewJobEx() const { return mCreateNewJobEx; }
    MVCloseSessionProc CloseSession() const { return mCloseSession; }

    // Unloads the library and forgets the entry points. Answers the unload
    // status: 0 when it succeeded or nothing was loaded.
    int32_t Unload();

private:
    void* mHandle = nullptr;
    MVOpenSessionProc mOpenSession = nullptr;
    MVCreateNewJobExProc mCreateNewJobEx = nullptr;
    MVCloseSessionProc mCloseSession = nullptr;
};
