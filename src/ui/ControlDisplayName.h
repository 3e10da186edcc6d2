#pragma once

// The name a row of the panel shows for a control of the model.

#include "platform/foundation/String.h"

class PPDXElement;

// The element's display name; when it has none (or an empty one), its keyword
// without the leading '*' (bytes read as ISO Latin-1). Never null.
platform::StringRef CopyControlDisplayName(const PPDXElement& element);
