#pragma once

// What the command-line tools share: the byte form of their JSON reports and the
// plug-in bundle they fall back to when none is named.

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
// resort when bundle is not null.
void UseSettingsOf(const platform::BundleRef& bundle);
