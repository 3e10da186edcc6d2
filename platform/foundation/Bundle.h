#pragma once

// Directory bundles: a folder holding Contents/Info.plist (a dictionary),
// Contents/Resources/ and the executable in Contents/MacOS/. Bundles are found by
// path or by the identifier in their Info.plist among registered folders, and
// answer localized strings from the strings tables in their resources.
//
// A strings table named T is the XML property-list dictionary (string keys to
// string values) in Resources/<language>.lproj/T.strings for the user's language
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; "ja_JP.UTF-8" tries "ja_JP" then "ja"),
// else in Resources/T.strings.

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Url.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace platform {

class Bundle;
using BundleRef = std::shared_ptr<const Bundle>;

class Bundle {
public:
    // The strings table used when none is named.
    static constexpr std::string_view kDefaultTable = "Localizable";

    // The bundle at path, or null when the folder holds no readable Contents/Info.plist
    // dictionary (the reason goes to *error when given). Opening the same folder
    // again answers the same object.
    static BundleRef open(const std::string& path, std::string* error = nullptr);

    // Adds a folder to search by identifier: a bundle itself, or a folder whose
    // subfolders are bundles. Folders are searched in the order added.
    static void addSearchFolder(const std::string& path);

    // Forgets the registered folders (opened bundles stay valid for their holders).
    static void clearSearchFolders();

    // The first bundle among the registered folders whose CFBundleIdentifier is
    // identifier (compared exactly), or null.
    static BundleRef withIdentifier(std::string_view identifier);

    // CFBundleIdentifier of the Info.plist; empty when it has none.
    std::string identifier() const;

    // The bundle folder, its Contents and Contents/Resources folders.
    UrlRef url() const { return mUrl; }
    UrlRef contentsUrl() const;
    UrlRef resourcesUrl() const;

    // Contents/MacOS/ followed by the Info.plist's CFBundleExecutable (with ".so"
    // added when only that file exists); null when the Info.plist names none.
    UrlRef executableUrl() const;

    // The Info.plist dictionary, and one value of it (null when absent).
    DictionaryRef infoDictionary() const { return mInfo; }
    ValueRef infoValue(std::string_view key) const { return mInfo->get(key); }

    // The string for key in the strings table, or null when the table or the key
    // is missing (or the value is not a string).
    StringRef localizedString(const String& key, std::string_view table = kDefaultTable) const;
    StringRef localizedString(std::string_view utf8Key,
                              std::string_view table = kDefaultTable) const;

    // The same, answering the key itself when the table has no string for it.
    StringRef localizedStringOrKey(const String& key, std::string_view table = kDefaultTable) const;
    StringRef localizedStringOrKey(std::string_view utf8Key,
                                   std::string_view table = kDefaultTable) const;

    // The strings table as a dictionary (read once and kept), or null when the
    // bundle has no readable table of that name.
    DictionaryRef stringsTable(std::string_view table) const;

    Bundle(UrlRef url, DictionaryRef info);

private:
    UrlRef mUrl;
    DictionaryRef mInfo;
    mutable std::mutex mTablesLock;
    mutable std::map<std::string, DictionaryRef, std::less<>> mTables;
};

} // namespace platform
