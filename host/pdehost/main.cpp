// pdehost: the host print dialog that loads the plug-in. It makes a print session
// for one printer (--ppd and friends, or a CUPS --queue), keeps the print-settings
// ticket in a file between dialogs (--settings, default one per printer below the
// user's configuration folder; it also keeps the paper of the last Print, which
// the next dialog opens on unless --paper is given), shows its window with the
// plug-in's pane and drives the plug-in's ten operations in the host's order: prologue, initialise,
// open; close and sync on Print (a committing sync) or Cancel (a re-initialising
// sync, which throws the edits away and writes nothing); summary text; terminate.
// Print then places the job and prints it (PrinterSide.h). --script runs actions
// on the dialog (HostScript.h), --snapshot draws the window before it closes.
//
// It prints one JSON object:
//   { "printer", "ppd", "settings", "bundle",
//     "prologue": { "title", "creator", "optionKind", "width", "height" },
//     "operations": [ { "operation", "status" } ] in call order,
//     "script": [ { "line", "action", "status" } ], "values": { KEY: value },
//     "controls": { ID or "ID ITEM": what the control or menu item showed },
//     "ended": "print" | "cancel", "psDataFile": str|null,
//     "job": { "output": path } | { "queue": name, "jobId": n } | null,
//     "snapshot": path|null, "error": str|null, "status": int }
// Exit status: 0 when every operation, action and the print succeeded, 1 when one
// did not, 2 for a bad argument, script or settings file, a plug-in that cannot be
// loaded, or no display.

#include "HostDialog.h"
#include "HostOptions.h"
#include "HostPrinter.h"
#include "HostScript.h"
#include "JobPropertiesSetting.h"
#include "PlugInHost.h"
#include "PrinterSide.h"
#include "ScriptRun.h"

#include "host/place/JobFile.h"

#include "pde/PDEIdentity.h"

#include "platform/foundation/HostStatus.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Url.h"
#include "platform/printing/HostItems.h"
#include "platform/printing/PrintSession.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Ticket.h"
#include "platform/toolkit/Snapshot.h"
#include "platform/toolkit/Toolkit.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUnusable = 2;
constexpr const char* kHostClient = "com.kzo.pdehost";
// The paper the last Print used, kept in the print-settings ticket: the page
// format is the host's, and the next dialog opens with it, as the extension's
// values saved in the same ticket are restored.
constexpr const char* kHostPaperItem = "com.kzo.pdehost.PaperName";

int refuse(const std::string& message) {
    std::cerr << "pdehost: " << message << "\n";
    return kExitUnusable;
}

// The folder of the running program's executable.
std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
}

// The build folder holds KZOPDE.plugin; pdehost is in its host/ folder.
std::string defaultPlugInsFolder() {
    return programFolder().parent_path().string();
}

// A printer's name as one file name: "/" and a leading "." made "_".
std::string fileNameOf(std::string name) {
    for (char& c : name)
        if (c == '/' || c == '\0')
            c = '_';
    if (name.empty() || name[0] == '.')
        name.insert(name.begin(), '_');
    return name;
}

// ${XDG_CONFIG_HOME:-$HOME/.config}/kzopde/printers/PRINTER.plist, its folders made
// (mode 0700) when missing. Empty, with error, when there is no such folder.
std::string defaultSettingsPath(const std::string& printer, std::string& error) {
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        base = std::string(home) + "/.config";
    else {
        error = "no configuration folder (set HOME or XDG_CONFIG_HOME, or give --settings)";
        return {};
    }
    const std::string folder = base + "/kzopde/printers";
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make " + folder + ": " + made.message();
        return {};
    }
    ::chmod((base + "/kzopde").c_str(), 0700);
    ::chmod(folder.c_str(), 0700);
    return folder + "/" + fileNameOf(printer) + ".plist";
}

// The ticket file's print settings; a missing file is a new ticket. Null, with
// error, for a file that cannot be read or is no print-settings ticket.
platform::TicketRef readSettings(const std::string& path, std::string& error) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0 && errno == ENOENT)
        return platform::Ticket::create(std::string(platform::kPrintSettingsTicketKind));
    platform::TicketRef ticket;
    const int32_t status = platform::Ticket::readFromFile(path, ticket);
    if (status > 0) {
        error = path + ": " + platform::fileErrorText(status);
        return nullptr;
    }
    if (status != 0 || !ticket || ticket->kind() != platform::kPrintSettingsTicketKind) {
        error = path + " is not a print-settings ticket";
        return nullptr;
    }
    return ticket;
}

// The paper the ticket says the last Print used, when the printer has it.
std::optional<std::string> savedPaper(const HostPrinter& printer,
                                      const platform::TicketRef& printSettings) {
    platform::StringRef name;
    if (printSettings->getString(kHostPaperItem, name) != 0 || !name)
        return std::nullopt;
    for (const PaperSize& size : printer.papers)
        if (size.name == name->utf8())
            return size.name;
    return std::nullopt;
}

platform::HostPrintSetup hostSetup(const HostPrinter& printer, const HostOptions& options,
                                   const HostDialog* dialog) {
    platform::HostPrintSetup setup;
    setup.makeAndModel = printer.makeAndModel;
    setup.compiledPPD = printer.ppdPath;
    setup.copies = dialog ? dialog->Copies() : options.copies;
    setup.layout = dialog ? dialog->Layout() : options.layout;
    setup.jobName = options.jobName.value_or("pdehost job");
    setup.orientation = dialog ? dialog->Orientation() : options.orientation;
    const PaperSize* paper = dialog ? dialog->Paper() : nullptr;
    const std::string name = paper ? paper->name : options.paper.value_or(printer.defaultPaper);
    if (!name.empty())
        setup.paperName = name;
    for (const PaperSize& size : printer.papers)
        if (size.name == name)
            setup.paperRect = size.rect;
    return setup;
}

std::string creatorText(uint32_t code) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char>((code >> shift) & 0xFF);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    const std::optional<HostOptions> parsed = ParseHostOptions(argc, argv, error);
    if (!parsed) {
        std::cerr << "pdehost: " << error << "\n" << HostUsage();
        return kExitUnusable;
    }
    const HostOptions& options = *parsed;
    if (options.help) {
        std::cout << HostUsage();
        return 0;
    }

    std::optional<std::vector<ScriptAction>> script;
    if (options.script) {
        const std::optional<std::string> text = ReadWholeInput(*options.script, error);
        if (!text)
            return refuse("--script: " + error);
        script = ParseScript(*text, error);
        if (!script)
            return refuse(*options.script + ": " + error);
    }

    std::string message;
    if (platform::startToolkit(&message) != 0)
        return refuse(message + " (pdehost shows a window: run it on a desktop or under "
                                "xvfb-run -a)");

    std::optional<HostPrinter> printer = OpenHostPrinter(options, error);
    if (!printer)
        return refuse(error);
    const std::string settingsPath =
        options.settings ? *options.settings : defaultSettingsPath(printer->name, error);
    if (settingsPath.empty())
        return refuse(error);
    const platform::TicketRef printSettings = readSettings(settingsPath, error);
    if (!printSettings)
        return refuse(error);

    PlugInHost host;
    if (!host.Load(options.bundle, options.plugins.value_or(defaultPlugInsFolder()), error))
        return refuse("cannot load the plug-in: " + error);
    std::unique_ptr<JobPropertiesSetting> jobProperties;
    if (options.jobProperties) {
        jobProperties =
            JobPropertiesSetting::Make(*options.jobProperties, host.BundlePath(), error);
        if (!jobProperties)
            return refuse(error);
    }

    platform::PrintSession session;
    session.setCurrentPrinter(platform::Printer::create(
        platform::String::fromUtf8(printer->name),
        printer->deviceUri.empty() ? nullptr : platform::Url::parse(printer->deviceUri),
        platform::Url::fromPath(printer->ppdPath)));
    // The dialog opens on the paper of the last Print, which the extension's
    // restored values were chosen with; a --paper that differs is the user's
    // change of it in the dialog.
    const std::optional<std::string> lastPaper = savedPaper(*printer, printSettings);
    HostOptions opening = options;
    if (lastPaper)
        opening.paper = lastPaper;
    HostOptions shown = options;
    if (!shown.paper && lastPaper)
        shown.paper = lastPaper;
    platform::fillHostItems(session, kHostClient, hostSetup(*printer, opening, nullptr),
                            printSettings);

    nlohmann::ordered_json report = {{"printer", printer->name},
                                     {"ppd", options.queue
                                                 ? nlohmann::ordered_json(nullptr)
                                                 : nlohmann::ordered_json(printer->ppdPath)},
                                     {"settings", settingsPath},
                                     {"bundle", host.BundlePath()}};
    int32_t status = 0;
    auto note = [&status](int32_t result) {
        if (status == 0 && result != 0)
            status = result;
        return result;
    };
    std::string failure;
    DialogEnd end = DialogEnd::kCancel;
    std::optional<std::string> dataFile;
    std::optional<PrintOutcome> printed;
    nlohmann::ordered_json scriptReport = nullptr, values = nlohmann::ordered_json::object();
    nlohmann::ordered_json controls = nlohmann::ordered_json::object();
    bool snapshotTaken = false;
    {
        HostDialog dialog(*printer, shown);
        if (!script)
            dialog.CancelOnSignals(); // a person's dialog; a script's ends as usual
        const bool started = note(host.Prologue()) == 0;
        if (started) {
            dialog.SetPaneTitle(host.Title());
            dialog.Show();
            if (note(host.Initialize(dialog.Pane(), &session)) == 0)
                note(host.Open());
        }
        if (started && script) {
            ScriptRun run(dialog, host,
                          [&](bool reinitialize) { return host.Sync(&session, reinitialize); });
            run.Run(*script);
            scriptReport = run.Results();
            values = run.Values();
            controls = run.Controls();
            if (run.Failed() && status == 0) {
                status = kExitFailed;
                failure = "a script action failed";
            }
            end = dialog.End() == DialogEnd::kPrint ? DialogEnd::kPrint : DialogEnd::kCancel;
        } else if (started && !options.snapshot) {
            end = dialog.RunUntilEnded();
        }
        if (options.snapshot) {
            const int shot = platform::writeWindowSnapshot(dialog.Window(), *options.snapshot);
            snapshotTaken = shot == 0;
            if (!snapshotTaken && failure.empty())
                failure = "the snapshot could not be written (status " + std::to_string(shot) + ")";
        }
        if (started) {
            note(host.Close());
            if (end == DialogEnd::kPrint) {
                // The host's own settings as the user left them, for the commit.
                platform::fillHostItems(session, kHostClient, hostSetup(*printer, options, &dialog),
                                        printSettings);
                if (note(host.Sync(&session, false)) == 0) {
                    if (const PaperSize* paper = dialog.Paper())
                        printSettings->setString(kHostClient, kHostPaperItem,
                                                 platform::String::fromUtf8(paper->name));
                    const int32_t written = printSettings->writeToFile(settingsPath);
                    if (written != 0) {
                        failure = "cannot write " + settingsPath + ": " +
                                  platform::fileErrorText(written);
                        note(platform::statusOfErrno(written));
                    }
                    platform::StringRef path;
                    if (printSettings->getString(kPDEPostscriptDataFileKey, path) == 0 && path)
                        dataFile = path->utf8();
                }
                if (status == 0 && dataFile && (options.output || options.queue)) {
                    printed = PrintJob(*printer, options, *dataFile, dialog.Paper(),
                                       options.jobName.value_or("pdehost job"));
                    if (!printed->ok) {
                        failure = printed->error;
                        status = kExitFailed;
                    }
                }
            } else {
                note(host.Sync(&session, true));
            }
            note(host.SummaryText());
            note(host.Terminate());
        }
    }
    const int unloaded = host.Release();
    if (unloaded != 0 && failure.empty())
        failure = "the plug-in's module stayed loaded (status " + std::to_string(unloaded) + ")";

    nlohmann::ordered_json operations = nlohmann::ordered_json::array();
    for (const auto& operation : host.Operations())
        operations.push_back({{"operation", operation.name}, {"status", operation.status}});
    report["prologue"] = {{"title", host.Title()},
                          {"creator", creatorText(host.Creator())},
                          {"optionKind", host.OptionKind()},
                          {"width", host.PaneWidth()},
                          {"height", host.PaneHeight()}};
    report["operations"] = operations;
    report["script"] = scriptReport;
    report["values"] = values;
    report["controls"] = controls;
    report["ended"] = end == DialogEnd::kPrint ? "print" : "cancel";
    report["psDataFile"] = dataFile ? nlohmann::ordered_json(*dataFile) : nullptr;
    report["job"] = nullptr;
    if (printed && printed->ok) {
        if (printed->output)
            report["job"] = {{"output", *printed->output}};
        else if (printed->jobId)
            report["job"] = {{"queue", printer->name}, {"jobId", *printed->jobId}};
    }
    report["snapshot"] = snapshotTaken ? nlohmann::ordered_json(*options.snapshot) : nullptr;
    report["error"] =
        failure.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(failure);
    report["status"] = status;
    std::cout << report.dump(2) << "\n";
    if (!failure.empty())
        std::cerr << "pdehost: " << failure << "\n";
    return status == 0 && failure.empty() ? 0 : kExitFailed;
}
