#pragma once

// The files tests read: the fixtures of tests/fixtures/, the sample printer, the
// plug-in bundle the build assembles, and the whole contents of any file.

#include <fstream>
#include <iterator>
#include <string>

// The path of a file or folder in tests/fixtures/.
inline std::string FixturePath(const std::string& name) {
    return std::string(KZO_FIXTURES_DIR) + "/" + name;
}

// The sample printer's PPD.
inline std::string SamplePPDPath() {
    return std::string(KZO_SOURCE_DIR) + "/samples/ppd/KZOCS900.ppd";
}

// The plug-in bundle the build assembles.
inline std::string PluginBundlePath() {
    return std::string(KZO_BINARY_DIR) + "/KZOPDE.plugin";
}

// Every byte of the file at path; "" when it cannot be read.
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
