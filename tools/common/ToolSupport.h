#pragma once

// What the command-line tools share: the byte form of their JSON reports, the check
// of the files they are given, and the plug-in bundle and settings they use.

#include "platform/foundation/Bundle.h"

#include <string>
#include <string_view>

// The bytes as UTF-8 text in which each byte is the code point of its value (the
// bytes read as ISO Latin-1), so that every byte survives in valid JSON.
std::string BytesAsLatin1Text(std::string_view bytes);

// The plug-in bundle built beside the tools (<build>/KZOPDE.plugin), or null when
// there is none.
platform::BundleRef OpenBuiltBundle();

// Makes the process-wide settings those of the usual order (the file named by
// KZOPDE_SETTINGS first), with bundle's Resources/Settings.plist as the last
// resort when bundle is not null. Answers why a settings file that is named or
// there could not be used, "" when none failed (no settings file at all is not a
// failure: what needs key material says so).
std::string UseSettingsOf(const platform::BundleRef& bundle);

// Why path cannot be read as an input file: "" when it names a regular file the
// tool may read; otherwise the reason ("not a regular file", the system's text).
// The check opens the file without blocking, so a FIFO never makes it wait.
std::string InputFileProblem(const std::string& path);

// True when bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes);
