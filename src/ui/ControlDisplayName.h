#pragma once

// The name a row of the panel shows for a control of the model.

#include "platform/foundation/String.h"

#include <string_view>

class PPDXElement;

// The element's display name; when it has none (or an empty one), its keyword
// without the leading '*' (bytes read as ISO Latin-1). Never null.
platform::StringRef CopyControlDisplayName(const PPDXElement& element);

// translation when it is there and not empty, else keyword's bytes read as ISO
// Latin-1. Never null.
platform::StringRef CopyDisplayName(const platform::StringRef& translation,
                                    std::string_view keyword);
