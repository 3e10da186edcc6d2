#pragma once

// The host's own items of a dialog's tickets: what a print dialog files for its
// extensions to read (never to write). A host fills them once per dialog with
// fillHostItems; the extension reads them by these keys.

#include "platform/printing/PrintSession.h"
#include "platform/printing/Ticket.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// Printer info: the compiled PPD (its existence tells that the printer has one)
// and the printer's make and model.
inline constexpr std::string_view kCompiledPPDItem = "com.apple.print.PrinterInfo.PMCompiledPPD";
inline constexpr std::string_view kMakeAndModelItem =
    "com.apple.print.PrinterInfo.PMMakeAndModelName";
// Print settings: copies, the pages per sheet as rows and columns, the job's name.
inline constexpr std::string_view kCopiesItem = "com.apple.print.PrintSettings.PMCopies";
inline constexpr std::string_view kLayoutRowsItem = "com.apple.print.PrintSettings.PMLayoutRows";
inline constexpr std::string_view kLayoutColumnsItem =
    "com.apple.print.PrintSettings.PMLayoutColumns";
inline constexpr std::string_view kJobNameItem = "com.apple.print.JobInfo.PMJobName";
// Page format: the orientation (1 portrait, 2 landscape, 3 reverse portrait, 4
// reverse landscape) and the paper, a nested paper-info ticket with the PPD's
// name of the paper and its rectangle (top, left, bottom, right in points, four
// reals; the top-left corner of the imageable area is the origin, so top and left
// are 0 or negative).
inline constexpr std::string_view kOrientationItem = "com.apple.print.PageFormat.PMOrientation";
inline constexpr std::string_view kPaperInfoTicketItem = "com.apple.print.PaperInfoTicket";
inline constexpr std::string_view kPaperNameItem = "com.apple.print.PaperInfo.ppd.PMPaperName";
inline constexpr std::string_view kPaperRectItem =
    "com.apple.print.PaperInfo.PMUnadjustedPaperRect";

struct PaperRect {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

// What a host knows of a dialog's printer and job. Unset parts are not filed.
struct HostPrintSetup {
    std::string makeAndModel;
    std::string compiledPPD; // the PPD's path; the item is filed whenever it is not empty
    std::optional<std::int32_t> copies;
    std::optional<std::pair<std::int32_t, std::int32_t>> layout; // rows, columns
    std::optional<std::string> jobName;
    std::optional<std::int32_t> orientation;
    std::optional<std::string> paperName;
    std::optional<PaperRect> paperRect;
};

// Files the dialog's three tickets in session under the usual keys: a new
// printer-info ticket, printSettings (kept, with the host's items added) and a new
// page format, each item filed for hostClient. Texts are UTF-8.
void fillHostItems(PrintSession& session, std::string_view hostClient, const HostPrintSetup& setup,
                   const TicketRef& printSettings);

} // namespace platform
