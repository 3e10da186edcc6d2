#pragma once

// The system's settings: the key material that must match the print server and
// the paths of the outside programs it starts or loads. They come from one XML
// property-list dictionary, found in this order:
//   1. the file named by the environment variable KZOPDE_SETTINGS, when set;
//   2. the first of the candidate files given to load() that exists (the plug-in
//      passes its bundle's Resources/Settings.plist; tools add the built sample
//      bundle's as a last resort).
// Every key is optional. Key material has no built-in value: when it is not
// configured, its accessor answers an error. The paths have defaults. A value of
// the wrong type or size is an error that names the key.

#include "platform/foundation/Dictionary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bundle;

// A setting's value, or the error that keeps it from being used.
template <class T> class Setting {
public:
    static Setting success(T value) { return Setting(std::move(value), {}); }
    static Setting failure(std::string error) { return Setting(T{}, std::move(error)); }

    bool ok() const { return mError.empty(); }
    explicit operator bool() const { return ok(); }

    // The value; meaningful only when ok().
    const T& value() const { return mValue; }

    // A sentence naming the key and what is wrong; empty when ok().
    const std::string& error() const { return mError; }

private:
    Setting(T value, std::string error) : mValue(std::move(value)), mError(std::move(error)) {}

    T mValue;
    std::string mError;
};

class Settings {
public:
    // The settings file name in a bundle's Resources folder.
    static constexpr std::string_view kFileName = "Settings.plist";
    // The environment variable that names a settings file to use first.
    static constexpr const char* kEnvironmentVariable = "KZOPDE_SETTINGS";

    static constexpr std::string_view kJobNoteKeyTable = "JobNoteKeyTable";
    static constexpr std::string_view kJobNoteIV = "JobNoteIV";
    static constexpr std::string_view kAuthMasterKey = "AuthMasterKey";
    static constexpr std::string_view kPresetPassPhrase = "PresetPassPhrase";
    static constexpr std::string_view kEncryptedStringSalt = "EncryptedStringSalt";
    static constexpr std::string_view kEncryptedStringIV = "EncryptedStringIV";
    static constexpr std::string_view kJobPropertiesExecutable = "JobPropertiesExecutable";
    static constexpr std::string_view kWorkflowLibrary = "WorkflowLibrary";
    static constexpr std::string_view kJobPropertiesArgsFile = "JobPropertiesArgsFile";

    static constexpr std::string_view kDefaultJobPropertiesExecutable =
        "/Library/Application Support/KZO/lib/KZO VK3toJP.app/Contents/MacOS/KZO VK3toJP";
    static constexpr std::string_view kDefaultWorkflowLibrary =
        "/Library/Application Support/KZO/lib/libmv2client.dylib";
    static constexpr std::string_view kDefaultJobPropertiesArgsFile = "/tmp/VK3Args.txt";

    // No settings file: key material unconfigured, paths at their defaults.
    Settings();

    // The settings in dictionary, reported as coming from source.
    Settings(DictionaryRef dictionary, std::string source);

    // Finds and reads the settings file in the order above. When KZOPDE_SETTINGS
    // names a file that cannot be read, or the file found is not a property-list
    // dictionary, every accessor answers that error (nothing falls back to another
    // file). When no file is found, the settings are empty.
    static Settings load(const std::vector<std::string>& candidateFiles = {});

    // load() with the bundle's Resources/Settings.plist first among the candidates.
    static Settings loadForBundle(const Bundle& bundle,
                                  const std::vector<std::string>& moreCandidates = {});

    // Reads one settings file.
    static Settings loadFile(const std::string& path);

    // The process-wide settings that the system's code reads. Until set, they are
    // load() with no candidates (KZOPDE_SETTINGS only).
    static std::shared_ptr<const Settings> current();
    static void setCurrent(Settings settings);

    // The file the settings came from; empty when none was found.
    const std::string& source() const { return mSource; }

    // Why the settings file could not be used; empty when it could (or none exists).
    const std::string& loadError() const { return mLoadError; }

    // Job-note key table: data, 56 bytes.
    Setting<std::array<std::uint8_t, 56>> jobNoteKeyTable() const;
    // Job-note AES IV: data, 16 bytes.
    Setting<std::array<std::uint8_t, 16>> jobNoteIV() const;
    // Master key of the user-authentication token: data, 32 bytes.
    Setting<std::array<std::uint8_t, 32>> authMasterKey() const;
    // Pass phrase of saved job-note values: a string of 36 characters in GUID form.
    Setting<std::string> presetPassPhrase() const;
    // PBKDF2 salt of the encrypted strings: a string of 8 ASCII characters.
    Setting<std::string> encryptedStringSalt() const;
    // AES-128-CBC IV of the encrypted strings: data, 16 bytes.
    Setting<std::array<std::uint8_t, 16>> encryptedStringIV() const;
    // Path of the job-properties application (a string; default above).
    Setting<std::string> jobPropertiesExecutable() const;
    // Path of the workflow client library (a string; default above).
    Setting<std::string> workflowLibrary() const;
    // Path of the file that tells the job-properties application its segment id
    // (a string; default above). Tests point it into a folder of their own.
    Setting<std::string> jobPropertiesArgsFile() const;

private:
    template <std::size_t N> Setting<std::array<std::uint8_t, N>> bytes(std::string_view key) const;
    Setting<std::string> text(std::string_view key, std::size_t length, bool guidForm) const;
    Setting<std::string> path(std::string_view key, std::string_view fallback) const;
    std::string notConfigured(std::string_view key) const;

    DictionaryRef mDictionary;
    std::string mSource;
    std::string mLoadError;
};

} // namespace platform
