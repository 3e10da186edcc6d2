// kzojob place --data FILE [--in DOC.ps] [--out JOB.ps] [--ppd FILE [--paper NAME]]
//
// The printer side of a job: places the blocks of the PostScript data file FILE
// into the DSC document DOC.ps (standard input without --in) and writes the job to
// JOB.ps (standard output without --out). With --ppd the host's own feature code,
// the page size's, comes from that PPD: the size --paper names, else the PPD's
// default. The placement is host/place/JobDataPlacement.h's.
//
// The whole job is made before anything is written: JOB.ps is a new file renamed
// into place (mode 0600 when it is new, as the data file), and standard output
// gets its first byte only once the job is complete, so refused input writes
// nothing.
//
// Exit status: 0 when the job was written, 1 when it could not be written, 2 for a
// usage error or input that cannot be used (a document that is not PostScript or
// has no %%EndComments, a data file that cannot be read, is malformed or has
// blocks at sites the placement does not know, a PPD without the paper), each
// with one line on standard error and nothing else.

#include "Place.h"

#include "host/place/JobDataPlacement.h"
#include "host/place/JobFile.h"

#include "pde/PostScriptDataFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kExitNotWritten = 1;
constexpr int kExitUnusable = 2;

struct PlaceOptions {
    std::string data;
    std::string in;  // empty: standard input
    std::string out; // empty: standard output
    std::string ppd;
    std::optional<std::string> paper;
};

void usage() {
    std::cerr << "usage: kzojob place --data FILE [--in DOC.ps] [--out JOB.ps]\n"
                 "                    [--ppd FILE [--paper NAME]]\n";
}

int refuse(const std::string& message) {
    std::cerr << "kzojob: " << message << "\n";
    return kExitUnusable;
}

// The options, or nullopt after a one-line message.
std::optional<PlaceOptions> parseArguments(int argc, char** argv) {
    PlaceOptions options;
    std::vector<std::string_view> seen;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* target = nullptr;
        if (arg == "--data")
            target = &options.data;
        else if (arg == "--in")
            target = &options.in;
        else if (arg == "--out")
            target = &options.out;
        else if (arg == "--ppd")
            target = &options.ppd;
        else if (arg == "--paper")
            target = &options.paper.emplace();
        if (!target) {
            refuse("unexpected argument '" + std::string(arg) + "'");
            return std::nullopt;
        }
        if (std::find(seen.begin(), seen.end(), arg) != seen.end()) {
            refuse(std::string(arg) + " is given twice");
            return std::nullopt;
        }
        seen.push_back(arg);
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            refuse(std::string(arg) + " needs a value");
            return std::nullopt;
        }
        *target = argv[++i];
    }
    if (options.data.empty()) {
        refuse("no PostScript data file given (--data FILE)");
        return std::nullopt;
    }
    if (options.paper && options.ppd.empty()) {
        refuse("--paper needs the PPD it is a page size of (--ppd FILE)");
        return std::nullopt;
    }
    return options;
}

bool writeStandardOutput(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

} // namespace

int placeJob(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[2]) == "--help") {
        usage();
        return 0;
    }
    const std::optional<PlaceOptions> options = parseArguments(argc, argv);
    if (!options)
        return kExitUnusable;

    std::string error;
    std::vector<PostScriptDataBlock> blocks;
    if (!ReadPostScriptDataFile(options->data, blocks, error))
        return refuse(error);
    std::optional<JobDataPlacement> placement = JobDataPlacement::FromBlocks(blocks, error);
    if (!placement)
        return refuse(options->data + ": " + error);
    if (!options->ppd.empty()) {
        std::optional<HostFeature> pageSize =
            ReadPageSizeFeature(options->ppd, options->paper.value_or(""), error);
        if (!pageSize)
            return refuse(error);
        placement->SetHostFeature(std::move(*pageSize));
    }

    const std::optional<std::string> document = ReadWholeInput(options->in, error);
    if (!document)
        return refuse(error);
    const std::optional<std::string> job = placement->Place(*document, error);
    if (!job)
        return refuse((options->in.empty() ? std::string("standard input") : options->in) + ": " +
                      error);

    if (options->out.empty()) {
        if (!writeStandardOutput(*job)) {
            std::cerr << "kzojob: cannot write standard output: " << std::strerror(errno) << "\n";
            return kExitNotWritten;
        }
        return 0;
    }
    if (!WriteJobFile(options->out, *job, error)) {
        std::cerr << "kzojob: " << error << "\n";
        return kExitNotWritten;
    }
    return 0;
}
