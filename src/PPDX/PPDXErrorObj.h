#pragma once

// One parse error: a CError whose description comes from the table of error texts
// by code, and the PPD keyword or option it is about.

#include "core/CError.h"
#include "core/CString.h"

#include <cstdint>

class PPDXErrorObj : public CError {
public:
    PPDXErrorObj(int16_t code, bool fatal);
    // keyword may be null or empty when the error is about no keyword.
    PPDXErrorObj(int16_t code, const char* keyword, bool fatal);

    PPDXErrorObj(const PPDXErrorObj& other) = default;
    PPDXErrorObj& operator=(const PPDXErrorObj& other) = default;

    // The keyword, or null when it is empty.
    const char* Keyword() const;

private:
    CString mKeyword;
};
