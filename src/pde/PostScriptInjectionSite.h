#pragma once

#include <cstdint>

// Where the printer side places a block of the job's PostScript data.
using PostScriptInjectionSite = int16_t;

// The main keywords of the options whose feature code the host must not emit.
inline constexpr PostScriptInjectionSite kPSSiteSuppressedOptions = -9;
// Job-note data.
inline constexpr PostScriptInjectionSite kPSSiteJobNote = 30;
// Feature code and the extension's own PostScript sections.
inline constexpr PostScriptInjectionSite kPSSiteFeatureCode = 81;
// Document-structuring comments of the job header.
inline constexpr PostScriptInjectionSite kPSSiteHeaderComments = 504;
// The mailbox name chosen for the job.
inline constexpr PostScriptInjectionSite kPSSiteMailbox = 900;
