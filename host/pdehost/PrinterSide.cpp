/*
 * Builds one print job from the plug-in's data file and hands it to a file or a queue. PrintJob
 * reads the blocks, makes a placement of them, adds the page size feature, obtains a document and
 * places the blocks into it, all before anything is written or submitted. A step that fails
 * returns the outcome early, with ok still false and the reason in its error.
 */
#include "PrinterSide.h"

#include "host/cups/CupsJobSubmission.h"
#include "host/place/HostFeature.h"
#include "host/place/JobDataPlacement.h"
#include "host/place/JobFile.h"
#include "host/testpage/TestPage.h"

#include "pde/PostScriptDataFile.h"
#include "pde/PostScriptInjectionSite.h"

#include <ctime>
#include <sstream>

namespace {

// The options the job's feature blocks set, as (keyword, option) for the test page.
std::vector<std::pair<std::string, std::string>>
chosenOptions(const std::vector<PostScriptDataBlock>& blocks) {
    static const std::string kBegin = "%%BeginFeature: ";
    std::vector<std::pair<std::string, std::string>> options;
    for (const PostScriptDataBlock& block : blocks) {
        if (block.site != kPSSiteFeatureCode)
            continue;
        std::istringstream lines(block.bytes);
        for (std::string line; std::getline(lines, line);) {
            // Searching back from position 0 tests only the start of the line, so the comment does
            // not match further along.
            if (line.rfind(kBegin, 0) != 0)
                continue;
            std::istringstream words(line.substr(kBegin.size()));
            std::string keyword, option;
            words >> keyword >> option;
            // The line "%%BeginFeature: *Duplex None" gives ("*Duplex", "None"); when the second
            // word is missing, the option is an empty string.
            options.emplace_back(keyword, option);
        }
    }
    return options;
}

} // namespace

PrintOutcome PrintJob(const HostPrinter& printer, const HostOptions& options,
                      const std::string& dataFile, const PaperSize* paper,
                      const std::string& jobName) {
    PrintOutcome outcome;
    std::string& error = outcome.error;
    std::vector<PostScriptDataBlock> blocks;
    if (!ReadPostScriptDataFile(dataFile, blocks, error))
        return outcome;
    std::optional<JobDataPlacement> placement = JobDataPlacement::FromBlocks(blocks, error);
    if (!placement) {
        // FromBlocks is not given the path, so the file is named in the message here.
        error = dataFile + ": " + error;
        return outcome;
    }
    std::optional<HostFeature> pageSize =
        ReadPageSizeFeature(printer.ppdPath, paper != nullptr ? paper->name : "", error);
    if (!pageSize)
        return outcome;
    placement->SetHostFeature(std::move(*pageSize));

    std::string document;
    if (options.document) {
        std::optional<std::string> read = ReadWholeInput(*options.document, error);
        if (!read)
            return outcome;
        document = std::move(*read);
    } else {
        TestPageContent content;
        content.printer = printer.name;
        content.makeAndModel = printer.makeAndModel;
        content.date = TestPageDate(std::time(nullptr));
        content.options = chosenOptions(blocks);
        document = TestPageDocument(content);
    }
    std::optional<std::string> job = placement->Place(document, error);
    if (!job) {
        error =
            (options.document ? *options.document : std::string("the test page")) + ": " + error;
        return outcome;
    }

    // An output path takes precedence, and nothing is submitted then. main calls this only when an
    // output or a queue was given.
    if (options.output) {
        if (!WriteJobFile(*options.output, *job, error))
            return outcome;
        outcome.output = *options.output;
    } else if (printer.connection && printer.queue) {
        const CupsJobRequest request{jobName, {}};
        outcome.jobId = SubmitRawJob(*printer.connection, *printer.queue, request, *job, error);
        if (!outcome.jobId)
            return outcome;
    }
    outcome.ok = true;
    return outcome;
}
