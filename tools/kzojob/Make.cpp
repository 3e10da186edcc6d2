// kzojob make --ppd FILE [--printer NAME] [--make-model TEXT] [--device-uri URI]
//             [--settings TICKET.plist] [--set KEY=VALUE]... [--orientation 1|2|3|4]
//             [--layout ROWSxCOLUMNS] [--copies N] [--job-name TEXT] [--paper NAME]
//             [--select-watermark INDEX] [--accept NAME]... [--bundle DIR]
//
// Builds a print session for the printer (name "Sample" unless given, make and
// model the PPD's *ModelName unless given) with its tickets: the print settings
// read from TICKET.plist (an empty ticket when the file does not exist yet), the
// page format from the options. Parses the PPD into the model as the session
// does, restores the option values and settings the ticket holds, reads the printer's watermarks
// from the user's printer address list (below HOME), selects the one given by
// --select-watermark (from 0), applies each --set to the control of that
// keyword, commits the job as the dialog's sync does, writes the
// print settings back to TICKET.plist and prints
//   { "status": int, "psDataFile": str|null, "ticket": str|null }
// --bundle names the plug-in bundle whose strings give the server language and
// whose Resources/Settings.plist is the last-resort settings file; without it,
// the bundle built beside the tool (<build>/KZOPDE.plugin) serves.
//
// Exit status: 0 when the commit answered 0, 1 when it did not, 2 for a usage
// error, a PPD that cannot be read or a ticket file that is not a ticket.

#include "Make.h"

#include "ToolSupport.h"

#include "pde/JobTicket.h"
#include "pde/KZOJobTicket.h"
#include "pde/KZOWatermarkList.h"
#include "pde/PDEBundle.h"
#include "pde/PDECommit.h"
#include "pde/PDEData.h"
#include "pde/PDEIdentity.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Url.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Ticket.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int kExitCommitFailed = 1;
constexpr int kExitUsage = 2;

// The host's own items of the tickets.
constexpr const char* kHostClient = "com.kzo.kzojob";
constexpr const char* kMakeAndModelKey = "com.apple.print.PrinterInfo.PMMakeAndModelName";
constexpr const char* kCompiledPPDKey = "com.apple.print.PrinterInfo.PMCompiledPPD";
constexpr const char* kCopiesKey = "com.apple.print.PrintSettings.PMCopies";
constexpr const char* kLayoutRowsKey = "com.apple.print.PrintSettings.PMLayoutRows";
constexpr const char* kLayoutColumnsKey = "com.apple.print.PrintSettings.PMLayoutColumns";
constexpr const char* kJobNameKey = "com.apple.print.JobInfo.PMJobName";
constexpr const char* kOrientationKey = "com.apple.print.PageFormat.PMOrientation";
constexpr const char* kPaperInfoKey = "com.apple.print.PaperInfoTicket";
constexpr const char* kPaperNameKey = "com.apple.print.PaperInfo.ppd.PMPaperName";

struct MakeOptions {
    std::string ppd;
    std::string printer = "Sample";
    std::optional<std::string> makeAndModel;
    std::optional<std::string> deviceUri;
    std::optional<std::string> settings;
    std::vector<std::pair<std::string, std::string>> values;
    std::optional<int32_t> orientation;
    std::optional<std::pair<int32_t, int32_t>> layout;
    std::optional<int32_t> copies;
    std::optional<std::string> jobName;
    std::optional<std::string> paper;
    std::optional<int32_t> watermark;
    std::vector<std::string> accepted;
    std::optional<std::string> bundle;
};

// The parser reports the PPD's encoding on standard output; the JSON answer
// must be the only thing there.
class StdoutToStderr {
public:
    StdoutToStderr() {
        std::fflush(stdout);
        mSaved = ::dup(STDOUT_FILENO);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~StdoutToStderr() {
        std::fflush(stdout);
        if (mSaved >= 0) {
            ::dup2(mSaved, STDOUT_FILENO);
            ::close(mSaved);
        }
    }
    StdoutToStderr(const StdoutToStderr&) = delete;
    StdoutToStderr& operator=(const StdoutToStderr&) = delete;

private:
    int mSaved;
};

void usage() {
    std::cerr << "usage: kzojob make --ppd FILE [--printer NAME] [--make-model TEXT]\n"
                 "                   [--device-uri URI] [--settings TICKET.plist]\n"
                 "                   [--set KEY=VALUE]... [--orientation 1|2|3|4]\n"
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
        if (arg == "--ppd") {
            options.ppd = value;
        } else if (arg == "--printer") {
            options.printer = value;
        } else if (arg == "--make-model") {
            options.makeAndModel = value;
        } else if (arg == "--device-uri") {
            options.deviceUri = value;
        } else if (arg == "--settings") {
            options.settings = value;
        } else if (arg == "--set") {
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0)
                return fail("--set needs KEY=VALUE, not '" + value + "'");
            options.values.emplace_back(value.substr(0, equals), value.substr(equals + 1));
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
            return fail("unexpected argument '" + arg + "'");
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
// does not exist yet. Null, with a message, for a file that is not a ticket.
platform::TicketRef readPrintSettings(const std::optional<std::string>& path) {
    if (!path || !std::filesystem::exists(*path))
        return platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    platform::TicketRef ticket;
    const int32_t status = platform::Ticket::readFromFile(*path, ticket);
    if (status != 0 || !ticket || ticket->kind() != platform::kPrintSettingsTicketKind) {
        std::cerr << "kzojob: " << *path << " is not a print-settings ticket (status " << status
                  << ")\n";
        return nullptr;
    }
    return ticket;
}

// Puts the host's items of the options into the session's tickets.
void fillHostItems(const MakeOptions& options, const std::string& makeAndModel,
                   platform::PrintSession& session, const platform::TicketRef& printSettings) {
    auto printerInfo = platform::Ticket::create(std::string(platform::kPrinterInfoTicketKind));
    printerInfo->setString(kHostClient, kMakeAndModelKey, text(makeAndModel));
    printerInfo->setString(kHostClient, kCompiledPPDKey, text(options.ppd));
    session.setTicket(platform::kSessionPrinterInfoTicket, printerInfo);

    if (options.copies)
        printSettings->setInt32(kHostClient, kCopiesKey, *options.copies);
    if (options.layout) {
        printSettings->setInt32(kHostClient, kLayoutRowsKey, options.layout->first);
        printSettings->setInt32(kHostClient, kLayoutColumnsKey, options.layout->second);
    }
    if (options.jobName)
        printSettings->setString(kHostClient, kJobNameKey, text(*options.jobName));
    session.setTicket(platform::kSessionPrintSettingsTicket, printSettings);

    auto pageFormat = platform::Ticket::create(std::string(platform::kPageFormatTicketKind));
    if (options.orientation)
        pageFormat->setInt32(kHostClient, kOrientationKey, *options.orientation);
    if (options.paper) {
        auto paperInfo = platform::Ticket::create(std::string(platform::kPaperInfoTicketKind));
        paperInfo->setString(kHostClient, kPaperNameKey, text(*options.paper));
        pageFormat->setTicket(kHostClient, kPaperInfoKey, paperInfo);
    }
    session.setTicket(platform::kSessionPageFormatTicket, pageFormat);
}

std::unique_ptr<KZOPPD> parseModel(const std::string& ppd,
                                   const std::vector<std::string>& accepted) {
    platform::ArrayRef names;
    if (!accepted.empty()) {
        std::vector<platform::ValueRef> values;
        for (const std::string& name : accepted)
            if (platform::StringRef value = text(name))
                values.push_back(value);
        names = platform::Array::create(std::move(values));
    }
    const ScopedDisplayOptions session(kDisplayDefault);
    StdoutToStderr quiet;
    return std::make_unique<KZOPPD>(ppd, kParseEverything, names.get());
}

// Each value goes to the control of that keyword, looked up among all controls.
bool applyValues(KZOPPD& model, const std::vector<std::pair<std::string, std::string>>& values) {
    const ScopedDisplayOptions everything(kDisplayEverything);
    bool applied = true;
    for (const auto& [keyword, value] : values) {
        PPDXControl* control =
            model.GetControls() ? model.GetControls()->Lookup(keyword.c_str()) : nullptr;
        const platform::StringRef valueText = text(value);
        if (!control || !valueText) {
            std::cerr << "kzojob: " << (control ? "value of " : "no control ") << keyword
                      << (control ? " is not UTF-8" : " in the PPD") << "\n";
            applied = false;
            break;
        }
        control->SetCurrentControlWithCFString(valueText.get());
    }
    return applied;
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
    if (::access(options->ppd.c_str(), R_OK) != 0) {
        std::cerr << "kzojob: cannot read " << options->ppd << "\n";
        return kExitUsage;
    }
    // The named bundle, else the one built beside the tool, gives the strings and
    // the last-resort settings.
    platform::BundleRef bundle;
    if (options->bundle) {
        std::string error;
        bundle = platform::Bundle::open(*options->bundle, &error);
        if (!bundle) {
            std::cerr << "kzojob: " << *options->bundle << " is not a bundle: " << error << "\n";
            return kExitUsage;
        }
    } else {
        bundle = OpenBuiltBundle();
    }
    UseSettingsOf(bundle);
    if (bundle)
        PDEBundle::InitBundle(std::move(bundle));
    const platform::TicketRef printSettings = readPrintSettings(options->settings);
    if (!printSettings)
        return kExitUsage;

    std::unique_ptr<KZOPPD> model = parseModel(options->ppd, options->accepted);
    std::string makeAndModel;
    if (options->makeAndModel)
        makeAndModel = *options->makeAndModel;
    else if (model->ModelName() != nullptr)
        makeAndModel = model->ModelName();
    if (makeAndModel.empty()) {
        std::cerr << "kzojob: the PPD names no *ModelName; give --make-model\n";
        return kExitUsage;
    }
    const platform::StringRef client = CreateClientIdentifier(text(makeAndModel).get());

    const std::string ppdPath = std::filesystem::absolute(options->ppd).string();
    platform::PrintSession session;
    session.setCurrentPrinter(platform::Printer::create(
        text(options->printer),
        options->deviceUri ? platform::Url::parse(*options->deviceUri) : nullptr,
        platform::Url::fromPath(ppdPath)));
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
        if (!applyValues(*model, options->values))
            return kExitUsage;
        status = CommitJob(jobData, jobTicket, client);
    }

    nlohmann::ordered_json ticketPath = nullptr;
    if (options->settings) {
        const int32_t written = printSettings->writeToFile(*options->settings);
        if (written != 0) {
            std::cerr << "kzojob: cannot write " << *options->settings << " (status " << written
                      << ")\n";
            if (status == 0)
                status = written;
        } else {
            ticketPath = *options->settings;
        }
    }

    nlohmann::ordered_json out = {
        {"status", status}, {"psDataFile", nullptr}, {"ticket", ticketPath}};
    if (!jobTicket.GetDataFilePath().empty())
        out["psDataFile"] = jobTicket.GetDataFilePath();
    std::cout << out.dump(2) << "\n";
    return status == 0 ? 0 : kExitCommitFailed;
}
