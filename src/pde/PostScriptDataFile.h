#pragma once

// Reading a PostScript data file: the XML property list KZOJobTicket::Save
// writes, an array alternating an integer injection site and a data block. The
// printer side and the tools read it here.

#include "pde/PostScriptInjectionSite.h"

#include <string>
#include <vector>

struct PostScriptDataBlock {
    PostScriptInjectionSite site = 0;
    std::string bytes;
};

// Reads the blocks of the file at path in file order. False, with a message for
// people in error, when the file cannot be read or is not a PostScript data file
// (not a property list, not an array, an odd number of elements, a site that is
// not a 16-bit integer, a block that is not data).
bool ReadPostScriptDataFile(const std::string& path, std::vector<PostScriptDataBlock>& blocks,
                            std::string& error);
