/*
 * Turns pdehost's command line into HostOptions in a single pass, then checks the combinations
 * that depend on several options. Numbers, layouts, the device URI and the queue name are
 * validated as they are read; file names and other texts are stored as given. The first mistake
 * ends the parse with a message in error, and a repeated option replaces its earlier value.
 */
#include "HostOptions.h"

#include "host/cups/CupsQueueName.h"

#include "platform/foundation/Url.h"

#include <cstdlib>
#include <string_view>

namespace {

// Accepts text only if strtol uses it to the end: "12" passes, while "12x" stops at the "x". Empty
// text needs its own test, since strtol would give 0 with end at the terminator. A number too
// large for long is clamped and fails the range, so the cast to int32_t loses nothing.
std::optional<int32_t> number(const std::string& text, int32_t minimum, int32_t maximum) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < minimum || value > maximum)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

} // namespace

const char* HostUsage() {
    return "usage: pdehost (--ppd FILE [--printer NAME] [--make-model TEXT] [--device-uri URI]\n"
           "                | --queue NAME)\n"
           "               [--bundle DIR | --plugins FOLDER] [--settings TICKET.plist]\n"
           "               [--copies N] [--orientation 1|2|3|4] [--layout ROWSxCOLUMNS]\n"
           "               [--paper NAME] [--job-name TEXT] [--job-properties PROGRAM]\n"
           "               [--script FILE] [--snapshot OUT.png]\n"
           "               [--document FILE.ps] [--output JOB.ps]\n"
           "The host print dialog: loads the plug-in, shows its pane for the printer and\n"
           "prints. --queue takes the printer from the running CUPS server and prints to\n"
           "it; --output writes the job to a file instead. Prints one JSON object with\n"
           "the status of every plug-in operation. --job-properties makes the panel's Job\n"
           "Properties button start PROGRAM (such as the build's peers/jobprops).\n"
           "Needs a display (xvfb-run).\n";
}

std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error) {
    HostOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help returns at once, so it works without a printer and ignores whatever follows it.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        }
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument '" + arg + "'";
            return std::nullopt;
        }
        // Past this point each option takes a value, so the test comes before the name is looked
        // at: an unknown option at the end is reported as needing a value. An empty value counts
        // as missing.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).empty()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        // Stepping i here keeps the value from being read as an option in the next round, even if
        // it begins with "--".
        const std::string value = argv[++i];
        if (arg == "--bundle") {
            options.bundle = value;
        } else if (arg == "--plugins") {
            options.plugins = value;
        } else if (arg == "--ppd") {
            options.ppd = value;
        } else if (arg == "--printer") {
            options.printer = value;
        } else if (arg == "--make-model") {
            options.makeAndModel = value;
        } else if (arg == "--device-uri") {
            // The parse result serves only as a test; the text is stored as typed.
            if (!platform::Url::parse(value)) {
                error = "--device-uri needs a URI, not '" + value + "'";
                return std::nullopt;
            }
            options.deviceUri = value;
        } else if (arg == "--queue") {
            if (!IsCupsQueueName(value)) {
                error = "--queue needs a CUPS queue name, not '" + value + "'";
                return std::nullopt;
            }
            options.queue = value;
        } else if (arg == "--settings") {
            options.settings = value;
        } else if (arg == "--copies") {
            const auto copies = number(value, 1, 9999);
            if (!copies) {
                error = "--copies needs a number from 1 to 9999, not '" + value + "'";
                return std::nullopt;
            }
            options.copies = *copies;
        } else if (arg == "--orientation") {
            const auto orientation = number(value, 1, 4);
            if (!orientation) {
                error = "--orientation needs 1, 2, 3 or 4, not '" + value + "'";
                return std::nullopt;
            }
            options.orientation = *orientation;
        } else if (arg == "--layout") {
            // Splits at the first "x": "2x3" gives rows 2 and columns 3. In "2x3x4" the columns
            // would be "3x4", which number refuses, and in "x3" the rows are empty. Each side may
            // be 1 to 100.
            const std::size_t x = value.find('x');
            const auto rows =
                x == std::string::npos ? std::nullopt : number(value.substr(0, x), 1, 100);
            const auto columns =
                x == std::string::npos ? std::nullopt : number(value.substr(x + 1), 1, 100);
            if (!rows || !columns) {
                error = "--layout needs ROWSxCOLUMNS, not '" + value + "'";
                return std::nullopt;
            }
            options.layout = {*rows, *columns};
        } else if (arg == "--paper") {
            options.paper = value;
        } else if (arg == "--job-name") {
            options.jobName = value;
        } else if (arg == "--job-properties") {
            options.jobProperties = value;
        } else if (arg == "--script") {
            options.script = value;
        } else if (arg == "--snapshot") {
            options.snapshot = value;
        } else if (arg == "--document") {
            options.document = value;
        } else if (arg == "--output") {
            options.output = value;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // The two are equal when both are given or both are missing, so this one test demands exactly
    // one source for the printer.
    if (options.ppd.has_value() == options.queue.has_value()) {
        error = "give the printer with --ppd FILE or --queue NAME (one of them)";
        return std::nullopt;
    }
    // These checks wait until the loop is done because the options may come in any order.
    if (options.queue && (options.makeAndModel || options.deviceUri)) {
        error = "--make-model and --device-uri come from the server with --queue";
        return std::nullopt;
    }
    // Giving neither is accepted, and both fields then stay unset for the caller to deal with.
    if (options.bundle && options.plugins) {
        error = "give --bundle DIR or --plugins FOLDER, not both";
        return std::nullopt;
    }
    return options;
}
