/*
 * Puts a changed copy of the plug-in's settings in effect for as long as an object lives. Make
 * finds the current settings, writes the copy into a new folder and sets the environment variable
 * as its last step, after all that can fail; the destructor restores the variable and deletes the
 * folder. The variable belongs to the whole process, so objects that overlap must be destroyed in
 * reverse order.
 */
#include "JobPropertiesSetting.h"

#include "platform/foundation/Dictionary.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/String.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

std::unique_ptr<JobPropertiesSetting> JobPropertiesSetting::Make(const std::string& program,
                                                                 const std::string& bundlePath,
                                                                 std::string& error) {
    if (::access(program.c_str(), X_OK) != 0) {
        error = "--job-properties: " + program + " is not an executable program";
        return nullptr;
    }
    // An empty variable counts as unset when choosing the file, but is put back as empty later.
    const char* named = std::getenv(platform::Settings::kEnvironmentVariable);
    const std::string current =
        named != nullptr && *named != '\0'
            ? std::string(named)
            : bundlePath + "/Contents/Resources/" + std::string(platform::Settings::kFileName);
    platform::MutableDictionaryRef settings = platform::MutableDictionary::create();
    std::error_code missing;
    // No file means starting from an empty dictionary. A file that is there but gives no
    // dictionary is an error, so that its keys are not silently lost.
    if (std::filesystem::exists(current, missing)) {
        int readError = 0;
        const auto dictionary =
            platform::as<platform::Dictionary>(platform::readPropertyListFile(current, &readError));
        if (!dictionary) {
            error = "--job-properties: the settings " + current + " cannot be read";
            return nullptr;
        }
        settings = platform::MutableDictionary::createCopy(*dictionary);
    }

    // From here on, each early return destroys made, which cleans up what was done so far.
    std::unique_ptr<JobPropertiesSetting> made(new JobPropertiesSetting);
    // Known before anything can fail: the destructor puts it back.
    if (named != nullptr)
        made->mOldSettings = named;
    // mkdtemp replaces the six X's in place, so pattern then holds the real folder name.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pdehost-jobprops-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = std::string("--job-properties: no private folder: ") + std::strerror(errno);
        return nullptr;
    }
    // Set only once the folder exists; until then the destructor's remove_all gets an empty path
    // and removes nothing.
    made->mFolder = pattern;
    // A relative path would depend on the working folder of whoever starts the program.
    const std::string absolute = std::filesystem::absolute(program).string();
    settings->set(platform::Settings::kJobPropertiesExecutable,
                  platform::String::fromUtf8(absolute));
    settings->set(platform::Settings::kJobPropertiesArgsFile,
                  platform::String::fromUtf8(made->mFolder + "/VK3Args.txt"));
    const std::string file = made->mFolder + "/" + std::string(platform::Settings::kFileName);
    if (const int status = platform::writePropertyListFile(file, *settings, 0600); status != 0) {
        error = "--job-properties: " + file + " cannot be written: " + std::strerror(status);
        return nullptr;
    }
    ::setenv(platform::Settings::kEnvironmentVariable, file.c_str(), 1);
    return made;
}

JobPropertiesSetting::~JobPropertiesSetting() {
    // nullopt means that the variable did not exist, which is not the same as an empty value.
    if (mOldSettings)
        ::setenv(platform::Settings::kEnvironmentVariable, mOldSettings->c_str(), 1);
    else
        ::unsetenv(platform::Settings::kEnvironmentVariable);
    // With an error code remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mFolder, ignored);
}
