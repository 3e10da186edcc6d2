// Parses arbitrary bytes as a printer's PPD and walks the model it builds: every
// control's value string and PostScript, and the constraint question for every
// choice item. (The saved-value form is left out: a job note's is encrypted
// with a key derivation far too slow to run per input.)

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXPopupControl.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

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
    // The constraint question searches the controls, which moves their cursor:
    // take the list first.
    std::vector<PPDXControl*> shown;
    for (PPDXControl* control = controls->First(); control; control = controls->Next())
        shown.push_back(control);
    for (PPDXControl* control : shown) {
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

    const _DISPLAY_OPTIONS_ saved = KZOPPD::Options();
    {
        KZOPPD model(path, kParseEverything);
        (void)model.IsValidPPD();
        KZOPPD::Options(kDisplayEverything);
        walk(model);
        KZOPPD::Options(saved);
    }
    return 0;
}
