// Property-list reading must never crash or leak, whatever the bytes; whatever it
// accepts must write back and read again to an equal value.
#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto value = platform::parsePropertyList(text);
    if (!value) {
        return 0;
    }
    auto xml = platform::propertyListXml(*value);
    if (!xml) {
        return 0; // e.g. a string holding U+0000 cannot be written back
    }
    auto again = platform::parsePropertyList(*xml);
    if (!again || !again->equals(*value)) {
        std::abort();
    }
    return 0;
}
