/*
 * Reads a property list file into pairs of injection site and bytes. The file is read, parsed,
 * checked to be an array and then walked two elements at a time; the first problem ends the read
 * with a message that names the path. Blocks collect in a local list and are handed over only when
 * every pair has passed, so a failed read leaves the caller's list empty.
 */
#include "pde/PostScriptDataFile.h"

#include "platform/foundation/Array.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/PropertyList.h"

#include <cstring>
#include <limits>

bool ReadPostScriptDataFile(const std::string& path, std::vector<PostScriptDataBlock>& blocks,
                            std::string& error) {
    blocks.clear();
    int readError = 0;
    auto contents = platform::readFileContents(path, &readError, platform::kPropertyListFileLimit);
    if (!contents) {
        error = "cannot read " + path + ": " + platform::fileErrorText(readError);
        return false;
    }
    std::string parseMessage;
    auto list =
        platform::as<platform::Array>(platform::parsePropertyList(*contents, &parseMessage));
    // Both unreadable XML and a list of another type end here; an empty parse message marks the
    // second case.
    if (!list) {
        error = path + " is not a PostScript data file: " +
                (parseMessage.empty() ? "its property list is not an array" : parseMessage);
        return false;
    }
    // An even count keeps i + 1 in range in the loop below. An empty array passes and gives no
    // blocks.
    if (list->count() % 2 != 0) {
        error = path + " is not a PostScript data file: an odd number of elements";
        return false;
    }
    std::vector<PostScriptDataBlock> read;
    for (std::size_t i = 0; i < list->count(); i += 2) {
        auto site = list->get<platform::Number>(i);
        auto data = list->get<platform::Data>(i + 1);
        // The range is tested on the 64-bit value before it is narrowed: 40000 is above 32767 and
        // is refused, where a bare cast would give -25536.
        if (!site || site->isReal() || site->int64() < std::numeric_limits<int16_t>::min() ||
            site->int64() > std::numeric_limits<int16_t>::max()) {
            // The index counts array elements from 0, not pairs: the third pair has its site at
            // element 4 and its data at element 5.
            error = path + " is not a PostScript data file: element " + std::to_string(i) +
                    " is not an injection site";
            return false;
        }
        if (!data) {
            error = path + " is not a PostScript data file: element " + std::to_string(i + 1) +
                    " is not a data block";
            return false;
        }
        read.push_back({static_cast<PostScriptInjectionSite>(site->int64()), data->toString()});
    }
    blocks = std::move(read);
    return true;
}
