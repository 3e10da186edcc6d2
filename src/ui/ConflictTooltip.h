#pragma once

// The tooltip of a greyed menu item or a disabled check box of the panel: the
// sentence that says why the choice conflicts and what to change
// (UI_ConflictText over KZOConflictExplainer). The fixed texts are read once from
// the plug-in bundle (PDEBundle) and read again only when another bundle has
// been made the default. Main thread only.

#include "platform/foundation/String.h"

class KZOPPD;

// The sentence for choosing option for keyword (with its asterisk) under the
// model's current selections; null when the choice is allowed or there is no
// bundle. Ask only for choices that are greyed: the explanation costs more than
// the constraint question.
platform::StringRef CopyConflictTooltip(KZOPPD& model, const char* keyword, const char* option);
