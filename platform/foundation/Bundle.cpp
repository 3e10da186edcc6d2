/*
 * Opens bundle folders, finds them by identifier and looks up their localized strings. A
 * process-wide registry, guarded by its own lock, holds the search folders and every bundle opened
 * so far; withIdentifier goes through open, so its candidates end up there too. Each bundle also
 * caches its strings tables under a separate lock. String lookups all pass through stringsTable,
 * which picks the file by the user's language on first use.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/PropertyList.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

struct Registry {
    std::mutex lock;
    std::vector<std::string> folders;
    // Holds strong references, so an opened bundle lives until the process ends, even after
    // clearSearchFolders.
    std::map<std::string, BundleRef> opened; // by absolute folder path
};

Registry& registry() {
    static Registry instance;
    return instance;
}

bool isFile(const std::string& path) {
    // Passing an error code makes a missing or unreachable path answer false instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The user's language folders to try, best first: "ja_JP.lproj", "ja.lproj".
std::vector<std::string> languageFolders() {
    std::vector<std::string> names;
    auto add = [&](std::string_view locale) {
        // Cuts the encoding and modifier: "ja_JP.UTF-8" becomes "ja_JP". The C and POSIX locales
        // name no language and add nothing.
        locale = locale.substr(0, locale.find_first_of(".@"));
        if (locale.empty() || locale == "C" || locale == "POSIX") {
            return;
        }
        // For "ja" both candidates are the same, and the search below drops the repeat. It also
        // keeps the earlier, better place of a language named by several variables.
        for (std::string_view name : {locale, locale.substr(0, locale.find('_'))}) {
            std::string folder = std::string(name) + ".lproj";
            if (std::find(names.begin(), names.end(), folder) == names.end()) {
                names.push_back(folder);
            }
        }
    };
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            rest = colon == rest.npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    // Only the first non-empty variable counts, even if it adds nothing: with LC_ALL=C, a LANG of
    // ja_JP is not looked at. Its folders come after those from LANGUAGE.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value && *value) {
            add(value);
            break;
        }
    }
    return names;
}

} // namespace

Bundle::Bundle(UrlRef url, DictionaryRef info) : mUrl(std::move(url)), mInfo(std::move(info)) {}

BundleRef Bundle::open(const std::string& path, std::string* error) {
    auto url = Url::fromPath(path, true);
    if (!url) {
        if (error) {
            *error = "empty bundle path";
        }
        return nullptr;
    }
    // The absolute path is the registry key, so a relative and an absolute spelling of one folder
    // can share a bundle.
    url = url->absolute();
    Registry& reg = registry();
    {
        // The lock is released before the Info.plist is read, so slow file access does not hold up
        // other users of the registry.
        std::lock_guard guard(reg.lock);
        if (auto found = reg.opened.find(url->path()); found != reg.opened.end()) {
            return found->second;
        }
    }
    std::string infoPath = url->path() + "/Contents/Info.plist";
    int readError = 0;
    auto info = as<Dictionary>(readPropertyListFile(infoPath, &readError));
    if (!info) {
        if (error) {
            *error = infoPath + ": " +
                     (readError == EINVAL ? "not a property-list dictionary"
                                          : fileErrorText(readError ? readError : EINVAL));
        }
        return nullptr;
    }
    auto bundle = std::make_shared<const Bundle>(url, info);
    std::lock_guard guard(reg.lock);
    // Another thread may have opened the same folder meanwhile. emplace then keeps the earlier
    // bundle, and both callers get that one. Failed opens are not stored, so a later call tries
    // again.
    return reg.opened.emplace(url->path(), bundle).first->second;
}

void Bundle::addSearchFolder(const std::string& path) {
    Registry& reg = registry();
    std::lock_guard guard(reg.lock);
    reg.folders.push_back(path);
}

void Bundle::clearSearchFolders() {
    Registry& reg = registry();
    std::lock_guard guard(reg.lock);
    reg.folders.clear();
}

BundleRef Bundle::withIdentifier(std::string_view identifier) {
    std::vector<std::string> folders;
    {
        Registry& reg = registry();
        std::lock_guard guard(reg.lock);
        // Works on a copy because open takes the same lock, which is not recursive; holding it
        // through the search would deadlock.
        folders = reg.folders;
    }
    for (const auto& folder : folders) {
        std::vector<std::string> candidates{folder};
        std::error_code error;
        if (!isFile(folder + "/Contents/Info.plist")) {
            candidates.clear();
            // With the error code given, a folder that cannot be opened yields no candidates, and
            // the search moves on to the next one.
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                candidates.push_back(entry.path().string());
            }
            // Directory order is unspecified; sorting makes the same bundle win each time when two
            // share an identifier.
            std::sort(candidates.begin(), candidates.end());
        }
        for (const auto& candidate : candidates) {
            if (!isFile(candidate + "/Contents/Info.plist")) {
                continue;
            }
            auto bundle = open(candidate);
            if (bundle && bundle->identifier() == identifier) {
                return bundle;
            }
        }
    }
    return nullptr;
}

std::string Bundle::identifier() const {
    auto value = mInfo->get<String>("CFBundleIdentifier");
    return value ? value->utf8() : std::string();
}

UrlRef Bundle::contentsUrl() const {
    return mUrl->appendingPathComponent("Contents", true);
}

UrlRef Bundle::resourcesUrl() const {
    return contentsUrl()->appendingPathComponent("Resources", true);
}

UrlRef Bundle::executableUrl() const {
    auto name = mInfo->get<String>("CFBundleExecutable");
    if (!name || name->empty()) {
        return nullptr;
    }
    auto folder = contentsUrl()->appendingPathComponent("MacOS", true);
    auto executable = folder->appendingPathComponent(name->utf8());
    // For "Viewer" this tries MacOS/Viewer, then MacOS/Viewer.so. If neither exists the plain path
    // is still returned, so a non-null result does not prove there is a file.
    if (executable && !isFile(executable->path())) {
        auto withSuffix = folder->appendingPathComponent(name->utf8() + ".so");
        if (withSuffix && isFile(withSuffix->path())) {
            return withSuffix;
        }
    }
    return executable;
}

DictionaryRef Bundle::stringsTable(std::string_view table) const {
    // Held while the file is read too, so threads asking for the same table at once cause a single
    // read.
    std::lock_guard guard(mTablesLock);
    if (auto found = mTables.find(table); found != mTables.end()) {
        return found->second;
    }
    DictionaryRef strings;
    // A name with a slash could lead out of the language folder, so it is treated as a missing
    // table.
    if (!table.empty() && table.find('/') == table.npos) {
        std::string file = std::string(table) + ".strings";
        std::string resources = resourcesUrl()->path();
        std::vector<std::string> paths;
        for (const auto& language : languageFolders()) {
            paths.push_back(resources + "/" + language + "/" + file);
        }
        paths.push_back(resources + "/" + file);
        for (const auto& path : paths) {
            // The first file that exists decides. If it cannot be read as a dictionary the table
            // is null, with no fall back to the next language.
            if (isFile(path)) {
                strings = as<Dictionary>(readPropertyListFile(path));
                break;
            }
        }
    }
    // A null result is stored as well: a missing table is not searched for again, and a file added
    // later goes unnoticed by this bundle.
    mTables.emplace(std::string(table), strings);
    return strings;
}

StringRef Bundle::localizedString(const String& key, std::string_view table) const {
    auto strings = stringsTable(table);
    return strings ? strings->get<String>(key) : nullptr;
}

StringRef Bundle::localizedString(std::string_view utf8Key, std::string_view table) const {
    auto key = String::fromUtf8(utf8Key);
    return key ? localizedString(*key, table) : nullptr;
}

StringRef Bundle::localizedStringOrKey(const String& key, std::string_view table) const {
    auto value = localizedString(key, table);
    // The key arrives as a plain reference with no shared pointer to hand back, so a new String is
    // made from its text.
    return value ? value : String::create(key.utf16());
}

StringRef Bundle::localizedStringOrKey(std::string_view utf8Key, std::string_view table) const {
    auto key = String::fromUtf8(utf8Key);
    // Null here means that the key itself could not be made into a String, not that its
    // translation is missing.
    return key ? localizedStringOrKey(*key, table) : nullptr;
}

} // namespace platform
