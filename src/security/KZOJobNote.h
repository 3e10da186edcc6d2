#pragma once

// One job note of the job output: a list element over the model's PPDXJobNote, with
// the note's place in the keyword map and its protected form. The cipher itself is
// JobNoteEncryption.h; this element chooses it from the model's special options.

#include "core/PtrLinkList.h"
#include "security/JobNoteEncryption.h"

#include <cstddef>
#include <cstdint>
#include <string>

class KZOPPD;
class PPDXJobNote;

// The model whose job notes are being written. A KZOJobNoteList sets it for its life;
// the choice of cipher and key slice reads its special options.
extern KZOPPD* gJobNoteModel;

class KZOJobNote : public LinkElement_Dual {
public:
    // The most hexadecimal characters the protected form holds.
    static constexpr std::size_t kProtectedFormLimit = kJobNoteProtectedFormLimit;
    // The longest texts whose whole ciphertext fits the protected form; longer texts
    // are cut to this many bytes before they are encrypted.
    static constexpr std::size_t kDESTextLimit = kJobNoteDESTextLimit;
    static constexpr std::size_t kAESTextLimit = kJobNoteAESTextLimit;

    // note belongs to the model and outlives this element.
    explicit KZOJobNote(PPDXJobNote* note) : mJobNote(note) {}
    ~KZOJobNote() override;

    PPDXJobNote* GetJobNote() const { return mJobNote; }

    // True and the note's index in the keyword map when its keyword is there; else
    // false and -1.
    bool specialKeyword(int32_t* index) const;

    // The length of the note's text plus 1, or 0 when it has no text or an empty one.
    // When buffer is given (of at least that size) the text and its terminator are
    // copied into it.
    int32_t getUserData(char* buffer) const;

    // Writes into out the protected form of text (EncryptJobNoteText) with the cipher
    // and key slice that the special options of gJobNoteModel choose
    // (JobNoteCipherOf): AES-256-CBC when "*UseSpecialAlgorithm" is "2", else DES;
    // the slice "*UseSpecialKey" names. False, with out empty, when the key material
    // is not configured (the missing setting is reported by name).
    bool encryptNote(const char* text, std::string& out) const;

private:
    PPDXJobNote* mJobNote;
};
