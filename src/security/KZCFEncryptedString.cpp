/*
 * Encrypts and decrypts strings under a pass phrase, with both directions sharing one routine that
 * differs only in the service call at its end. That routine fetches the salt and IV, attaches to
 * the crypto service, derives the key and runs the cipher; the first step to fail ends it with no
 * result. The two public functions add the Base64 and UTF-8 conversions around it.
 */
#include "security/KZCFEncryptedString.h"

#include "platform/crypto/CryptoService.h"
#include "security/KZCFBase64.h"
#include "security/SecurityKeys.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr unsigned kIterations = 1000;

// Wipes a byte container that held secret or plain text when it goes.
template <class Bytes> struct WipeOnExit {
    // Only a reference is held, so the guard must be declared after its container: it is then
    // destroyed first and wipes bytes that still exist.
    Bytes& bytes;
    ~WipeOnExit() { platform::wipeSecret(bytes.data(), bytes.size()); }
};

// The one routine behind both directions: `input` is the plaintext when encrypting and the
// ciphertext when decrypting; the answer is the output bytes, or nothing on failure.
std::optional<std::vector<uint8_t>> runCipher(bool encrypting, std::span<const uint8_t> input,
                                              const platform::StringRef& passPhrase) {
    auto salt = CopySecurityKey(SecurityKey::EncryptedStringSalt);
    auto ivBytes = CopySecurityKey(SecurityKey::EncryptedStringIV);
    if (!salt || !ivBytes)
        return std::nullopt;

    platform::CryptoStatus status = 0;
    auto service = platform::CryptoService::attach(status);
    if (!service) {
        platform::printCryptoError("Attach to CSP", status);
        return std::nullopt;
    }

    std::optional<std::string> phrase;
    if (passPhrase)
        phrase = passPhrase->toBytes(platform::systemEncoding());
    // A missing pass phrase and one that toBytes gives nothing for end alike, reported as a
    // failure to derive the key.
    if (!phrase) {
        platform::printCryptoError("DeriveKey", platform::kCryptoUnknownError);
        return std::nullopt;
    }
    WipeOnExit<std::string> wipePhrase{*phrase};

    platform::Aes128Key key{};
    // In place before the key is derived, so the early returns below wipe it as well.
    WipeOnExit<platform::Aes128Key> wipeKey{key};
    status = service->deriveKey(*phrase, {salt->data(), salt->size()}, kIterations, key);
    if (status != 0) {
        platform::printCryptoError("DeriveKey", status);
        return std::nullopt;
    }

    platform::Aes128Block iv{};
    // Copies exactly one cipher block, so the configured IV must hold at least that many bytes.
    std::copy(ivBytes->data(), ivBytes->data() + iv.size(), iv.begin());
    std::vector<uint8_t> output;
    status = encrypting ? service->encrypt(key, iv, input, output)
                        : service->decrypt(key, iv, input, output);
    if (status != 0) {
        platform::printCryptoError(encrypting ? "cdsaEncrypt" : "cdsaDecrypt", status);
        return std::nullopt;
    }
    return output;
}

} // namespace

platform::StringRef KZCFCreateEncryptedString(const platform::StringRef& text,
                                              const platform::StringRef& passPhrase) {
    std::string plain = text ? text->utf8() : std::string();
    WipeOnExit<std::string> wipePlain{plain};
    auto cipher =
        runCipher(true, {reinterpret_cast<const uint8_t*>(plain.data()), plain.size()}, passPhrase);
    if (!cipher)
        return nullptr;
    return platform::String::fromUtf8(Base64EncodeBytes(*cipher));
}

platform::StringRef KZCFCreateDecryptedString(const platform::StringRef& text,
                                              const platform::StringRef& passPhrase) {
    auto cipher = KZCFBase64CreateDecodedData(text);
    // A null text is passed on as empty input, and the service's status decides the outcome.
    auto plain =
        runCipher(false, cipher ? cipher->bytes() : std::span<const uint8_t>(), passPhrase);
    if (!plain)
        return nullptr;
    // The decrypted bytes are wiped after the returned string has been made from them.
    WipeOnExit<std::vector<uint8_t>> wipePlain{*plain};
    return platform::String::fromUtf8(
        std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()));
}
