#pragma once

// pdehost's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

struct HostOptions {
    // The plug-in: --bundle DIR, else the first bundle of --plugins FOLDER (default:
    // the build folder, where the build assembles KZOPDE.plugin) that makes the
    // dialog-extension type.
    std::optional<std::string> bundle;
    std::optional<std::string> plugins;

    // The printer: --ppd FILE with --printer, --make-model, --device-uri; or --queue.
    std::optional<std::string> ppd;
    std::string printer = "Sample";
    std::optional<std::string> makeAndModel;
    std::optional<std::string> deviceUri;
    std::optional<std::string> queue;

    // The job's page format and print settings, and where the settings are kept.
    std::optional<std::string> settings;
    int32_t copies = 1;
    int32_t orientation = 1;
    std::pair<int32_t, int32_t> layout{1, 1};
    std::optional<std::string> paper;
    std::optional<std::string> jobName;

    // The job-properties application the panel starts (--job-properties PROGRAM),
    // instead of the one the plug-in's settings name.
    std::optional<std::string> jobProperties;

    // A scripted run and its picture.
    std::optional<std::string> script;
    std::optional<std::string> snapshot;

    // What Print prints, and where to.
    std::optional<std::string> document;
    std::optional<std::string> output;

    bool help = false;
};

// The options, or nullopt with a one-line reason in error.
std::optional<HostOptions> ParseHostOptions(int argc, char** argv, std::string& error);

// The usage text.
const char* HostUsage();
