/*
 * Supplies the key material. CopySecurityKey asks the installed source if there is one and the
 * platform settings otherwise, then holds either answer to the size listed for that key, so a
 * caller gets bytes of the right length or nothing. The source is one object shared by the whole
 * program, and SetSecurityKeySource swaps it. The bytes travel in SecretBytes, which can be moved
 * but not copied.
 */
#include "security/SecurityKeys.h"

#include "platform/crypto/CryptoService.h"
#include "platform/foundation/Settings.h"

#include <cstdio>
#include <string>

namespace {

// Built on first use, so it is ready even for calls made during static initialization; it starts
// empty, which selects the settings.
SecurityKeySource& currentSource() {
    static SecurityKeySource source;
    return source;
}

// Copies the bytes, so wiping the result leaves the setting's own value alone. size() counts
// elements, so T must hold single-byte elements.
template <class T> SecretBytes bytesOf(const T& value) {
    return SecretBytes(reinterpret_cast<const uint8_t*>(value.data()), value.size());
}

// Reads the key from the settings; on failure `error` says why, naming the setting.
template <class T>
std::optional<SecretBytes> fromSetting(const platform::Setting<T>& setting, std::string& error) {
    if (!setting) {
        error = setting.error();
        return std::nullopt;
    }
    return bytesOf(setting.value());
}

std::optional<SecretBytes> fromSettings(SecurityKey key, std::string& error) {
    auto settings = platform::Settings::current();
    switch (key) {
    case SecurityKey::JobNoteKeyTable:
        return fromSetting(settings->jobNoteKeyTable(), error);
    case SecurityKey::JobNoteIV:
        return fromSetting(settings->jobNoteIV(), error);
    case SecurityKey::AuthMasterKey:
        return fromSetting(settings->authMasterKey(), error);
    case SecurityKey::PresetPassPhrase:
        return fromSetting(settings->presetPassPhrase(), error);
    case SecurityKey::EncryptedStringSalt:
        return fromSetting(settings->encryptedStringSalt(), error);
    case SecurityKey::EncryptedStringIV:
        return fromSetting(settings->encryptedStringIV(), error);
    }
    return std::nullopt;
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
    // The old bytes are wiped first because the vector's move assignment would let them go
    // uncleared; the self check keeps an object from wiping the value it is to keep.
    if (this != &other) {
        wipe();
        mBytes = std::move(other.mBytes);
    }
    return *this;
}

// No method grows mBytes, so no reallocation leaves an unwiped copy behind.
void SecretBytes::wipe() {
    platform::wipeSecret(mBytes.data(), mBytes.size());
}

// Passing the returned source back in undoes a temporary replacement.
SecurityKeySource SetSecurityKeySource(SecurityKeySource source) {
    SecurityKeySource previous = std::move(currentSource());
    currentSource() = std::move(source);
    return previous;
}

std::optional<SecretBytes> CopySecurityKey(SecurityKey key) {
    std::optional<SecretBytes> bytes;
    std::string error;
    // An installed source replaces the settings entirely: when it answers nothing, they are not
    // tried.
    if (currentSource()) {
        bytes = currentSource()(key);
        if (!bytes)
            error = std::string("setting ") + SecurityKeyName(key) + " is not configured";
    } else {
        bytes = fromSettings(key, error);
    }
    if (!bytes) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    // A 15-byte JobNoteIV, for example, is refused here, and its bytes are wiped when `bytes` goes
    // out of scope.
    if (bytes->size() != SecurityKeySize(key)) {
        std::fprintf(stderr, "The setting %s must be %zu bytes long.\n", SecurityKeyName(key),
                     SecurityKeySize(key));
        return std::nullopt;
    }
    return bytes;
}
