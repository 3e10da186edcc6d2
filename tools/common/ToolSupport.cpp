#include "ToolSupport.h"

#include "platform/foundation/Settings.h"
#include "platform/foundation/Url.h"

#include <filesystem>
#include <system_error>

std::string BytesAsLatin1Text(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (unsigned char byte : bytes) {
        if (byte < 0x80) {
            text.push_back(static_cast<char>(byte));
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

platform::BundleRef OpenBuiltBundle() {
    // The tools live in <build>/tools/, the bundle in <build>/KZOPDE.plugin.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return nullptr;
    const std::filesystem::path bundle = self.parent_path().parent_path() / "KZOPDE.plugin";
    if (!std::filesystem::is_directory(bundle, error))
        return nullptr;
    return platform::Bundle::open(bundle.string());
}

void UseSettingsOf(const platform::BundleRef& bundle) {
    std::vector<std::string> candidates;
    if (bundle)
        candidates.push_back(bundle->resourcesUrl()->path() + "/" +
                             std::string(platform::Settings::kFileName));
    platform::Settings::setCurrent(platform::Settings::load(candidates));
}
