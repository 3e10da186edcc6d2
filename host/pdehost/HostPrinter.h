#pragma once

// The printer a pdehost dialog prints to: from a PPD given on the command line, or
// from a queue of the running CUPS server (its PPD, device URI and make and model).

#include "HostOptions.h"

#include "host/cups/CupsConnection.h"
#include "host/cups/CupsQueueInfo.h"
#include "host/cups/CupsQueuePPD.h"

#include "platform/printing/HostItems.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A page size of the PPD: its option keyword, its text for people and its paper
// rectangle around the imageable area (platform::kPaperRectItem's form).
struct PaperSize {
    std::string name;
    std::string translation;
    std::optional<platform::PaperRect> rect;
};

struct HostPrinter {
    std::string name;
    std::string makeAndModel;
    std::string deviceUri; // empty when there is none
    std::string ppdPath;
    std::vector<PaperSize> papers;
    std::string defaultPaper;

    // For a CUPS queue: the connection the job goes through, the queue, and the
    // PPD fetched from the server (a temporary file removed with this object).
    std::unique_ptr<CupsConnection> connection;
    std::optional<CupsQueueInfo> queue;
    std::unique_ptr<CupsQueuePPD> fetchedPPD;
};

// The printer of the options (--ppd or --queue). nullopt, with a one-line reason
// in error, when the PPD cannot be read or names no model, or the server or queue
// cannot be reached.
std::optional<HostPrinter> OpenHostPrinter(const HostOptions& options, std::string& error);

// The page sizes a PPD offers (*PageSize options, with *PaperDimension and
// *ImageableArea for their rectangles) and its *DefaultPageSize.
std::vector<PaperSize> ReadPaperSizes(const std::string& ppdText, std::string& defaultPaper);
