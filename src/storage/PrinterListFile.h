#pragma once

// The printer list shipped in the plug-in bundle: a dictionary whose "PCFILENAME"
// array names the PPD files the extension accepts.

#include "storage/PropertyListFile.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Url.h"

class PrinterListFile : public PropertyListFile {
public:
    static constexpr const char* kFileName = "PrinterList.plist";
    static constexpr const char* kAcceptedNamesKey = "PCFILENAME";

    // Reads kFileName in folderURL. Valid when the file was read and its root
    // dictionary holds an array under kAcceptedNamesKey.
    explicit PrinterListFile(const platform::UrlRef& folderURL);

    bool IsValid() const { return mValid; }

    // The accepted PPD file names; null when not valid.
    const platform::ArrayRef& GetAcceptedNames() const { return mAcceptedNames; }

private:
    platform::ArrayRef mAcceptedNames;
    bool mValid = false;
};
