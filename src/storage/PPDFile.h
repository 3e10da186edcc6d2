#pragma once

#include "storage/FileMac.h"

// The PPD of a printer: a FileMac with one extra flag that callers may set
// for their own use; no operation of the file reads it. Start here for storage/:
// the PPD is read as lines through PPDFileStream.h; property-list files (the
// printer list, the address list) are PropertyListFile.h and its subclasses.
class PPDFile : public FileMac {
public:
    using FileMac::FileMac;

    bool Flag() const { return mFlag; }
    void SetFlag(bool flag) { mFlag = flag; }

private:
    bool mFlag = false;
};
