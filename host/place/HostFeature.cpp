#include "host/place/HostFeature.h"

#include <cups/ppd.h>

#include <memory>

// The print system reads the PPD with the CUPS library's PPD reader, which CUPS
// marks as deprecated (in favour of driverless printing) but still ships and
// supports for PPD-based queues such as ours.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

struct PPDCloser {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

} // namespace

std::string HostFeature::BlockText() const {
    std::string text = "%%BeginFeature: " + keyword + " " + option + "\n" + code;
    if (!code.empty() && code.back() != '\n' && code.back() != '\r')
        text += '\n';
    return text + "%%EndFeature\n";
}

std::optional<HostFeature> ReadPageSizeFeature(const std::string& ppdPath, const std::string& paper,
                                               std::string& error) {
    std::unique_ptr<ppd_file_t, PPDCloser> ppd(ppdOpenFile(ppdPath.c_str()));
    if (!ppd) {
        int line = 0;
        const ppd_status_t status = ppdLastError(&line);
        error = "cannot read the PPD " + ppdPath + ": " + ppdErrorString(status);
        if (status != PPD_FILE_OPEN_ERROR)
            error += " (line " + std::to_string(line) + ")";
        return std::nullopt;
    }
    const std::string keyword = kHostPageSizeKeyword;
    ppd_option_t* option = ppdFindOption(ppd.get(), keyword.c_str() + 1);
    if (!option) {
        error = "the PPD " + ppdPath + " has no " + keyword;
        return std::nullopt;
    }
    const std::string name = paper.empty() ? option->defchoice : paper;
    ppd_choice_t* choice = ppdFindChoice(option, name.c_str());
    if (!choice) {
        error = "the PPD " + ppdPath + " has no page size '" + name + "'";
        return std::nullopt;
    }
    return HostFeature{keyword, choice->choice, choice->code ? choice->code : ""};
}
