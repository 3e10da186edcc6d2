/*
 * Fetches PBKDF2 and AES-128-CBC from OpenSSL once and reuses them for key derivation, encryption
 * and decryption. attach does the fetching, and a CryptoService exists only when both fetches
 * succeeded. Each operation then creates its own OpenSSL context and frees it before returning, so
 * no key or cipher state stays in the object between calls. encrypt and decrypt share run, which
 * differs only in direction and in what it wipes. Failures go through lastError, and output
 * buffers are wiped on the way out.
 */
#include "platform/crypto/CryptoService.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <cstdio>

namespace platform {

namespace {

// The library's code for the failure just seen; the error queue is emptied so that one
// failure is reported once.
CryptoStatus lastError() {
    // ERR_get_error answers 0 when the queue is empty. Returned as it is, that would read as
    // success, so it becomes kCryptoUnknownError.
    CryptoStatus status = ERR_get_error();
    ERR_clear_error();
    return status != 0 ? status : kCryptoUnknownError;
}

} // namespace

struct CryptoService::Algorithms {
    EVP_KDF* kdf = nullptr;
    EVP_CIPHER* cipher = nullptr;
    // Both free functions accept null, so a set with only one successful fetch is released
    // correctly too.
    ~Algorithms() {
        EVP_CIPHER_free(cipher);
        EVP_KDF_free(kdf);
    }
};

CryptoService::CryptoService(std::unique_ptr<Algorithms> algorithms)
    : mAlgorithms(std::move(algorithms)) {}

// Defined here because Algorithms is incomplete in the header and unique_ptr needs the full type
// to delete it.
CryptoService::~CryptoService() = default;

std::unique_ptr<CryptoService> CryptoService::attach(CryptoStatus& status) {
    auto algorithms = std::make_unique<Algorithms>();
    algorithms->kdf = EVP_KDF_fetch(nullptr, OSSL_KDF_NAME_PBKDF2, nullptr);
    algorithms->cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
    if (algorithms->kdf == nullptr || algorithms->cipher == nullptr) {
        status = lastError();
        return nullptr;
    }
    status = 0;
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<CryptoService>(new CryptoService(std::move(algorithms)));
}

CryptoStatus CryptoService::deriveKey(std::string_view passPhrase,
                                      std::span<const std::uint8_t> salt, unsigned iterations,
                                      std::span<std::uint8_t> key) const {
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(mAlgorithms->kdf);
    if (ctx == nullptr)
        return lastError();
    // A writable array, because the OSSL_PARAM constructor takes a plain char pointer. The length
    // 0 given with it below makes OpenSSL measure the string itself.
    char digest[] = "SHA1";
    // The entries hold pointers, not copies: pass phrase, salt, iterations and digest must all
    // outlive the EVP_KDF_derive call. The end entry terminates the list.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD,
                                          const_cast<char*>(passPhrase.data()), passPhrase.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT,
                                          const_cast<std::uint8_t*>(salt.data()), salt.size()),
        OSSL_PARAM_construct_uint(OSSL_KDF_PARAM_ITER, &iterations),
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end()};
    CryptoStatus status = 0;
    if (EVP_KDF_derive(ctx, key.data(), key.size(), params) != 1) {
        // A failed derivation leaves zeros in key rather than partly derived bytes.
        wipeSecret(key.data(), key.size());
        status = lastError();
    }
    EVP_KDF_CTX_free(ctx);
    return status;
}

CryptoStatus CryptoService::encrypt(const Aes128Key& key, const Aes128Block& iv,
                                    std::span<const std::uint8_t> in,
                                    std::vector<std::uint8_t>& out) const {
    return run(true, key, iv, in, out);
}

CryptoStatus CryptoService::decrypt(const Aes128Key& key, const Aes128Block& iv,
                                    std::span<const std::uint8_t> in,
                                    std::vector<std::uint8_t>& out) const {
    return run(false, key, iv, in, out);
}

CryptoStatus CryptoService::run(bool encrypting, const Aes128Key& key, const Aes128Block& iv,
                                std::span<const std::uint8_t> in,
                                std::vector<std::uint8_t>& out) const {
    // CBC with padding adds 1 to 16 bytes, so one extra block is enough. Encrypting 20 bytes gives
    // 32 in a buffer of 36; encrypting 32 gives 48 in a buffer of 48.
    out.assign(in.size() + 16, 0);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0, tail = 0;
    // The chain stops at the first step that fails. Final writes behind the n bytes of Update, and
    // when decrypting it also checks the padding.
    bool ok = ctx != nullptr &&
              EVP_CipherInit_ex2(ctx, mAlgorithms->cipher, key.data(), iv.data(),
                                 encrypting ? 1 : 0, nullptr) == 1 &&
              EVP_CipherUpdate(ctx, out.data(), &n, in.data(), int(in.size())) == 1 &&
              EVP_CipherFinal_ex(ctx, out.data() + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        wipeSecret(out.data(), out.size());
        out.clear();
        return lastError();
    }
    // Shrinking a vector leaves the old bytes in its storage, beyond the reach of a later wipe by
    // size, so the rest is wiped first. For 32 bytes that decrypt to 20, n + tail is 20 and the
    // other 28 of the 48 are cleared.
    if (!encrypting)
        wipeSecret(out.data() + n + tail, out.size() - size_t(n + tail));
    out.resize(size_t(n + tail));
    return 0;
}

void printCryptoError(const char* label, CryptoStatus status) {
    char reason[256] = "unknown error";
    // kCryptoUnknownError is no OpenSSL code, so it keeps the preset text.
    if (status != kCryptoUnknownError)
        ERR_error_string_n(status, reason, sizeof reason);
    std::fprintf(stderr, "%s: %s (0x%08lx)\n", label, reason, status);
}

void wipeSecret(void* bytes, std::size_t length) {
    if (bytes != nullptr && length != 0)
        OPENSSL_cleanse(bytes, length);
}

} // namespace platform
