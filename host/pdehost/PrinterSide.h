#pragma once

// What Print does after the committing sync: the printer side. The blocks of the
// PostScript data file are placed (as this user, who alone can read the file)
// into the document, --document or a one-page test page, and the job goes raw to
// the CUPS queue, or into --output.

#include "HostOptions.h"
#include "HostPrinter.h"

#include <optional>
#include <string>

struct PrintOutcome {
    bool ok = false;
    std::string error;                 // one line when not ok
    std::optional<std::string> output; // the job file written
    std::optional<int> jobId;          // the job made on the queue
};

// Places the data file into the document and writes or submits the job. paper is
// the page size the host chose (null: the PPD's default).
PrintOutcome PrintJob(const HostPrinter& printer, const HostOptions& options,
                      const std::string& dataFile, const PaperSize* paper,
                      const std::string& jobName);
