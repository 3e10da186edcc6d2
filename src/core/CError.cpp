/*
 * Holds an error's code, text and fatal flag; the text is copied, so the caller's buffer may go
 * afterwards.
 */
#include "core/CError.h"

CError::CError(int16_t code, const char* description, bool fatal)
    : mCode(code), mDescription(description), mFatal(fatal) {}

const char* CError::Description() const {
    return mDescription.Empty() ? nullptr : static_cast<const char*>(mDescription);
}

void CError::Description(const char* description) {
    mDescription = description;
}
