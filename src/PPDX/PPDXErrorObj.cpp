/*
 * Builds a parse error from its code: the constructor looks up the description, so the caller
 * supplies only code, keyword and severity.
 */
#include "PPDX/PPDXErrorObj.h"

#include "PPDX/PPDXErrorText.h"

PPDXErrorObj::PPDXErrorObj(int16_t code, bool fatal) : PPDXErrorObj(code, nullptr, fatal) {}

PPDXErrorObj::PPDXErrorObj(int16_t code, const char* keyword, bool fatal)
    : CError(code, PPDXErrorText(code), fatal), mKeyword(keyword) {}

const char* PPDXErrorObj::Keyword() const {
    return mKeyword.Empty() ? nullptr : static_cast<const char*>(mKeyword);
}
