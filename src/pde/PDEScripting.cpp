/*
 * Lets a scripted host set or read one control of a live dialog's model. Both calls go through
 * findControl, which checks the context, the keyword, the model and the control in that order, and
 * then work on the control itself. An exception becomes the out-of-memory status, so none crosses
 * the C entry points.
 */
#include "pde/PDEScripting.h"

#include "pde/PDEDialogExtension.h"
#include "pde/ProjectPDE.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/ScopedDisplayOptions.h"

#include "platform/foundation/HostStatus.h"
#include "platform/foundation/String.h"

#include <algorithm>
#include <cstring>

namespace {

// The control keyword names in the context's model, or a status.
int32_t findControl(platform::DialogExtensionContext context, const char* keyword,
                    PPDXControl*& out) {
    out = nullptr;
    // The context is checked as a bare address before the cast, because calling a method on a
    // dialog that is gone would be undefined.
    if (!ProjectPDE::IsLive(context))
        return kPDEInvalidContext;
    if (keyword == nullptr)
        return platform::kBadParameter;
    KZOPPD* model = static_cast<ProjectPDE*>(context)->GetModel();
    if (model == nullptr || model->GetControls() == nullptr)
        return kPDEScriptNoModel;
    // The guard has to be in place before the lookup, or a control left out by the current display
    // options might not be found.
    const ScopedDisplayOptions everything(kDisplayEverything);
    out = model->GetControls()->Lookup(keyword);
    return out != nullptr ? 0 : kPDEScriptNoControl;
}

} // namespace

int32_t PDEScriptSetValue(platform::DialogExtensionContext context, const char* keyword,
                          const char* value) {
    try {
        PPDXControl* control = nullptr;
        // The control is looked up before the value is examined, so an unknown keyword with a null
        // value answers kPDEScriptNoControl.
        if (const int32_t status = findControl(context, keyword, control); status != 0)
            return status;
        const platform::StringRef text =
            value != nullptr ? platform::String::fromUtf8(value) : nullptr;
        if (!text)
            return platform::kBadParameter;
        control->SetCurrentControlWithCFString(text.get());
        return 0;
    } catch (...) {
        return platform::kOutOfMemory;
    }
}

int32_t PDEScriptCopyValue(platform::DialogExtensionContext context, const char* keyword,
                           char* buffer, std::size_t size, std::size_t* length) {
    try {
        PPDXControl* control = nullptr;
        if (const int32_t status = findControl(context, keyword, control); status != 0)
            return status;
        const platform::StringRef value = control->CopyCurrentControlValueString();
        const std::string text = value ? value->utf8() : std::string();
        // The full length is reported even when the buffer is null or too small, so a caller can
        // ask for it first and then pass length + 1 bytes.
        if (length != nullptr)
            *length = text.size();
        if (buffer != nullptr && size > 0) {
            // One byte is kept for the NUL: with size 4, "Letter" is copied as "Let". The test for
            // size above 0 keeps size - 1 from wrapping.
            const std::size_t copied = std::min(size - 1, text.size());
            std::memcpy(buffer, text.data(), copied);
            buffer[copied] = '\0';
        }
        return 0;
    } catch (...) {
        return platform::kOutOfMemory;
    }
}
