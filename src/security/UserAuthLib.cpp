/*
 * Builds the token from the inside out. AUTH_packAndEncrypt settles the inputs and passes them to
 * UAL_PackAndEncrypt, which lays out the plain record, wraps it with its length and digest, and
 * encrypts that block under a session key. The session key travels in the outer block, so whoever
 * decrypts that with the master key can open the inner block too. Integers are written big-endian,
 * and a reader depends on the field order and block sizes used here. The buffers and key instances
 * wipe themselves on every return path.
 */
#include "security/UserAuthLib.h"

#include "security/Base64Encoder.h"
#include "security/ClientGUID.h"
#include "security/SHA1.h"
#include "security/SecurityKeys.h"
#include "security/Twofish.h"

#include "platform/crypto/CryptoService.h"

#include <unistd.h>

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr uint32_t kRecordVersion = 1;
// Five 4-byte fields and the 16-byte identifier: 5 * 4 + 16 = 36.
constexpr size_t kRecordHeaderSize = 36;
constexpr size_t kDigestSize = 20;
// Version, inner length and eight session key words: 4 + 4 + 8 * 4 = 40.
constexpr size_t kOuterHeaderSize = 40;

bool gRandomSeeded = false;

// Wipes a buffer that held secret bytes when it goes.
struct WipedBuffer {
    std::vector<uint8_t> bytes;
    explicit WipedBuffer(size_t size) : bytes(size, 0) {}
    ~WipedBuffer() { platform::wipeSecret(bytes.data(), bytes.size()); }
    uint8_t* data() { return bytes.data(); }
    size_t size() const { return bytes.size(); }
};

void putBE32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// A Twofish key instance keyed with eight key words; wiped when it goes.
struct TwofishKey {
    keyInstance key{};
    cipherInstance cipher{};
    ~TwofishKey() { platform::wipeSecret(&key, sizeof key); }
    // makeKey gets no key text and only sets the direction and length. The words are copied in
    // afterwards, so reKey has to follow the copy to derive the round keys from them.
    bool set(const uint32_t* words) {
        if (makeKey(&key, DIR_ENCRYPT, 256, nullptr) != TWOFISH_TRUE)
            return false;
        std::memcpy(key.key32, words, sizeof key.key32);
        return reKey(&key) == TWOFISH_TRUE &&
               cipherInit(&cipher, MODE_ECB, nullptr) == TWOFISH_TRUE;
    }
    // The cipher counts in bits, and success means that it processed all of them. ECB has no
    // padding of its own, so length must be a multiple of 16.
    bool encrypt(const uint8_t* in, uint8_t* out, size_t length) {
        return blockEncrypt(&cipher, &key, in, int(length * 8), out) == int(length * 8);
    }
};

} // namespace

int UAL_PackAndEncrypt(const char* userName, const char* password, const char* domainString,
                       int domainType, const uint8_t* identifier, std::string* token) {
    if (token == nullptr)
        return -1;
    // Cleared before the other checks, so that each later failure leaves the token empty.
    token->clear();
    if (userName == nullptr || password == nullptr || domainString == nullptr ||
        identifier == nullptr)
        return -1;
    auto masterKey = CopySecurityKey(SecurityKey::AuthMasterKey);
    if (!masterKey)
        return -1;

    const size_t u = std::strlen(userName), p = std::strlen(password),
                 d = std::strlen(domainString);
    // The texts are stored without terminators; the three length fields let a reader split them.
    // "ann" and "xyz" with an empty domain give n = 36 + 3 + 3 + 0 = 42.
    const size_t n = kRecordHeaderSize + u + p + d;

    // The plain record.
    WipedBuffer record(n);
    uint8_t* current = record.data();
    for (uint32_t field :
         {kRecordVersion, uint32_t(u), uint32_t(p), uint32_t(d), uint32_t(domainType)}) {
        putBE32(current, field);
        current += 4;
    }
    std::memcpy(current, identifier, 16);
    current += 16;
    std::memcpy(current, userName, u);
    current += u;
    std::memcpy(current, password, p);
    current += p;
    std::memcpy(current, domainString, d);
    current += d;
    assert(size_t(current - record.data()) == n);

    uint32_t digest[5];
    static_assert(sizeof digest == kDigestSize);
    SHA1 sha;
    sha.Input(record.data(), n);
    if (!sha.Result(digest))
        return -1;

    // The inner block: its length, the record and its digest, zero-filled to whole blocks.
    const size_t s1 = 16 * ((n + 24) / 16) + 16;
    WipedBuffer inner(s1);
    putBE32(inner.data(), uint32_t(n));
    std::memcpy(inner.data() + 4, record.data(), n);
    for (int i = 0; i < 5; ++i)
        putBE32(inner.data() + 4 + n + 4 * i, digest[i]);

    // The session key, fresh for each token.
    if (!gRandomSeeded) {
        std::srand(unsigned(std::time(nullptr)) + unsigned(getpid()));
        gRandomSeeded = true;
    }
    uint32_t sessionKey[8];
    const uint32_t r1 = uint32_t(std::rand()), r2 = uint32_t(std::rand()),
                   r3 = uint32_t(std::rand()), r4 = uint32_t(std::rand());
    sessionKey[0] = r1;
    sessionKey[1] = uint32_t(getpid());
    sessionKey[2] = r2;
    sessionKey[3] = uint32_t(std::time(nullptr));
    sessionKey[4] = r3;
    sessionKey[5] = uint32_t(reinterpret_cast<uintptr_t>(sessionKey));
    sessionKey[6] = r4;
    sessionKey[7] = r1;

    // The outer block: version, inner length, the session key and the encrypted inner block.
    const size_t s2 = s1 + 48;
    WipedBuffer outer(s2);
    putBE32(outer.data(), kRecordVersion);
    putBE32(outer.data() + 4, uint32_t(s1));
    for (int i = 0; i < 8; ++i)
        putBE32(outer.data() + 8 + 4 * i, sessionKey[i]);
    TwofishKey session;
    bool ok = session.set(sessionKey) &&
              session.encrypt(inner.data(), outer.data() + kOuterHeaderSize, s1);
    // Wiped before ok is tested, so that the failure path leaves no copy either.
    platform::wipeSecret(sessionKey, sizeof sessionKey);
    if (!ok)
        return -1;

    // The whole outer block under the master key: its bytes are the key bytes.
    uint32_t masterWords[8];
    for (int i = 0; i < 8; ++i) {
        // The first key byte goes to the lowest bits: bytes 01 02 03 04 become 0x04030201.
        masterWords[i] = 0;
        for (int j = 0; j < 4; ++j)
            masterWords[i] |= uint32_t(masterKey->data()[4 * i + j]) << (8 * j);
    }
    TwofishKey master;
    ok = master.set(masterWords) && master.encrypt(outer.data(), outer.data(), s2);
    platform::wipeSecret(masterWords, sizeof masterWords);
    if (!ok)
        return -1;

    // Four characters for each three bytes begun: s2 = 128 gives 4 * 43 = 172.
    const size_t maxOutLen = 4 * ((s2 + 2) / 3);
    std::string encoded(maxOutLen + 1, '\0');
    size_t outLen = Base64Encoder::Encode(outer.data(), s2, encoded.data(), false);
    assert(outLen <= maxOutLen);
    encoded.resize(outLen);
    *token = std::move(encoded);
    return 0;
}

int AUTH_packAndEncrypt(const char* userName, const char* password, const char* /*domainString*/,
                        int domainType, void* /*reserved*/, std::string* token) {
    uint8_t identifier[16];
    if (!CreateGUID(identifier))
        std::memset(identifier, 0, sizeof identifier);

    std::string name, secret;
    if (domainType == UAL_DomainType && userName != nullptr && password != nullptr &&
        userName[0] != '\0') {
        name.assign(userName, strnlen(userName, kUserAuthFieldLimit));
        secret.assign(password, strnlen(password, kUserAuthFieldLimit));
    }
    // The status is held back so that the password copy is wiped on success and failure alike.
    int status =
        UAL_PackAndEncrypt(name.c_str(), secret.c_str(), "", UAL_DomainType, identifier, token);
    platform::wipeSecret(secret.data(), secret.size());
    return status;
}
