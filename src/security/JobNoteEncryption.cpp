#include "security/JobNoteEncryption.h"

#include "security/AES256CBC.h"
#include "security/DES.h"
#include "security/SecurityKeys.h"

#include "platform/crypto/CryptoService.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kDESBlock = 8;

// Bytes that may hold a note's text or its ciphertext: wiped when released.
class ScratchBytes {
public:
    explicit ScratchBytes(std::size_t size) : mBytes(size, 0) {}
    ~ScratchBytes() { platform::wipeSecret(mBytes.data(), mBytes.size()); }
    ScratchBytes(const ScratchBytes&) = delete;
    ScratchBytes& operator=(const ScratchBytes&) = delete;

    uint8_t* data() { return mBytes.data(); }
    std::size_t size() const { return mBytes.size(); }
    void resize(std::size_t size) { mBytes.resize(size); }

private:
    std::vector<uint8_t> mBytes;
};

// DES in ECB mode over the text padded as PKCS #5 asks (1 to 8 bytes holding the count).
void desEncrypt(const uint8_t* key, std::string_view text, ScratchBytes& cipher) {
    const std::size_t pad = kDESBlock - text.size() % kDESBlock;
    cipher.resize(text.size() + pad);
    std::memcpy(cipher.data(), text.data(), text.size());
    std::memset(cipher.data() + text.size(), int(pad), pad);
    deskey(key, EN0);
    for (std::size_t offset = 0; offset < cipher.size(); offset += kDESBlock)
        des(cipher.data() + offset, cipher.data() + offset);
}

} // namespace

void encrypt_note_helper(const uint8_t* bytes, std::size_t length, std::string& out) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out.reserve(out.size() + 2 * length);
    for (std::size_t i = 0; i < length; ++i) {
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 0xf];
    }
}

bool EncryptJobNoteText(std::string_view text, const JobNoteCipherChoice& choice,
                        std::string& out) {
    out.clear();
    auto table = CopySecurityKey(SecurityKey::JobNoteKeyTable);
    if (!table)
        return false;

    // A text whose ciphertext would not fit the protected form whole is cut, so that what
    // goes out always decrypts.
    const std::string_view plain =
        text.substr(0, choice.mAES ? kJobNoteAESTextLimit : kJobNoteDESTextLimit);

    ScratchBytes cipher(0);
    if (choice.mAES) {
        auto iv = CopySecurityKey(SecurityKey::JobNoteIV);
        if (!iv)
            return false;
        // The text, its terminator and 1 to 16 bytes of padding.
        ScratchBytes terminated(plain.size() + 1);
        std::memcpy(terminated.data(), plain.data(), plain.size());
        const std::size_t blocks = (plain.size() + 1) / AES256CBC::kBlockSize + 1;
        cipher.resize(blocks * AES256CBC::kBlockSize);
        std::size_t length = cipher.size();
        DoAES256Encrypt(table->data() + choice.mKeySliceOffset, iv->data(),
                        reinterpret_cast<const char*>(terminated.data()), cipher.data(), &length);
        cipher.resize(length);
    } else {
        desEncrypt(table->data() + choice.mKeySliceOffset, plain, cipher);
    }

    encrypt_note_helper(cipher.data(), cipher.size(), out);
    if (out.size() > kJobNoteProtectedFormLimit)
        out.resize(kJobNoteProtectedFormLimit);
    return true;
}
