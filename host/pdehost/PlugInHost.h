#pragma once

// The host's side of one dialog extension: the bundle loaded with its module, the
// factory object kept until the end (a host may drop it early; this one keeps it),
// the dialog-extension object retained, and the ten operations called in the
// host's order, each call's status kept for the report.

#include "platform/foundation/String.h"
#include "platform/printing/PlugIn.h"
#include "platform/printing/PlugInInterface.h"
#include "platform/printing/PrintSession.h"
#include "platform/toolkit/Control.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class PlugInHost {
public:
    struct Operation {
        std::string name;
        int32_t status;
    };

    PlugInHost() = default;
    ~PlugInHost();
    PlugInHost(const PlugInHost&) = delete;
    PlugInHost& operator=(const PlugInHost&) = delete;

    // Loads the bundle at bundlePath, or else the first bundle in pluginsFolder
    // whose Info.plist lists a factory for the dialog-extension type, makes the
    // factory object and asks it for the dialog-extension interface, which it
    // retains. False, with a one-line reason in error.
    bool Load(const std::optional<std::string>& bundlePath, const std::string& pluginsFolder,
              std::string& error);

    // The operations, in the host's order; each is recorded.
    int32_t Prologue();
    int32_t Initialize(platform::Control* parentPane, platform::PrintSession* session);
    int32_t Open();
    int32_t Close();
    int32_t Sync(platform::PrintSession* session, bool reinitialize);
    int32_t SummaryText();
    int32_t Terminate();

    // The module's calls for scripted hosts (not recorded): a control's value.
    int32_t SetValue(const std::string& keyword, const std::string& value);
    int32_t CopyValue(const std::string& keyword, std::string& value);

    // Terminates a context still open, releases the dialog-extension object and
    // the factory object, and unloads the module: the status of the unload.
    int Release();

    const std::vector<Operation>& Operations() const { return mOperations; }
    bool HasContext() const { return mContext != nullptr; }
    const std::string& Title() const { return mTitle; }
    const std::string& OptionKind() const { return mOptionKind; }
    uint32_t Creator() const { return mCreator; }
    float PaneWidth() const { return mWidth; }
    float PaneHeight() const { return mHeight; }
    std::size_t SummaryLines() const { return mSummaryLines; }
    const std::string& BundlePath() const { return mBundlePath; }

private:
    int32_t Record(const char* name, int32_t status);

    platform::PlugInRef mPlugIn;
    std::string mBundlePath;
    void* mFactory = nullptr;
    void* mExtension = nullptr;
    const platform::DialogExtensionTable* mTable = nullptr;
    platform::DialogExtensionContext mContext = nullptr;

    using SetValueCall = int32_t (*)(void*, const char*, const char*);
    using CopyValueCall = int32_t (*)(void*, const char*, char*, std::size_t, std::size_t*);
    SetValueCall mSetValue = nullptr;
    CopyValueCall mCopyValue = nullptr;

    std::vector<Operation> mOperations;
    std::string mTitle;
    std::string mOptionKind;
    uint32_t mCreator = 0;
    float mWidth = 0;
    float mHeight = 0;
    std::size_t mSummaryLines = 0;
};
