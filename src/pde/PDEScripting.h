#pragma once

// What a scripted host (pdehost --script) does to a dialog's model beside the
// panel: give a control a value, as the panel's widgets would, and read one back.
// The module exports these as KZOPDEScriptSetValue and KZOPDEScriptCopyValue; the
// model lives inside the module, out of the host's reach otherwise.

#include "platform/printing/PlugInInterface.h"

#include <cstddef>
#include <cstdint>

// The context has no model (before Initialize, or after the model was discarded).
inline constexpr int32_t kPDEScriptNoModel = -9531;
// The model has no control with that keyword.
inline constexpr int32_t kPDEScriptNoControl = -9532;

// Gives the control keyword (with its asterisk) of the context's model value
// (UTF-8) through SetCurrentControlWithCFString; the control is looked up among
// all controls whatever the display options. 0; -9530 for a context that is not
// a live dialog; platform::kBadParameter for a null or non-UTF-8 text;
// kPDEScriptNoModel; kPDEScriptNoControl.
int32_t PDEScriptSetValue(platform::DialogExtensionContext context, const char* keyword,
                          const char* value);

// The control's current value (CopyCurrentControlValueString) as UTF-8: *length
// gets its byte count, and buffer (size bytes) as much of it as fits with a
// terminating NUL. Statuses as PDEScriptSetValue.
int32_t PDEScriptCopyValue(platform::DialogExtensionContext context, const char* keyword,
                           char* buffer, std::size_t size, std::size_t* length);
