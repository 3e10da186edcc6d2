/*
 * Ties the tools to their surroundings: where the bundle lies, which settings the process uses,
 * and whether input can be read and reported. The bundle found from the program's own location can
 * be passed on to UseSettingsOf, which also accepts null. Failures come back as null or as a
 * message, so each tool decides how to report them and whether to stop.
 */
#include "ToolSupport.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"
#include "platform/foundation/Utf.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

std::string BytesAsLatin1Text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            // Values from 0x80 to 0xFF need two UTF-8 bytes: 0xE9 becomes 0xC0 | 3 = 0xC3, then
            // 0x80 | 0x29 = 0xA9.
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

platform::BundleRef OpenBuiltBundle() {
    // The tools live in <build>/tools/, the bundle in <build>/KZOPDE.plugin.
    std::error_code error;
    // The link names the running executable itself, so the result does not depend on the working
    // folder or on argv[0].
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return nullptr;
    // The first parent_path drops the program name, the second the tools folder: /b/tools/kzojob
    // leads to /b/KZOPDE.plugin.
    const std::filesystem::path bundle = self.parent_path().parent_path() / "KZOPDE.plugin";
    if (!std::filesystem::is_directory(bundle, error))
        return nullptr;
    return platform::Bundle::open(bundle.string());
}

std::string UseSettingsOf(const platform::BundleRef& bundle) {
    std::vector<std::string> candidates;
    if (bundle)
        candidates.push_back(bundle->resourcesUrl()->path() + "/" +
                             std::string(platform::Settings::kFileName));
    platform::Settings settings = platform::Settings::load(candidates);
    // Copied before the move below gives the settings away. They become current even when loading
    // reported an error.
    std::string error = settings.loadError();
    platform::Settings::setCurrent(std::move(settings));
    return error;
}

std::string InputFileProblem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return platform::fileErrorText(errno);
    struct stat info;
    const int status = ::fstat(fd, &info);
    // Saved at once, because close may overwrite errno. It has meaning only when fstat failed.
    const int error = errno;
    ::close(fd);
    if (status != 0)
        return platform::fileErrorText(error);
    return S_ISREG(info.st_mode) ? std::string()
                                 : platform::fileErrorText(platform::kFileNotRegular);
}

bool IsUtf8(std::string_view bytes) {
    // The converted text is discarded; only whether the conversion succeeded counts.
    return platform::utf8ToUtf16(bytes).has_value();
}
