/*
 * Reads one property-list dictionary and hands out its entries as checked, typed values. Loading
 * does not report a bad file at once: it stores the error in the Settings object, and every
 * accessor answers that error before looking at its key. The accessors are thin wrappers that pass
 * a key and its required shape to bytes(), text() or path(). One process-wide instance, guarded by
 * a mutex, is loaded on first use unless setCurrent() has supplied one.
 */
#include "platform/foundation/Settings.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Uuid.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace platform {

namespace {

// The names carry their article so that they fit after "not" in the error messages.
const char* typeName(const Value& value) {
    switch (value.type()) {
    case ValueType::String:
        return "a string";
    case ValueType::Data:
        return "data";
    case ValueType::Number:
        return "a number";
    case ValueType::Boolean:
        return "a boolean";
    case ValueType::Array:
        return "an array";
    case ValueType::Dictionary:
        return "a dictionary";
    }
    return "a value";
}

std::mutex gCurrentLock;
// Replaced as a whole and not edited in place, so a caller holding the pointer from current()
// keeps a consistent object after setCurrent().
std::shared_ptr<const Settings> gCurrent;

} // namespace

Settings::Settings() : mDictionary(Dictionary::create()) {}

// A null dictionary becomes an empty one, so the accessors can use mDictionary without a check;
// loadFile() relies on this when reading fails.
Settings::Settings(DictionaryRef dictionary, std::string source)
    : mDictionary(dictionary ? std::move(dictionary) : Dictionary::create()),
      mSource(std::move(source)) {}

Settings Settings::loadFile(const std::string& path) {
    int error = 0;
    auto value = readPropertyListFile(path, &error);
    auto dictionary = as<Dictionary>(value);
    Settings settings(dictionary, path);
    // The value is tested before the dictionary to tell a file that could not be read or parsed
    // from one that holds, say, an array at its top level.
    if (!value) {
        settings.mLoadError =
            "settings file " + path + " cannot be read: " +
            (error == EINVAL ? "not a well-formed property list" : fileErrorText(error));
    } else if (!dictionary) {
        settings.mLoadError = "settings file " + path + " does not hold a dictionary";
    }
    return settings;
}

Settings Settings::load(const std::vector<std::string>& candidateFiles) {
    // A variable set to an empty string counts as unset. Otherwise its file is final: a failure is
    // returned with the variable's name in front, and the candidates are not tried.
    if (const char* named = std::getenv(kEnvironmentVariable); named && *named) {
        Settings settings = loadFile(named);
        if (!settings.mLoadError.empty()) {
            settings.mLoadError = std::string(kEnvironmentVariable) + ": " + settings.mLoadError;
        }
        return settings;
    }
    for (const auto& candidate : candidateFiles) {
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // throwing. The first file that exists is taken even if it turns out to be malformed.
        std::error_code error;
        if (std::filesystem::exists(candidate, error)) {
            return loadFile(candidate);
        }
    }
    return Settings();
}

Settings Settings::loadForBundle(const Bundle& bundle,
                                 const std::vector<std::string>& moreCandidates) {
    // The bundle's own file goes first and so hides the other candidates, though load() still
    // prefers the environment variable.
    std::vector<std::string> candidates{bundle.resourcesUrl()->path() + "/" +
                                        std::string(kFileName)};
    candidates.insert(candidates.end(), moreCandidates.begin(), moreCandidates.end());
    return load(candidates);
}

std::shared_ptr<const Settings> Settings::current() {
    std::lock_guard guard(gCurrentLock);
    // Loading under the lock lets simultaneous first callers share one load. The mutex is not
    // recursive, so nothing called from load() may call current() or setCurrent().
    if (!gCurrent) {
        gCurrent = std::make_shared<const Settings>(load());
    }
    return gCurrent;
}

void Settings::setCurrent(Settings settings) {
    std::lock_guard guard(gCurrentLock);
    gCurrent = std::make_shared<const Settings>(std::move(settings));
}

std::string Settings::notConfigured(std::string_view key) const {
    // An empty source means that no file was found, so the message says how to supply one instead
    // of naming a file.
    std::string where = mSource.empty() ? std::string("no settings file was found (set ") +
                                              kEnvironmentVariable + " or install " +
                                              std::string(kFileName) + ")"
                                        : "it is not in " + mSource;
    return "setting " + std::string(key) + " is not configured: " + where;
}

template <std::size_t N>
Setting<std::array<std::uint8_t, N>> Settings::bytes(std::string_view key) const {
    using Result = Setting<std::array<std::uint8_t, N>>;
    if (!mLoadError.empty()) {
        return Result::failure(mLoadError);
    }
    auto value = mDictionary->get(key);
    if (!value) {
        return Result::failure(notConfigured(key));
    }
    auto data = as<Data>(value);
    if (!data) {
        return Result::failure("setting " + std::string(key) + " must be data of " +
                               std::to_string(N) + " bytes, not " + typeName(*value));
    }
    // The size must match exactly, since the copy below fills an array of N bytes: for N = 16,
    // data of 15 bytes is refused, not padded.
    if (data->size() != N) {
        return Result::failure("setting " + std::string(key) + " must be " + std::to_string(N) +
                               " bytes long, not " + std::to_string(data->size()));
    }
    std::array<std::uint8_t, N> out{};
    std::copy(data->bytes().begin(), data->bytes().end(), out.begin());
    return Result::success(out);
}

Setting<std::string> Settings::text(std::string_view key, std::size_t length, bool guidForm) const {
    using Result = Setting<std::string>;
    if (!mLoadError.empty()) {
        return Result::failure(mLoadError);
    }
    auto value = mDictionary->get(key);
    if (!value) {
        return Result::failure(notConfigured(key));
    }
    auto string = as<String>(value);
    std::string name = "setting " + std::string(key);
    if (!string) {
        return Result::failure(name + " must be a string, not " + typeName(*value));
    }
    if (string->length() != length) {
        return Result::failure(name + " must be " + std::to_string(length) +
                               " characters long, not " + std::to_string(string->length()));
    }
    std::string utf8 = string->utf8();
    // The parse is only a test of form; the caller gets the text as written, with its letter case
    // unchanged.
    if (guidForm && !Uuid::parse(utf8)) {
        return Result::failure(name +
                               " must have the GUID form XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX");
    }
    // With ASCII alone, the character count checked above is also the byte count. The cast matters
    // where char is signed: the byte 0xE9 would compare as -23 and slip under 0x80.
    if (!guidForm && std::any_of(utf8.begin(), utf8.end(), [](char c) {
            return c == '\0' || static_cast<unsigned char>(c) >= 0x80;
        })) {
        return Result::failure(name + " must be ASCII characters");
    }
    return Result::success(utf8);
}

Setting<std::string> Settings::path(std::string_view key, std::string_view fallback) const {
    using Result = Setting<std::string>;
    if (!mLoadError.empty()) {
        return Result::failure(mLoadError);
    }
    auto value = mDictionary->get(key);
    // Only a missing key takes the fallback. An empty string or another type is an error, so a
    // mistake in the file does not quietly select the default.
    if (!value) {
        return Result::success(std::string(fallback));
    }
    auto string = as<String>(value);
    if (!string || string->empty()) {
        return Result::failure("setting " + std::string(key) + " must be a non-empty string, not " +
                               (string ? "an empty one" : typeName(*value)));
    }
    return Result::success(string->utf8());
}

Setting<std::array<std::uint8_t, 56>> Settings::jobNoteKeyTable() const {
    return bytes<56>(kJobNoteKeyTable);
}
Setting<std::array<std::uint8_t, 16>> Settings::jobNoteIV() const {
    return bytes<16>(kJobNoteIV);
}
Setting<std::array<std::uint8_t, 32>> Settings::authMasterKey() const {
    return bytes<32>(kAuthMasterKey);
}
// A GUID has 8 + 4 + 4 + 4 + 12 = 32 hex digits and 4 hyphens, hence 36 characters.
Setting<std::string> Settings::presetPassPhrase() const {
    return text(kPresetPassPhrase, 36, true);
}
Setting<std::string> Settings::encryptedStringSalt() const {
    return text(kEncryptedStringSalt, 8, false);
}
Setting<std::array<std::uint8_t, 16>> Settings::encryptedStringIV() const {
    return bytes<16>(kEncryptedStringIV);
}
// The path is answered as configured; whether a file exists there is left to the caller.
Setting<std::string> Settings::jobPropertiesExecutable() const {
    return path(kJobPropertiesExecutable, kDefaultJobPropertiesExecutable);
}
Setting<std::string> Settings::workflowLibrary() const {
    return path(kWorkflowLibrary, kDefaultWorkflowLibrary);
}
Setting<std::string> Settings::jobPropertiesArgsFile() const {
    return path(kJobPropertiesArgsFile, kDefaultJobPropertiesArgsFile);
}

} // namespace platform
