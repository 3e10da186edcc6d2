// kzojob show FILE
//
// Prints the PostScript data file FILE as JSON: [ { "site": int, "data": bytes } ]
// in file order, each byte written as the character of the same code point (bytes
// read as ISO Latin-1), so every byte survives.
//
// Exit status: 0 on success, 2 for a usage error or a file that cannot be read
// (also one that is not a regular file: a FIFO is refused at once) or is not a
// PostScript data file.

#include "Show.h"

#include "ToolSupport.h"
#include "pde/PostScriptDataFile.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitUnusable = 2;

} // namespace

int showDataFile(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: kzojob show FILE\n";
        return kExitUnusable;
    }
    const std::string path = argv[2];
    std::vector<PostScriptDataBlock> blocks;
    std::string error;
    if (!ReadPostScriptDataFile(path, blocks, error)) {
        std::cerr << "kzojob: " << error << "\n";
        return kExitUnusable;
    }
    nlohmann::json out = nlohmann::json::array();
    for (const auto& block : blocks) {
        out.push_back({{"site", block.site}, {"data", BytesAsLatin1Text(block.bytes)}});
    }
    std::cout << out.dump(2) << "\n";
    return 0;
}
