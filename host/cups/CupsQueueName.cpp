/*
 * Checks a queue name byte by byte, without asking any server.
 */
#include "host/cups/CupsQueueName.h"

#include <algorithm>

bool IsCupsQueueName(std::string_view name) {
    constexpr std::size_t kLongestName = 127;
    constexpr std::string_view kForbidden = "/\\?'\"#";
    return !name.empty() && name.size() <= kLongestName &&
           std::none_of(name.begin(), name.end(), [&](char c) {
               // With a signed char, UTF-8 bytes such as 0xC3 would be negative and pass for
               // control bytes.
               const auto byte = static_cast<unsigned char>(c);
               return byte <= ' ' || byte == 0x7F || kForbidden.find(c) != std::string_view::npos;
           });
}
