// Parses arbitrary bytes as a printer's PPD and walks the model it builds: every
// control's value string and PostScript, and the constraint question for every
// choice item. (The saved-value form is left out: a job note's is encrypted
// with a key derivation far too slow to run per input.)

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"
#include "PPDX/ScopedDisplayOptions.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The parser reads a PPD from a file, so each input is written to one file of
// this process, in memory where the system offers it.
const std::string& inputPath() {
    static const std::string path = [] {
        const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/kzoppd-fuzz-" + std::to_string(getpid()) + ".ppd";
    }();
    return path;
}

void walk(KZOPPD& model) {
    PPDXControls* controls = model.GetControls();
    if (!controls)
        return;
    // The walk keeps its own place: the constraint question's searches of the
    // controls do not disturb it.
    for (PPDXControl* control : controls->Shown()) {
        platform::StringRef value = control->CopyCurrentControlValueString();
        (void)value;
        std::string code = control->PostScriptData();
        (void)code;
        if (auto* popup = dynamic_cast<PPDXPopupControl*>(control)) {
            for (const _PopupItem& item : popup->Items())
                (void)model.IsKVConstrained(control->Keyword(),
                                            static_cast<const char*>(item.mKeyword));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = inputPath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    {
        KZOPPD model(path, kParseEverything);
        (void)model.IsValidPPD();
        const ScopedDisplayOptions everything(kDisplayEverything);
        walk(model);
    }
    return 0;
}
