/*
 * Turns the text values of a model's special options into the cipher, key slice and authentication
 * choices. Each question goes through one lookup that tolerates nulls and then an exact string
 * comparison, so anything missing or unknown gives the default: DES, offset 0 or false.
 */
#include "security/JobNoteSpecialOptions.h"

#include "PPDX/KZOPPD.h"
#include "PPDX/PPDObjects/Controls/PPDXSpecialOption.h"

#include <cstring>

namespace {

// The value of the model's special option keyword, or null when there is none.
const char* specialValue(KZOPPD* model, const char* keyword) {
    if (model == nullptr || model->GetControls() == nullptr)
        return nullptr;
    PPDXSpecialOption* option = model->GetControls()->FindSpecialOption(keyword);
    return option != nullptr ? option->GetValue() : nullptr;
}

bool specialValueIs(KZOPPD* model, const char* keyword, const char* value) {
    const char* found = specialValue(model, keyword);
    return found != nullptr && std::strcmp(found, value) == 0;
}

} // namespace

bool JobNoteUsesAES(KZOPPD* model) {
    return specialValueIs(model, kUseSpecialAlgorithm, "2");
}

// A value n from 2 to 4 gives 8 * (n - 1). AES reads 32 bytes from the offset, so with "4" the key
// table must reach byte 56.
std::size_t JobNoteKeySliceOffset(KZOPPD* model) {
    if (specialValueIs(model, kUseSpecialKey, "2"))
        return 8;
    if (specialValueIs(model, kUseSpecialKey, "3"))
        return 16;
    if (specialValueIs(model, kUseSpecialKey, "4"))
        return 24;
    return 0;
}

JobNoteCipherChoice JobNoteCipherOf(KZOPPD* model) {
    return JobNoteCipherChoice{JobNoteUsesAES(model), JobNoteKeySliceOffset(model)};
}

bool JobNoteAuthenticatesWithLDAP(KZOPPD* model) {
    return specialValueIs(model, kKZOAuthenticateWithLDAP, "True");
}

bool JobNoteCopierUserAuth(KZOPPD* model) {
    return specialValueIs(model, kCopierUserAuth, "True");
}
