/*
 * Ties a model's note to the keyword map and to the cipher that the current model's options
 * choose.
 */
#include "security/KZOJobNote.h"

#include "PPDX/PPDObjects/Controls/PPDXJobNote.h"
#include "security/JobNoteKeywordMap.h"
#include "security/JobNoteSpecialOptions.h"

#include <cstring>

KZOPPD* gJobNoteModel = nullptr;

KZOJobNote::~KZOJobNote() = default;

bool KZOJobNote::specialKeyword(int32_t* index) const {
    const int32_t found = mJobNote != nullptr ? JobNoteKeywordIndex(mJobNote->Keyword()) : -1;
    if (index != nullptr)
        *index = found;
    return found >= 0;
}

int32_t KZOJobNote::getUserData(char* buffer) const {
    const char* text = mJobNote != nullptr ? mJobNote->GetNotes() : nullptr;
    if (text == nullptr || *text == '\0')
        return 0;
    // Counts the terminator, so "abc" answers 4 and a caller can size its buffer with a first call
    // that passes null.
    const std::size_t length = std::strlen(text) + 1;
    if (buffer != nullptr)
        std::memcpy(buffer, text, length);
    return static_cast<int32_t>(length);
}

bool KZOJobNote::encryptNote(const char* text, std::string& out) const {
    // A null text is encrypted as the empty one, which still fills a padded block: 16 digits with
    // DES, 32 with AES.
    return EncryptJobNoteText(text != nullptr ? text : "", JobNoteCipherOf(gJobNoteModel), out);
}
