// kzojob: inspect the job data the extension writes.
//
//   kzojob make ...     commits a job without a dialog (see Make.cpp).
//   kzojob show FILE    prints the PostScript data file FILE as JSON:
//                       [ { "site": int, "data": bytes } ] in file order, each
//                       byte written as the character of the same code point
//                       (bytes read as ISO Latin-1), so every byte survives.
//
// Exit status: 0 on success, 2 for a usage error or a file that cannot be read
// (also one that is not a regular file: a FIFO is refused at once) or is not a
// PostScript data file.

#include "Make.h"

#include "ToolSupport.h"
#include "pde/PostScriptDataFile.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kExitUnusable = 2;

int usage() {
    std::cerr << "usage: kzojob show FILE\n"
                 "       kzojob make --ppd FILE [OPTIONS] (kzojob make --help)\n";
    return kExitUnusable;
}

int show(const std::string& path) {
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

struct Subcommand {
    std::string_view name;
    int (*run)(int argc, char** argv);
};

int showCommand(int argc, char** argv) {
    return argc == 3 ? show(argv[2]) : usage();
}

// One entry per subcommand; each takes the whole command line.
constexpr Subcommand kSubcommands[] = {
    {"make", makeJob},
    {"show", showCommand},
};

} // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    for (const Subcommand& subcommand : kSubcommands)
        if (command == subcommand.name)
            return subcommand.run(argc, argv);
    return usage();
}
