// The workflow upload: the job data hands the job to the printer's workflow
// server through the workflow client library and puts the server's new job
// identifier into the options that carry it with the job's feature code.

#include "pde/PDEData.h"

#include "pde/JobTicket.h"
#include "pde/PDESession.h"
#include "pde/WideText.h"
#include "pde/WorkflowClientLibrary.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"

#include "platform/foundation/Settings.h"

#include <cstddef>
#include <optional>
#include <string.h>
#include <string>
#include <string_view>

namespace {

// The longest server address, user name and password, and the longest workflow
// name, workflow folder and job name, in bytes of UTF-8.
constexpr std::size_t kCredentialLimit = 127;
constexpr std::size_t kWorkflowTextLimit = 255;
constexpr std::size_t kJobNameLimit = 255;

// The print-settings item that holds the job's name.
constexpr std::string_view kJobNameKey = "com.apple.print.JobInfo.PMJobName";

// Overwrites the password text of ours when the upload ends, so that it does
// not linger in freed memory.
class WipeOnExit {
public:
    explicit WipeOnExit(std::optional<std::string>& text) : mText(text) {}
    ~WipeOnExit() {
        if (mText)
            ::explicit_bzero(mText->data(), mText->size());
    }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    std::optional<std::string>& mText;
};

// The current value of the option keyword as UTF-8; nullopt when the model has
// no such option, the option has no value, or the value is longer than limit
// bytes (a cut address, password or name would name something else).
std::optional<std::string> readOption(PPDXControls& controls, const char* keyword,
                                      std::size_t limit) {
    PPDXControl* control = controls.Find(keyword);
    if (control == nullptr)
        return std::nullopt;
    const platform::StringRef value = control->CopyCurrentControlValueString();
    if (!value)
        return std::nullopt;
    std::string text = value->utf8();
    if (text.size() > limit) {
        ::explicit_bzero(text.data(), text.size());
        return std::nullopt;
    }
    return text;
}

// The job's name from the session's print settings as UTF-8, at most
// kJobNameLimit bytes; empty when the ticket or the item is missing.
std::string jobName(const platform::PrintSession* session) {
    platform::TicketRef printSettings;
    if (MyGetTicket(session, kPMPrintSettingsTicket, printSettings) != 0 || !printSettings)
        return {};
    platform::StringRef name;
    if (printSettings->getString(kJobNameKey, name) != 0 || !name)
        return {};
    return std::string(Utf8Prefix(name->utf8(), kJobNameLimit));
}

// Sets the option keyword, when the model has it, to value.
void setOption(PPDXControls& controls, const char* keyword, const platform::String& value) {
    if (PPDXControl* control = controls.Find(keyword))
        control->SetCurrentControlWithCFString(&value);
}

} // namespace

int32_t PDEData::UploadMervaneXMLFiles(int32_t mode) {
    const platform::Setting<std::string> path = platform::Settings::current()->workflowLibrary();
    if (!path)
        return 0;
    WorkflowClientLibrary library(path.value());
    if (!library.IsLoaded())
        return 0;
    // A library that lacks an entry point cannot take the job.
    if (!library.HasEntryPoints() || mModel == nullptr || mModel->GetControls() == nullptr)
        return library.Unload();
    PPDXControls& controls = *mModel->GetControls();
    // The upload's options are mostly hidden special options of the PPD, which the
    // walks of the panel's display options leave out.
    const ScopedDisplayOptions everything(kDisplayEverything);

    const auto address = readOption(controls, "*KZIP", kCredentialLimit);
    const auto user = readOption(controls, "*KZUserName", kCredentialLimit);
    std::optional<std::string> password = readOption(controls, "*KZUserPassword", kCredentialLimit);
    const WipeOnExit wipePassword(password);
    const auto workflow = readOption(controls, "*KZWorkflowName", kWorkflowTextLimit);
    const auto folder = readOption(controls, "*KZWorkflowFolder", kWorkflowTextLimit);
    // The workflow name also names the description file in /tmp: a name with a
    // "/" would put it somewhere else.
    if (!address || !user || !password || !workflow || !folder ||
        workflow->find('/') != std::string::npos)
        return library.Unload();

    MVSessionHandle session = 0;
    library.OpenSession()(address->c_str(), user->c_str(), password->c_str(), kMVSessionLanguage,
                          &session, 0);
    if (session == 0)
        return library.Unload();

    const std::string name = jobName(mSession);
    if (mode == kWorkflowCreateJob) {
        const std::string descriptionFile = "/tmp/" + *workflow + ".xml";
        char newJobId[kMVJobIdBufferSize] = {};
        const int32_t status = library.CreateNewJobEx()(session, folder->c_str(), name.c_str(),
                                                        descriptionFile.c_str(), newJobId);
        newJobId[kMVJobIdLimit] = '\0';
        // A job the server did not create has no identifier to pass on.
        const platform::StringRef identifier =
            status == 0 && newJobId[0] != '\0' ? platform::String::fromUtf8(newJobId) : nullptr;
        if (identifier) {
            setOption(controls, "*KZMervaneJobId", *identifier);
            setOption(controls, "*KZMVNewJobID", *identifier);
        }
    }

    library.CloseSession()(session);
    return library.Unload();
}
