#pragma once

// The key material of the protection functions: the job-note key table and IV, the
// master key of the authentication token, the pass phrase of saved job-note values and
// the salt and IV of the encrypted strings. None of it is written in the code: it comes
// from the settings (platform::Settings::current()) and must match the print server.
// Nothing here prints, logs or stores the material itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

enum class SecurityKey {
    JobNoteKeyTable,     // 56 bytes
    JobNoteIV,           // 16 bytes
    AuthMasterKey,       // 32 bytes
    PresetPassPhrase,    // 36 characters, GUID form
    EncryptedStringSalt, // 8 ASCII characters
    EncryptedStringIV,   // 16 bytes
};

// The name of the setting that holds the key ("AuthMasterKey", ...).
const char* SecurityKeyName(SecurityKey key);

// The size the key must have, in bytes.
size_t SecurityKeySize(SecurityKey key);

// Bytes of key material that are wiped when released.
class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}
    SecretBytes(const uint8_t* bytes, size_t length) : mBytes(bytes, bytes + length) {}
    ~SecretBytes();
    SecretBytes(SecretBytes&& other) noexcept = default;
    SecretBytes& operator=(SecretBytes&& other) noexcept;
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const uint8_t* data() const { return mBytes.data(); }
    size_t size() const { return mBytes.size(); }

private:
    void wipe();
    std::vector<uint8_t> mBytes;
};

// Another place the key material can come from: answers the configured bytes of a key (a
// pass phrase or salt as its text), or nothing when it is not configured.
using SecurityKeySource = std::function<std::optional<SecretBytes>(SecurityKey)>;

// Installs a source that replaces the settings (null goes back to the settings); answers
// the one it replaces.
SecurityKeySource SetSecurityKeySource(SecurityKeySource source);

// The material configured for `key`, of its size. When none is configured, or it has
// another size or type, answers nothing and writes one line on standard error that names
// the setting (never its value).
std::optional<SecretBytes> CopySecurityKey(SecurityKey key);
