#pragma once

// Strings kept encrypted under a pass phrase: AES-128-CBC with PKCS #7 padding under a key
// derived from the pass phrase with PBKDF2-HMAC-SHA1 (1000 iterations), the salt and IV
// being settings (EncryptedStringSalt, EncryptedStringIV). The encrypted form is Base64.
// Failures are reported on standard error with the step that failed.

#include "platform/foundation/String.h"

// A new string holding the encrypted form of `text` (no text counts as the empty text), or
// null on failure.
platform::StringRef KZCFCreateEncryptedString(const platform::StringRef& text,
                                              const platform::StringRef& passPhrase);

// A new string holding the text of the encrypted form `text`, or null on failure (wrong
// pass phrase, damaged text, plaintext that is not UTF-8).
platform::StringRef KZCFCreateDecryptedString(const platform::StringRef& text,
                                              const platform::StringRef& passPhrase);
