/*
 * Locates the current printer's PPD and builds the option model from it. GetPPDFile goes from
 * session to printer to description URL to a file on disk. SetupPPD passes that path to the model
 * together with the accepted names from the printer list in the Contents folder, and gives up at
 * the first step that fails.
 */
#include "pde/PDEPPDSetup.h"

#include "pde/PDEPlugInBundle.h"

#include "PPDX/KZOPPD.h"
#include "storage/PrinterListFile.h"

#include "platform/foundation/HostStatus.h"
#include "platform/printing/Printer.h"

#include <sys/stat.h>

int32_t GetPPDFile(const platform::PrintSession* session, platform::UrlRef& url,
                   std::string& path) {
    url = nullptr;
    path.clear();
    if (session == nullptr)
        return platform::kBadParameter;
    platform::PrinterRef printer;
    if (const int32_t status = session->getCurrentPrinter(printer); status != 0)
        return status;
    platform::UrlRef found;
    if (const int32_t status = printer->copyDescriptionUrl(platform::kPPDDescriptionType, found);
        status != 0)
        return status;
    struct stat info;
    // A printer that reports success but gives no URL yields an empty path and ends as file not
    // found; so does a directory.
    const std::string filePath = found ? found->path() : std::string();
    if (filePath.empty() || ::stat(filePath.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return platform::kFileNotFound;
    url = std::move(found);
    path = filePath;
    return 0;
}

std::unique_ptr<KZOPPD> SetupPPD(const platform::PrintSession* session,
                                 const platform::String* bundleIdentifier,
                                 const platform::String* /*clientIdentifier*/) {
    platform::UrlRef url;
    std::string path;
    if (GetPPDFile(session, url, path) != 0)
        return nullptr;
    // A null identifier is not refused: CreatePDEContentsURL tries the cached bundle first and
    // needs the identifier only when nothing is cached.
    const platform::UrlRef contents =
        CreatePDEContentsURL(bundleIdentifier != nullptr ? bundleIdentifier->utf8() : "");
    if (!contents)
        return nullptr;
    const PrinterListFile printerList(contents);
    if (!printerList.IsValid())
        return nullptr;
    return std::make_unique<KZOPPD>(path, static_cast<_PARSE_OPTIONS_>(kPDEModelParseOptions),
                                    printerList.GetAcceptedNames().get());
}
