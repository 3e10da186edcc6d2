#include "pde/PDECommit.h"

#include "pde/KZOJobTicket.h"
#include "pde/PDEData.h"

#include "platform/printing/Ticket.h"

#include <utility>

int32_t CommitJob(PDEData& jobData, KZOJobTicket& jobTicket, const platform::StringRef& client) {
    const int32_t output = jobData.OutPostscriptData(jobTicket);
    if (output != 0)
        return output;

    // What the print settings hold before anything of this commit is saved.
    PrintSettingsTicket* printSettings = jobTicket.GetPrintSettingsTicket();
    platform::Ticket* ticket = printSettings != nullptr ? printSettings->GetTicket() : nullptr;
    platform::Ticket::ItemSet before;
    if (ticket != nullptr)
        before = ticket->items();

    // The option values: the only persistent form of the user's choices. Their
    // status is not the commit's; the settings' save below is.
    if (jobData.GetModel() != nullptr)
        jobTicket.SavePPDForAllKeys(jobData.GetModel(), client);

    int32_t status = -1;
    if (printSettings != nullptr)
        status = jobData.SaveNonPSSettings(*printSettings, client.get());

    if (!jobTicket.Save(client)) {
        // The new choices must not stand beside the old data file, which the
        // printer side would print for them: the ticket goes back as it was.
        if (ticket != nullptr)
            ticket->replaceItems(std::move(before));
        if (status == 0) {
            status = jobTicket.GetLastStatus();
            if (status == 0)
                status = KZOJobTicket::kCannotMake;
        }
    }
    return status;
}
