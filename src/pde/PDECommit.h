#pragma once

// The commit of a dialog's job, shared by the dialog's committing sync and the
// tools that commit a job without a dialog.

#include "platform/foundation/String.h"

#include <cstdint>

class KZOJobTicket;
class PDEData;

// The steps of a commit, in order; a result names the first that failed.
enum class CommitStep {
    kNone,             // every step succeeded
    kPostScriptOutput, // the job data's PostScript output (nothing else is written)
    kOptionValues,     // saving the option values in the print settings
    kSettings,         // saving the settings beyond the options
    kDataFile,         // writing the PostScript data file or recording its path
};

struct CommitResult {
    int32_t status = 0; // 0, or the status of failedStep
    CommitStep failedStep = CommitStep::kNone;
};

// Writes the job: the job data's PostScript data into jobTicket, the model's
// option values and the settings beyond the options into the print settings
// jobTicket wraps, both under client, then the PostScript data file, whose
// path goes into the print settings under client.
// A failed PostScript output answers its status and writes nothing else.
// Otherwise every later step is tried, and the result is the first that failed
// with its status (for the data file the job ticket's status, or
// KZOJobTicket::kCannotMake when it has none): a job whose data or choices are
// lost is not a committed job. When the data file could not be written or
// recorded, the print settings are put back as they were before the commit,
// values and settings included, so that they never pair new choices with an old
// data file.
CommitResult CommitJob(PDEData& jobData, KZOJobTicket& jobTicket,
                       const platform::StringRef& client);
