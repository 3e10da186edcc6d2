#include "pde/PDEData.h"

#include "pde/KZOJobTicket.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEBundle.h"
#include "pde/PDEIdentity.h"
#include "pde/PDESession.h"

#include "PPDX/KZOPPD.h"
#include "storage/FileLocation.h"
#include "storage/KZOCalvexPrinterPList.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const wchar_t* kPCDefaultKey = L"*KZPCMID";
constexpr const wchar_t* kPCDefaultValue = L"-1";

// The colour-profile keywords; a keyword containing one of them is a profile
// control or its two-way twin.
constexpr const char* kColorProfileKeywords[] = {"*KZOutProfile", "*KZSimulation",
                                                 "*KZRGBOverride"};

} // namespace

bool isSpecialTintoraControl(const char* keyword) {
    if (keyword == nullptr)
        return false;
    for (const char* profile : kColorProfileKeywords) {
        if (std::strstr(keyword, profile) != nullptr)
            return true;
    }
    return false;
}

PDEData::PDEData(platform::PrintSession* session, KZOPPD* model, ProjectPDE* owner)
    : mSession(session), mModel(model), mOwner(owner),
      mWatermarks(std::make_unique<KZOWatermarkList>()) {
    ResetPCPairs();

    mPrinterName = GetCurrentPrinterName(session);
    if (!mPrinterName)
        return;

    ResetCalvexPrinterList();
    GetCalvexPrinterAddress(mPrinterName);

    if (FileLocation location; model != nullptr && model->GetFileSpec(location)) {
        std::string path = location.Path();
        // A path that does not fit is not kept cut: a cut path names another file.
        if (path.size() <= kPPDPathLimit)
            mPPDPath = std::move(path);
    }

    // The orientation switch starts off in every dialog, whatever was saved.
    if (model != nullptr && model->GetControls() != nullptr) {
        if (PPDXControl* orientation = model->GetControls()->Find("*KZOrientation")) {
            const platform::StringRef off = platform::String::fromUtf8("False");
            orientation->SetCurrentControlWithCFString(off.get());
        }
    }
    mValid = true;
}

PDEData::~PDEData() = default;

bool PDEData::AddMMPair(std::wstring_view key, std::wstring_view value) {
    if (GetMMCount() >= kMaxMMPairs)
        return false;
    mMMPairs.push_back({std::wstring(key), std::wstring(value)});
    return true;
}

bool PDEData::SetPCPair(int32_t index, std::wstring_view key, std::wstring_view value) {
    if (index < 0 || index >= kPCPairCount)
        return false;
    mPCPairs[index].key = std::wstring(key.substr(0, kPCKeyLimit));
    mPCPairs[index].value = std::wstring(value.substr(0, kPCValueLimit));
    return true;
}

void PDEData::ResetPCPairs() {
    for (PCPair& pair : mPCPairs) {
        pair.key = kPCDefaultKey;
        pair.value = kPCDefaultValue;
    }
}

std::string PDEData::GetServerLanguage() {
    const platform::StringRef language = PDEBundle::CopyLocalizedCFString("ServerLanguage");
    return language ? language->utf8() : std::string();
}

bool CreateMailboxFile(const std::string& path) {
    if (path.empty())
        return false;
    // O_EXCL never follows a link and never takes over a file someone else made.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // The mode passed to open is narrowed by the umask; the file is meant to be 0644.
    ::fchmod(fd, 0644);
    ::close(fd);
    return true;
}
