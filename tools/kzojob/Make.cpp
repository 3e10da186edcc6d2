// kzojob make --ppd FILE [--printer NAME] [--make-model TEXT] [--device-uri URI]
//             [--settings TICKET.plist] [--set KEY=VALUE]... [--set-from KEY=FILE]...
//             [--orientation 1|2|3|4] [--layout ROWSxCOLUMNS] [--copies N]
//             [--job-name TEXT] [--paper NAME] [--select-watermark INDEX]
//             [--accept NAME]... [--bundle DIR]
//
// Builds a print session for the printer (name "Sample" unless given, make and
// model the PPD's *ModelName unless given) with its tickets: the print settings
// read from TICKET.plist (an empty ticket when the file does not exist yet), the
// page format from the options. Parses the PPD into the model as the session
// does, restores the option values and settings the ticket holds, reads the printer's watermarks
// from the user's printer address list (below HOME), selects the one given by
// --select-watermark (from 0), applies each --set (and --set-from, whose value is
// read from FILE, "-" for standard input, so that a password need not stand in
// the argument list) to the control of that keyword, commits the job as the
// dialog's sync does, writes the print settings back to TICKET.plist when the
// commit succeeded and prints
//   { "status": int, "psDataFile": str|null, "ticket": str|null }
// with the paths as text in which each byte is the character of the same code
// point. --bundle names the plug-in bundle whose strings give the server language
// and whose Resources/Settings.plist is the last-resort settings file; without it,
// the bundle built beside the tool (<build>/KZOPDE.plugin) serves.
//
// Every argument is checked before anything is written: a bad one (a text that is
// not UTF-8, a path that cannot be used, a PPD that cannot be read or whose
// *PCFileName is not accepted, a ticket file that is not a ticket) is named in a
// message, and the tool exits 2 with the ticket untouched. No message shows a
// --set value.
//
// Exit status: 0 when the commit answered 0, 1 when it did not, 2 for a bad
// argument or settings file.

#include "Make.h"

#include "SetValues.h"
#include "ToolModel.h"
#include "ToolSupport.h"

#include "pde/JobTicket.h"
#include "pde/KZOJobTicket.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEBundle.h"
#include "pde/PDECommit.h"
#include "pde/PDEData.h"
#include "pde/PDEIdentity.h"

#include "PPDX/KZOPPD.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/HostStatus.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Url.h"
#include "platform/printing/HostItems.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Ticket.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kExitCommitFailed = 1;
constexpr int kExitUsage = 2;

// The client under which the host's own items are filed.
constexpr const char* kHostClient = "com.kzo.kzojob";

struct MakeOptions {
    std::string ppd;
    std::string printer = "Sample";
    std::optional<std::string> makeAndModel;
    std::optional<std::string> deviceUri;
    std::optional<std::string> settings;
    std::vector<SetValue> values;
    std::optional<int32_t> orientation;
    std::optional<std::pair<int32_t, int32_t>> layout;
    std::optional<int32_t> copies;
    std::optional<std::string> jobName;
    std::optional<std::string> paper;
    std::optional<int32_t> watermark;
    std::vector<std::string> accepted;
    std::optional<std::string> bundle;
};

void usage() {
    std::cerr << "usage: kzojob make --ppd FILE [--printer NAME] [--make-model TEXT]\n"
                 "                   [--device-uri URI] [--settings TICKET.plist]\n"
                 "                   [--set KEY=VALUE]... [--set-from KEY=FILE]...\n"
                 "                   [--orientation 1|2|3|4]\n"
                 "                   [--layout ROWSxCOLUMNS] [--copies N] [--job-name TEXT]\n"
                 "                   [--paper NAME] [--select-watermark INDEX]\n"
                 "                   [--accept NAME]... [--bundle DIR]\n";
}

std::optional<int32_t> number(const std::string& text, int32_t minimum, int32_t maximum) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < minimum || value > maximum)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// The options whose values go into the tickets or the model as text: each must be
// UTF-8, or it would be dropped on the way.
constexpr std::string_view kTextOptions[] = {
    "--ppd", "--printer", "--make-model", "--device-uri", "--job-name", "--paper", "--accept"};

bool isTextOption(std::string_view option) {
    for (std::string_view text : kTextOptions)
        if (option == text)
            return true;
    return false;
}

std::optional<MakeOptions> parseArguments(int argc, char** argv) {
    MakeOptions options;
    auto fail = [](const std::string& message) -> std::optional<MakeOptions> {
        std::cerr << "kzojob: " << message << "\n";
        return std::nullopt;
    };
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return fail("'" + arg + "' needs a value");
        const std::string value = argv[++i];
        if (isTextOption(arg) && !IsUtf8(value))
            return fail(arg + " needs UTF-8 text");
        if (arg == "--ppd") {
            options.ppd = value;
        } else if (arg == "--printer") {
            options.printer = value;
        } else if (arg == "--make-model") {
            options.makeAndModel = value;
        } else if (arg == "--device-uri") {
            if (!platform::Url::parse(value))
                return fail("--device-uri needs a URI, not '" + value + "'");
            options.deviceUri = value;
        } else if (arg == "--settings") {
            options.settings = value;
        } else if (arg == "--set" || arg == "--set-from") {
            std::string error;
            if (!ReadSetValue(arg, value, options.values, error))
                return fail(error);
        } else if (arg == "--orientation") {
            options.orientation = number(value, 1, 4);
            if (!options.orientation)
                return fail("--orientation needs 1, 2, 3 or 4, not '" + value + "'");
        } else if (arg == "--layout") {
            const std::size_t x = value.find('x');
            const auto rows =
                x == std::string::npos ? std::nullopt : number(value.substr(0, x), 1, 100);
            const auto columns =
                x == std::string::npos ? std::nullopt : number(value.substr(x + 1), 1, 100);
            if (!rows || !columns)
                return fail("--layout needs ROWSxCOLUMNS, not '" + value + "'");
            options.layout = std::make_pair(*rows, *columns);
        } else if (arg == "--copies") {
            options.copies = number(value, 1, 9999);
            if (!options.copies)
                return fail("--copies needs a number from 1 to 9999, not '" + value + "'");
        } else if (arg == "--job-name") {
            options.jobName = value;
        } else if (arg == "--paper") {
            options.paper = value;
        } else if (arg == "--select-watermark") {
            options.watermark = number(value, 0, 98);
            if (!options.watermark)
                return fail("--select-watermark needs an index from 0 to 98, not '" + value + "'");
        } else if (arg == "--accept") {
            options.accepted.push_back(value);
        } else if (arg == "--bundle") {
            options.bundle = value;
        } else {
            return fail("unexpected argument '" + BytesAsLatin1Text(arg) + "'");
        }
    }
    if (options.ppd.empty())
        return fail("no PPD given (--ppd FILE)");
    return options;
}

platform::StringRef text(const std::string& utf8) {
    return platform::String::fromUtf8(utf8);
}

// The print settings of the job: the ticket file's, or a new ticket when the file
// does not exist yet and can be made in its folder. Null, with a message, for a
// path that cannot be used and a file that is not a ticket.
platform::TicketRef readPrintSettings(const std::optional<std::string>& path) {
    if (!path)
        return platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    const std::string shown = BytesAsLatin1Text(*path);
    struct stat info;
    if (::stat(path->c_str(), &info) != 0) {
        const int error = errno;
        // A new ticket file is made beside where it is named, after the commit.
        const std::string folder =
            path->find('/') == std::string::npos ? "." : path->substr(0, path->rfind('/') + 1);
        if (error != ENOENT || ::access(folder.c_str(), W_OK | X_OK) != 0) {
            std::cerr << "kzojob: --settings " << shown << ": "
                      << std::strerror(error != ENOENT ? error : errno) << "\n";
            return nullptr;
        }
        return platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    }
    if (const std::string problem = InputFileProblem(*path); !problem.empty()) {
        std::cerr << "kzojob: --settings " << shown << ": " << problem << "\n";
        return nullptr;
    }
    platform::TicketRef ticket;
    const int32_t status = platform::Ticket::readFromFile(*path, ticket);
    if (status > 0) {
        // The file could not be read: status is the errno value.
        std::cerr << "kzojob: --settings " << shown << ": " << platform::fileErrorText(status)
                  << "\n";
        return nullptr;
    }
    if (status != 0 || !ticket || ticket->kind() != platform::kPrintSettingsTicketKind) {
        std::cerr << "kzojob: " << shown << " is not a print-settings ticket (status " << status
                  << ")\n";
        return nullptr;
    }
    return ticket;
}

// The absolute form of path; nullopt when the working folder cannot be read.
std::optional<std::string> absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr)
        return std::nullopt;
    return std::string(folder) + "/" + path;
}

// Puts the host's items of the options into the session's tickets.
void fillHostItems(const MakeOptions& options, const std::string& makeAndModel,
                   platform::PrintSession& session, const platform::TicketRef& printSettings) {
    platform::HostPrintSetup setup;
    setup.makeAndModel = makeAndModel;
    setup.compiledPPD = options.ppd;
    setup.copies = options.copies;
    setup.layout = options.layout;
    setup.jobName = options.jobName;
    setup.orientation = options.orientation;
    setup.paperName = options.paper;
    platform::fillHostItems(session, kHostClient, setup, printSettings);
}

} // namespace

int makeJob(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[2]) == "--help") {
        usage();
        return 0;
    }
    const std::optional<MakeOptions> options = parseArguments(argc, argv);
    if (!options) {
        usage();
        return kExitUsage;
    }
    if (const std::string problem = InputFileProblem(options->ppd); !problem.empty()) {
        std::cerr << "kzojob: cannot read the PPD " << options->ppd << ": " << problem << "\n";
        return kExitUsage;
    }
    const std::optional<std::string> ppdPath = absolutePath(options->ppd);
    if (!ppdPath) {
        std::cerr << "kzojob: --ppd " << options->ppd << ": " << std::strerror(errno) << "\n";
        return kExitUsage;
    }
    // The named bundle, else the one built beside the tool, gives the strings and
    // the last-resort settings.
    platform::BundleRef bundle;
    if (options->bundle) {
        std::string error;
        bundle = platform::Bundle::open(*options->bundle, &error);
        if (!bundle) {
            std::cerr << "kzojob: " << BytesAsLatin1Text(*options->bundle)
                      << " is not a bundle: " << BytesAsLatin1Text(error) << "\n";
            return kExitUsage;
        }
    } else {
        bundle = OpenBuiltBundle();
    }
    if (const std::string error = UseSettingsOf(bundle); !error.empty()) {
        std::cerr << "kzojob: " << BytesAsLatin1Text(error) << "\n";
        return kExitUsage;
    }
    if (bundle)
        PDEBundle::InitBundle(std::move(bundle));
    const platform::TicketRef printSettings = readPrintSettings(options->settings);
    if (!printSettings)
        return kExitUsage;

    // As Initialize: a PPD that cannot be read, or whose *PCFileName the accepted
    // names do not hold, fails before the ticket is touched.
    std::unique_ptr<KZOPPD> model = ParseModel(options->ppd, kParseEverything, options->accepted);
    if (PPDWasUnreadable(*model)) {
        std::cerr << "kzojob: cannot read the PPD " << options->ppd << "\n";
        return kExitUsage;
    }
    if (!model->IsValidPrinterName()) {
        std::cerr << "kzojob: PPD file name not accepted: " << options->ppd << " (*PCFileName "
                  << (model->PCFileName() ? BytesAsLatin1Text(model->PCFileName()) : "missing")
                  << ")\n";
        return kExitUsage;
    }
    std::string makeAndModel;
    if (options->makeAndModel)
        makeAndModel = *options->makeAndModel;
    else if (model->ModelName() != nullptr)
        makeAndModel = model->ModelName();
    if (makeAndModel.empty()) {
        std::cerr << "kzojob: the PPD names no *ModelName; give --make-model\n";
        return kExitUsage;
    }
    const platform::StringRef makeAndModelText = text(makeAndModel);
    if (!makeAndModelText) {
        std::cerr << "kzojob: the PPD's *ModelName is not UTF-8; give --make-model\n";
        return kExitUsage;
    }
    const platform::StringRef client = CreateClientIdentifier(makeAndModelText.get());

    platform::PrintSession session;
    session.setCurrentPrinter(platform::Printer::create(
        text(options->printer),
        options->deviceUri ? platform::Url::parse(*options->deviceUri) : nullptr,
        platform::Url::fromPath(*ppdPath)));
    fillHostItems(*options, makeAndModel, session, printSettings);

    PrintSettingsTicket printSettingsTicket(&session);
    KZOJobTicket jobTicket(&printSettingsTicket, CreatePostscriptDataFileKey());

    // The values a previous commit saved come back before the job data is made,
    // as in the dialog.
    jobTicket.RestorePPDForAllKeys(model.get(), platform::String::fromUtf8(kPDEBundleID), client);
    const bool restored = jobTicket.GetLastStatus() == 0;

    PDEData jobData(&session, model.get(), nullptr);
    jobData.mValuesRestored = restored;
    int32_t status = jobData.mValid ? 0 : 1;
    if (status == 0) {
        jobData.RestoreNonPSSettings(printSettingsTicket);
        jobData.GetWatermarksFromPreferences();
        if (options->watermark)
            jobData.GetWatermarkList().SetSelectedIndex(*options->watermark);
        std::string error;
        if (!ApplySetValues(*model, options->values, error)) {
            std::cerr << "kzojob: " << error << "\n";
            return kExitUsage;
        }
        status = CommitJob(jobData, jobTicket, client).status;
    }

    // The ticket file keeps what a committed job leaves in the print settings; a
    // failed commit leaves the file as it was.
    nlohmann::ordered_json ticketPath = nullptr;
    if (options->settings && status == 0) {
        const int32_t written = printSettings->writeToFile(*options->settings);
        if (written != 0) {
            std::cerr << "kzojob: cannot write " << BytesAsLatin1Text(*options->settings) << ": "
                      << platform::fileErrorText(written) << "\n";
            status = platform::statusOfErrno(written);
        } else {
            ticketPath = BytesAsLatin1Text(*options->settings);
        }
    }

    nlohmann::ordered_json out = {
        {"status", status}, {"psDataFile", nullptr}, {"ticket", ticketPath}};
    if (!jobTicket.GetDataFilePath().empty())
        out["psDataFile"] = BytesAsLatin1Text(jobTicket.GetDataFilePath());
    std::cout << out.dump(2) << "\n";
    return status == 0 ? 0 : kExitCommitFailed;
}
