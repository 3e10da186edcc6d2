#pragma once

// The special options of a PPD that decide how its job notes are protected: the
// cipher, the slice of the job-note key table, and the two forms of user
// authentication. Each answers the default when the model or the option is missing.

#include "security/JobNoteEncryption.h"

#include <cstddef>

class KZOPPD;

inline constexpr const char* kUseSpecialAlgorithm = "*UseSpecialAlgorithm";
inline constexpr const char* kUseSpecialKey = "*UseSpecialKey";
inline constexpr const char* kKZOAuthenticateWithLDAP = "*KZOAuthenticateWithLDAP";
inline constexpr const char* kCopierUserAuth = "*CopierUserAuth";

// True when "*UseSpecialAlgorithm" is "2": notes are encrypted with AES-256-CBC, not DES.
bool JobNoteUsesAES(KZOPPD* model);

// The first byte of the key slice in the job-note key table: 8, 16 or 24 when
// "*UseSpecialKey" is "2", "3" or "4", else 0.
std::size_t JobNoteKeySliceOffset(KZOPPD* model);

// The cipher and key slice of the model's job notes: JobNoteUsesAES and
// JobNoteKeySliceOffset together.
JobNoteCipherChoice JobNoteCipherOf(KZOPPD* model);

// True when "*KZOAuthenticateWithLDAP" is "True": the user name note takes part in
// user authentication.
bool JobNoteAuthenticatesWithLDAP(KZOPPD* model);

// True when "*CopierUserAuth" is "True": the user name and password notes' feature
// blocks are written as well, for a printer that authenticates the user itself.
bool JobNoteCopierUserAuth(KZOPPD* model);
