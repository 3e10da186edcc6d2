#include "pde/PDECommit.h"

#include "pde/KZOJobTicket.h"
#include "pde/PDEData.h"

int32_t CommitJob(PDEData& jobData, KZOJobTicket& jobTicket, const platform::StringRef& client) {
    const int32_t output = jobData.OutPostscriptData(jobTicket);
    if (output != 0)
        return output;

    // The option values: the only persistent form of the user's choices. Their
    // status is not the commit's; the settings' save below is.
    if (jobData.GetModel() != nullptr)
        jobTicket.SavePPDForAllKeys(jobData.GetModel(), client);

    PrintSettingsTicket* printSettings = jobTicket.GetPrintSettingsTicket();
    int32_t status = -1;
    if (printSettings != nullptr)
        status = jobData.SaveNonPSSettings(*printSettings, client.get());

    if (!jobTicket.Save(client) && status == 0) {
        status = jobTicket.GetLastStatus();
        if (status == 0)
            status = KZOJobTicket::kCannotMake;
    }
    return status;
}
