/*
 * Loads a plug-in that makes a printer dialog extension and calls it through its function table,
 * keeping a list of operations and their statuses. Load has to succeed first, as it sets the table
 * and the extension object; Prologue then yields the context that the later operations pass on,
 * until Terminate clears it. Release undoes all this in reverse order and also runs from the
 * destructor.
 */
#include "PlugInHost.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Uuid.h"

namespace {

// The status a scripted call answers when the module lacks it.
constexpr int32_t kNoScriptedCall = -1;

// Parsed once, at the first call. The constant must be a valid UUID, as the result is dereferenced
// untested.
const platform::Uuid& dialogExtensionType() {
    static const platform::Uuid type =
        *platform::Uuid::parse(platform::kPrinterDialogExtensionTypeID);
    return type;
}

} // namespace

PlugInHost::~PlugInHost() {
    Release();
}

// Hands the status back, so that a call can be made, recorded and returned in one expression.
int32_t PlugInHost::Record(const char* name, int32_t status) {
    mOperations.push_back({name, status});
    return status;
}

// After a false return, what was already loaded stays in the members until Release. Go by the
// result and not by error, which may hold an earlier candidate's reason even on success.
bool PlugInHost::Load(const std::optional<std::string>& bundlePath,
                      const std::string& pluginsFolder, std::string& error) {
    std::vector<std::string> candidates;
    // A bundle given by path is the only candidate; the folder is not searched as well.
    if (bundlePath)
        candidates.push_back(*bundlePath);
    else
        candidates = platform::PlugIn::findBundles(pluginsFolder);
    if (candidates.empty()) {
        error = "no plug-in bundle in " + pluginsFolder;
        return false;
    }
    std::vector<platform::Uuid> factories;
    for (const std::string& candidate : candidates) {
        platform::PlugInRef plugIn;
        // A bundle that does not load is passed over, not fatal. If none fits, error keeps the
        // reason of the last one tried.
        if (platform::PlugIn::load(candidate, plugIn, &error) != 0)
            continue;
        factories = plugIn->factoriesForType(dialogExtensionType());
        if (!factories.empty()) {
            mPlugIn = std::move(plugIn);
            mBundlePath = candidate;
            break;
        }
        error = candidate + " makes no printer dialog extension";
    }
    if (!mPlugIn)
        return false;

    // front() is valid here: mPlugIn was set only together with a non-empty factories list.
    mFactory = mPlugIn->createInstance(factories.front(), dialogExtensionType(), nullptr, &error);
    if (mFactory == nullptr)
        return false;
    const int32_t status = platform::PlugIn::queryInterface(
        mFactory, *platform::Uuid::parse(platform::kDialogExtensionInterfaceID), &mExtension);
    if (status != 0 || mExtension == nullptr) {
        error = "the factory offers no dialog-extension interface (status " +
                std::to_string(status) + ")";
        return false;
    }
    // The interface pointer leads to an object whose first member is the pointer to its function
    // table, hence the double indirection.
    mTable = *static_cast<const platform::DialogExtensionTable**>(mExtension);
    // Both symbols are optional: without them loading goes on, and SetValue and CopyValue answer
    // kNoScriptedCall.
    mSetValue = reinterpret_cast<SetValueCall>(mPlugIn->symbol("KZOPDEScriptSetValue"));
    mCopyValue = reinterpret_cast<CopyValueCall>(mPlugIn->symbol("KZOPDEScriptCopyValue"));
    if (const int32_t retained = Record("retain", mTable->retain(mExtension)); retained != 0) {
        error =
            "the dialog extension could not be retained (status " + std::to_string(retained) + ")";
        return false;
    }
    platform::PlugInAPIVersion version{};
    // Only the status is kept; a failure here does not stop the loading.
    Record("apiVersion", mTable->getAPIVersion(mExtension, &version));
    return true;
}

int32_t PlugInHost::Prologue() {
    const platform::String* title = nullptr;
    platform::StringRef optionKind;
    const int32_t status =
        mTable->prologue(mExtension, &mContext, &mCreator, &optionKind, &title, &mWidth, &mHeight);
    // The title and kind are copied into strings of this object, and only on success; otherwise
    // the old ones stay.
    if (status == 0) {
        mTitle = title != nullptr ? title->utf8() : std::string();
        mOptionKind = optionKind ? optionKind->utf8() : std::string();
    }
    return Record("prologue", status);
}

int32_t PlugInHost::Initialize(platform::Control* parentPane, platform::PrintSession* session) {
    uint32_t flags = 0;
    return Record("initialize", mTable->initialize(mContext, &flags, nullptr, parentPane, session));
}

int32_t PlugInHost::Open() {
    return Record("open", mTable->open(mContext));
}

int32_t PlugInHost::Close() {
    return Record("close", mTable->close(mContext));
}

int32_t PlugInHost::Sync(platform::PrintSession* session, bool reinitialize) {
    return Record(reinitialize ? "sync (reinitialize)" : "sync",
                  mTable->sync(mContext, session, reinitialize ? 1 : 0));
}

int32_t PlugInHost::SummaryText() {
    platform::MutableArrayRef titles, summaries;
    const int32_t status = mTable->getSummaryText(mContext, &titles, &summaries);
    // Only the number of titles is kept, 0 when no array came back; the texts go with the arrays
    // at the return.
    mSummaryLines = titles ? titles->count() : 0;
    return Record("summaryText", status);
}

int32_t PlugInHost::Terminate() {
    const int32_t status = Record("terminate", mTable->terminate(mContext, 0));
    // Cleared whatever the status, so that Release does not terminate the same context again.
    mContext = nullptr;
    return status;
}

int32_t PlugInHost::SetValue(const std::string& keyword, const std::string& value) {
    if (mSetValue == nullptr)
        return kNoScriptedCall;
    return mSetValue(mContext, keyword.c_str(), value.c_str());
}

int32_t PlugInHost::CopyValue(const std::string& keyword, std::string& value) {
    if (mCopyValue == nullptr)
        return kNoScriptedCall;
    std::size_t length = 0;
    // The first call, with no buffer, asks for the length alone; the second fetches the text. For
    // "abc" the length is 3, the buffer has 4 bytes for the closing NUL, and resize cuts it back
    // to 3. When the first call fails, value is left alone.
    int32_t status = mCopyValue(mContext, keyword.c_str(), nullptr, 0, &length);
    if (status != 0)
        return status;
    std::string buffer(length + 1, '\0');
    status = mCopyValue(mContext, keyword.c_str(), buffer.data(), buffer.size(), &length);
    buffer.resize(length);
    value = buffer;
    return status;
}

// The order matters: the context, extension and factory all run code of the module, so it is
// unloaded last. Each member is cleared once dealt with, so a second call finds nothing to do and
// returns 0.
int PlugInHost::Release() {
    if (mContext != nullptr)
        Terminate();
    if (mExtension != nullptr) {
        // Made with count 1 and retained once.
        for (int holder = 0; holder < 2; ++holder) {
            // The call gets the address of a fresh copy each time, so mExtension still names the
            // object for the second round.
            void* held = mExtension;
            mTable->release(&held);
        }
        mExtension = nullptr;
        // One entry stands for both calls, with a fixed status of 0.
        Record("release", 0);
    }
    if (mFactory != nullptr) {
        platform::PlugIn::release(mFactory);
        mFactory = nullptr;
    }
    int status = 0;
    if (mPlugIn) {
        status = mPlugIn->unload();
        mPlugIn.reset();
    }
    return status;
}
