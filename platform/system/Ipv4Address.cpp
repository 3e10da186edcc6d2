/*
 * Builds the dotted decimal text from the bytes in order.
 */
#include "platform/system/Ipv4Address.h"

namespace platform {

std::string Ipv4Address::text() const {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i != 0) {
            out += '.';
        }
        // Appended directly, a byte would become one character: 10 a newline, not "10".
        out += std::to_string(bytes[i]);
    }
    return out;
}

} // namespace platform
