#pragma once

#include "storage/FileMac.h"

// The PPD of a printer: a FileMac with one extra flag that callers may set
// for their own use; no operation of the file reads it.
class PPDFile : public FileMac {
public:
    using FileMac::FileMac;

    bool Flag() const { return mFlag; }
    void SetFlag(bool flag) { mFlag = flag; }

private:
    bool mFlag = false;
};
