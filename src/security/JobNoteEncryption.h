#pragma once

// The cipher of job notes: a note's text encrypted with a slice of the job-note key
// table, written as hexadecimal text. Which cipher and which slice the PPD asks for
// is decided above this (JobNoteSpecialOptions.h); this code knows neither the
// model nor the job data.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The cipher and key slice of a model's job notes.
struct JobNoteCipherChoice {
    // AES-256-CBC with the job-note IV; otherwise DES.
    bool mAES = false;
    // The first byte of the key in the job-note key table: 0, 8, 16 or 24.
    std::size_t mKeySliceOffset = 0;
};

// The most hexadecimal characters the protected form holds.
inline constexpr std::size_t kJobNoteProtectedFormLimit = 255;
// The longest texts whose whole ciphertext fits the protected form; longer texts are
// cut to this many bytes before they are encrypted.
inline constexpr std::size_t kJobNoteDESTextLimit = 119;
inline constexpr std::size_t kJobNoteAESTextLimit = 110;

// Appends each of the length bytes to out as two upper-case hexadecimal digits.
void encrypt_note_helper(const uint8_t* bytes, std::size_t length, std::string& out);

// Writes into out the protected form of text: the text (cut to the cipher's text
// limit) encrypted with the key slice of choice, with AES-256-CBC and the job-note
// IV (the text, its terminator and 1 to 16 bytes of padding) or with DES (PKCS #5
// padding, each 8-byte block on its own), as upper-case hexadecimal text of at most
// kJobNoteProtectedFormLimit characters. False, with out empty, when the key
// material is not configured (the missing setting is reported by name). Buffers
// that held the text or the key are wiped.
bool EncryptJobNoteText(std::string_view text, const JobNoteCipherChoice& choice, std::string& out);
