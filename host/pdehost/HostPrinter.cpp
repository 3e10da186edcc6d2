/*
 * Fills one HostPrinter from either a PPD file or a CUPS queue. OpenHostPrinter takes the name,
 * device URI and PPD path from the chosen source; both ways then meet at reading the PPD's text,
 * which supplies the paper list and, if still needed, the model. Both scans of that text go line
 * by line through splitLine, so what it rejects is invisible to them. A failing step ends the
 * opening with a reason in error, and the half-filled printer is dropped with what it owns.
 */
#include "HostPrinter.h"

#include "host/place/JobFile.h"

#include <climits>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

// The parts of a PPD main keyword line "*Keyword Option/Translation: value".
struct PPDLine {
    // Keeps its asterisk, so comparisons are made with "*PageSize", not "PageSize".
    std::string keyword;
    std::string option;
    std::string translation;
    std::string value; // without its quotes
};

// Takes one line by itself: `*PageSize A4/ISO A4: "x"` gives keyword *PageSize, option A4,
// translation "ISO A4" and value x. Comments (*%), lines without an asterisk in front and lines
// without a colon give nullopt. The first colon ends the head; later ones stay in the value.
std::optional<PPDLine> splitLine(const std::string& line) {
    if (line.size() < 2 || line[0] != '*' || line[1] == '%')
        return std::nullopt;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    PPDLine parts;
    const std::string head = line.substr(0, colon);
    const std::size_t blank = head.find_first_of(" \t");
    parts.keyword = head.substr(0, blank);
    if (blank != std::string::npos) {
        std::string option = head.substr(blank + 1);
        const std::size_t slash = option.find('/');
        if (slash != std::string::npos) {
            parts.translation = option.substr(slash + 1);
            option.resize(slash);
        }
        parts.option = option;
    }
    std::string value = line.substr(colon + 1);
    const std::size_t first = value.find_first_not_of(" \t");
    value = first == std::string::npos ? std::string() : value.substr(first);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
        value.pop_back();
    // Both quotes must be on this line: a value that goes on over further lines keeps its opening
    // quote. The size test stops a lone quote from counting as both.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    parts.value = value;
    return parts;
}

// Reading stops at the first thing that is not a number, and the result counts only if exactly
// count values came before it.
std::optional<std::vector<double>> numbers(const std::string& text, std::size_t count) {
    std::istringstream in(text);
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    if (values.size() != count)
        return std::nullopt;
    return values;
}

// A plain join with the working folder: dots and links are not resolved and the file need not
// exist. If the folder cannot be found, path comes back as given.
std::string absolutePath(const std::string& path) {
    if (!path.empty() && path.front() == '/')
        return path;
    char folder[PATH_MAX];
    if (::getcwd(folder, sizeof folder) == nullptr)
        return path;
    return std::string(folder) + "/" + path;
}

// The first *ModelName line wins. Empty when there is none, which OpenHostPrinter reports as an
// error.
std::string modelName(const std::string& ppdText) {
    std::istringstream in(ppdText);
    for (std::string line; std::getline(in, line);)
        if (auto parts = splitLine(line); parts && parts->keyword == "*ModelName")
            return parts->value;
    return {};
}

} // namespace

std::vector<PaperSize> ReadPaperSizes(const std::string& ppdText, std::string& defaultPaper) {
    std::vector<PaperSize> papers;
    // Keyed by option and joined to the papers only after the whole text is read, so the three
    // kinds of line may come in any order.
    std::map<std::string, std::vector<double>> dimensions, areas;
    std::istringstream in(ppdText);
    for (std::string line; std::getline(in, line);) {
        const auto parts = splitLine(line);
        if (!parts)
            continue;
        // Left as the caller had it when the PPD has no such line; the last one wins when there
        // are several.
        if (parts->keyword == "*DefaultPageSize") {
            defaultPaper = parts->value;
        } else if (parts->keyword == "*PageSize" && !parts->option.empty()) {
            papers.push_back({parts->option,
                              parts->translation.empty() ? parts->option : parts->translation,
                              std::nullopt});
        } else if (parts->keyword == "*PaperDimension") {
            if (auto v = numbers(parts->value, 2))
                dimensions[parts->option] = *v;
        } else if (parts->keyword == "*ImageableArea") {
            if (auto v = numbers(parts->value, 4))
                areas[parts->option] = *v;
        }
    }
    for (PaperSize& paper : papers) {
        const auto size = dimensions.find(paper.name);
        // Without a usable *PaperDimension the paper is still offered, but its rect stays nullopt.
        if (size == dimensions.end())
            continue;
        const double width = size->second[0];
        const double height = size->second[1];
        // Without an imageable area the whole sheet counts as printable. Areas are left, bottom,
        // right, top from the sheet's bottom-left corner, so the vertical values are turned over:
        // a 595 by 842 sheet with area 18 18 577 824 gives -(842 - 824) = -18, -18, 824 and 595 -
        // 18 = 577.
        std::vector<double> area{0, 0, width, height};
        if (const auto imageable = areas.find(paper.name); imageable != areas.end())
            area = imageable->second;
        // Measured from the imageable area's top-left corner, y growing downward.
        paper.rect = platform::PaperRect{-(height - area[3]), -area[0], area[3], width - area[0]};
    }
    return papers;
}

// Without a queue, options.ppd must be set: it is dereferenced untested.
std::optional<HostPrinter> OpenHostPrinter(const HostOptions& options, std::string& error) {
    HostPrinter printer;
    if (options.queue) {
        printer.connection = CupsConnection::Open("", error);
        if (!printer.connection)
            return std::nullopt;
        printer.queue = ReadCupsQueue(*printer.connection, *options.queue, error);
        if (!printer.queue)
            return std::nullopt;
        printer.fetchedPPD = CupsQueuePPD::Fetch(*printer.connection, *options.queue, error);
        if (!printer.fetchedPPD)
            return std::nullopt;
        printer.name = printer.queue->name;
        printer.makeAndModel = printer.queue->makeAndModel;
        printer.deviceUri = printer.queue->deviceUri;
        // The path is that of the fetched file, so fetchedPPD has to live as long as ppdPath is
        // used.
        printer.ppdPath = printer.fetchedPPD->Path();
    } else {
        printer.name = options.printer;
        printer.ppdPath = absolutePath(*options.ppd);
        printer.deviceUri = options.deviceUri.value_or("");
    }
    const std::optional<std::string> text = ReadWholeInput(printer.ppdPath, error);
    if (!text) {
        error = "cannot read the PPD: " + error;
        return std::nullopt;
    }
    // The queue's own model comes first, then --make-model, then the PPD's *ModelName.
    if (printer.makeAndModel.empty())
        printer.makeAndModel = options.makeAndModel.value_or(modelName(*text));
    if (printer.makeAndModel.empty()) {
        error = "the PPD names no *ModelName; give --make-model";
        return std::nullopt;
    }
    printer.papers = ReadPaperSizes(*text, printer.defaultPaper);
    return printer;
}
