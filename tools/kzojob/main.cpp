// kzojob: the job data the extension writes, and the job the printer gets.
//
//   kzojob make ...     commits a job without a dialog (Make.cpp)
//   kzojob place ...    places a PostScript data file into a document (Place.cpp)
//   kzojob show FILE    prints a PostScript data file as JSON (Show.cpp)
//
// Each subcommand is a function that takes the whole command line and answers the
// exit status; adding one is a row in kSubcommands.

#include "Make.h"
#include "Place.h"
#include "Show.h"

#include <iostream>
#include <string_view>

namespace {

constexpr int kExitUsage = 2;

struct Subcommand {
    std::string_view name;
    int (*run)(int argc, char** argv);
};

constexpr Subcommand kSubcommands[] = {
    {"make", makeJob},
    {"place", placeJob},
    {"show", showDataFile},
};

int usage() {
    std::cerr << "usage: kzojob make --ppd FILE [OPTIONS]      (kzojob make --help)\n"
                 "       kzojob place --data FILE [OPTIONS]    (kzojob place --help)\n"
                 "       kzojob show FILE\n";
    return kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    for (const Subcommand& subcommand : kSubcommands) {
        if (subcommand.name == argv[1]) {
            return subcommand.run(argc, argv);
        }
    }
    return usage();
}
