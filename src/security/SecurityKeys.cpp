#include "security/SecurityKeys.h"

#include "platform/crypto/CryptoService.h"

#include <cstdio>

namespace {

SecurityKeySource& currentSource() {
    static SecurityKeySource source;
    return source;
}

} // namespace

const char* SecurityKeyName(SecurityKey key) {
    switch (key) {
    case SecurityKey::JobNoteKeyTable:
        return "JobNoteKeyTable";
    case SecurityKey::JobNoteIV:
        return "JobNoteIV";
    case SecurityKey::AuthMasterKey:
        return "AuthMasterKey";
    case SecurityKey::PresetPassPhrase:
        return "PresetPassPhrase";
    case SecurityKey::EncryptedStringSalt:
        return "EncryptedStringSalt";
    case SecurityKey::EncryptedStringIV:
        return "EncryptedStringIV";
    }
    return "?";
}

size_t SecurityKeySize(SecurityKey key) {
    switch (key) {
    case SecurityKey::JobNoteKeyTable:
        return 56;
    case SecurityKey::JobNoteIV:
    case SecurityKey::EncryptedStringIV:
        return 16;
    case SecurityKey::AuthMasterKey:
        return 32;
    case SecurityKey::PresetPassPhrase:
        return 36;
    case SecurityKey::EncryptedStringSalt:
        return 8;
    }
    return 0;
}

SecretBytes::~SecretBytes() {
    wipe();
}

SecretBytes& SecretBytes::operator=(SecretBytes&& other) noexcept {
    if (this != &other) {
        wipe();
        mBytes = std::move(other.mBytes);
    }
    return *this;
}

void SecretBytes::wipe() {
    platform::wipeSecret(mBytes.data(), mBytes.size());
}

SecurityKeySource SetSecurityKeySource(SecurityKeySource source) {
    SecurityKeySource previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

std::optional<SecretBytes> CopySecurityKey(SecurityKey key) {
    std::optional<SecretBytes> bytes;
    if (currentSource())
        bytes = currentSource()(key);
    if (!bytes) {
        std::fprintf(stderr, "No %s is configured in the settings.\n", SecurityKeyName(key));
        return std::nullopt;
    }
    if (bytes->size() != SecurityKeySize(key)) {
        std::fprintf(stderr, "The setting %s must be %zu bytes long.\n", SecurityKeyName(key),
                     SecurityKeySize(key));
        return std::nullopt;
    }
    return bytes;
}
