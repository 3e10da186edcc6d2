#pragma once

// A file holding a property list in the XML form: read whole when the object is
// made, written whole by Save.

#include "platform/foundation/Array.h"
#include "platform/foundation/HostStatus.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Value.h"

#include <cstdint>

class PropertyListFile {
public:
    // Status of a save whose list has no XML form.
    static constexpr int32_t kNoXmlForm = platform::kOutOfMemory;

    // The file at the absolute form of fileURL.
    explicit PropertyListFile(const platform::UrlRef& fileURL);

    // The file named fileName in the folder folderURL; read only when the two
    // make a URL (a name holding "/" does not).
    PropertyListFile(const platform::UrlRef& folderURL, const platform::String& fileName);

    // The file at the home folder (HOME) followed by path, both 8-bit text in the
    // application encoding. Without HOME there is no file.
    explicit PropertyListFile(const char* path);

    virtual ~PropertyListFile();

    PropertyListFile(const PropertyListFile&) = delete;
    PropertyListFile& operator=(const PropertyListFile&) = delete;

    // Reads the file at url into the property list. True when its bytes could be
    // read (the list is then its parse, null when that fails); false with the
    // read's errno as last status otherwise.
    bool CreatePropertyListFromFile(const platform::UrlRef& url);

    // Replaces the file with the XML form of array, written to a new file that is
    // renamed over the old one, so a failed write leaves the old file whole. The
    // folders the path needs are made first. A new file is readable by its owner
    // only (these are the user's preferences); an existing one keeps its mode. Last
    // status: 0, kNoXmlForm, or the errno of the failed step.
    bool Save(const platform::Array& array);

    const platform::UrlRef& GetURL() const { return mURL; }
    const platform::ValueRef& GetPropertyList() const { return mPropertyList; }
    bool IsAddressed() const { return mAddressed; }
    int32_t GetLastStatus() const { return mLastStatus; }

protected:
    // Sets the URL and reads the file when there is one.
    void Address(platform::UrlRef url);

    platform::UrlRef mURL;
    platform::ValueRef mPropertyList;
    bool mAddressed = false;
    int32_t mLastStatus = 0;
};
