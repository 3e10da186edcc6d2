/*
 * Turns a URL, a folder and name, or a path below HOME into one URL, reads and parses the file
 * there during construction, and writes a caller's array back to that URL on Save. The
 * constructors pass their URL to Address, which stores it and starts the read. Without a URL
 * nothing is read and the status stays 0. Save leaves mPropertyList as it was read.
 */
#include "storage/PropertyListFile.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/TextEncoding.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

PropertyListFile::PropertyListFile(const platform::UrlRef& fileURL) {
    Address(fileURL ? fileURL->absolute() : nullptr);
}

PropertyListFile::PropertyListFile(const platform::UrlRef& folderURL,
                                   const platform::String& fileName) {
    Address(folderURL ? folderURL->appendingPathComponent(fileName.utf8()) : nullptr);
}

PropertyListFile::PropertyListFile(const char* path) {
    const char* home = std::getenv("HOME");
    if (!home || !path) {
        return;
    }
    std::string bytes = std::string(home) + path;
    platform::StringRef text = platform::String::fromBytes(bytes, platform::applicationEncoding());
    Address(text ? platform::Url::fromPath(*text) : nullptr);
}

PropertyListFile::~PropertyListFile() = default;

void PropertyListFile::Address(platform::UrlRef url) {
    mURL = std::move(url);
    if (!mURL) {
        return;
    }
    CreatePropertyListFromFile(mURL);
    // Set even when the read failed: it says that there is a URL, while mLastStatus says how the
    // read went.
    mAddressed = true;
}

bool PropertyListFile::CreatePropertyListFromFile(const platform::UrlRef& url) {
    mPropertyList = nullptr;
    if (!url) {
        return false;
    }
    int error = 0;
    auto contents =
        platform::readFileContents(url->path(), &error, platform::kPropertyListFileLimit);
    mLastStatus = contents ? 0 : error;
    if (!contents) {
        return false;
    }
    // Bytes that were read but do not parse still give true and status 0, so callers must test the
    // list itself for null.
    mPropertyList = platform::parsePropertyList(*contents);
    return true;
}

bool PropertyListFile::Save(const platform::Array& array) {
    mLastStatus = 0;
    if (!mURL) {
        mLastStatus = ENOENT;
        return false;
    }
    auto xml = platform::propertyListXml(array);
    if (!xml) {
        mLastStatus = kNoXmlForm;
        return false;
    }
    const std::string path = mURL->path();
    std::error_code error;
    // Folders that already exist are no error here.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error) {
        mLastStatus = error.value();
        return false;
    }
    mLastStatus = platform::writeFileContents(path, *xml, platform::kPrivateFileMode);
    return mLastStatus == 0;
}
