#include "pde/PDECommit.h"

#include "pde/KZOJobTicket.h"
#include "pde/PDEData.h"

#include "platform/printing/Ticket.h"

#include <utility>

CommitResult CommitJob(PDEData& jobData, KZOJobTicket& jobTicket,
                       const platform::StringRef& client) {
    CommitResult result;
    auto fail = [&result](CommitStep step, int32_t status) {
        if (result.failedStep == CommitStep::kNone && status != 0)
            result = {status, step};
    };

    fail(CommitStep::kPostScriptOutput, jobData.OutPostscriptData(jobTicket));
    if (result.failedStep != CommitStep::kNone)
        return result;

    // What the print settings hold before anything of this commit is saved.
    PrintSettingsTicket* printSettings = jobTicket.GetPrintSettingsTicket();
    platform::Ticket* ticket = printSettings != nullptr ? printSettings->GetTicket() : nullptr;
    platform::Ticket::ItemSet before;
    if (ticket != nullptr)
        before = ticket->items();

    // The option values: the only persistent form of the user's choices.
    if (jobData.GetModel() != nullptr)
        fail(CommitStep::kOptionValues, jobTicket.SavePPDForAllKeys(jobData.GetModel(), client));

    fail(CommitStep::kSettings,
         printSettings != nullptr ? jobData.SaveNonPSSettings(*printSettings, client.get()) : -1);

    if (!jobTicket.Save(client)) {
        // The new choices must not stand beside the old data file, which the
        // printer side would print for them: the ticket goes back as it was.
        if (ticket != nullptr)
            ticket->replaceItems(std::move(before));
        const int32_t status = jobTicket.GetLastStatus();
        fail(CommitStep::kDataFile, status != 0 ? status : KZOJobTicket::kCannotMake);
    }
    return result;
}
