#pragma once

// The commit of a dialog's job, shared by the dialog's committing sync and the
// tools that commit a job without a dialog.

#include "platform/foundation/String.h"

#include <cstdint>

class KZOJobTicket;
class PDEData;

// Writes the job: the job data's PostScript data into jobTicket, the model's
// option values and the settings beyond the options into the print settings
// jobTicket wraps, both under client, then the PostScript data file, whose
// path goes into the print settings under client.
// A failed PostScript output answers its status and writes nothing else.
// Otherwise answers the status of saving the settings, or, when that succeeded
// but the data file could not be written or recorded, the job ticket's status
// (KZOJobTicket::kCannotMake when it has none): a job whose data is lost is not a
// committed job. When the data file could not be written or recorded, the print
// settings are put back as they were before the commit, values and settings
// included, so that they never pair new choices with an old data file.
int32_t CommitJob(PDEData& jobData, KZOJobTicket& jobTicket, const platform::StringRef& client);
