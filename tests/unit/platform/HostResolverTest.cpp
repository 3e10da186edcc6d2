/*
 * Checks resolveIpv4Host with names that need no outside name server: a numeric address,
 * localhost, and names that cannot resolve. The addresses come back in an output list, which is
 * emptied when nothing is found.
 */
#include "platform/system/HostResolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace platform;

namespace {

TEST(HostResolver, NumericAddressResolvesToItself) {
    std::vector<Ipv4Address> addresses;
    ASSERT_EQ(resolveIpv4Host("10.77.0.1", addresses), kHostFound);
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0], (Ipv4Address{{10, 77, 0, 1}}));
    EXPECT_EQ(addresses[0].text(), "10.77.0.1");
}

TEST(HostResolver, LocalhostIsTheLoopbackAddress) {
    std::vector<Ipv4Address> addresses;
    ASSERT_EQ(resolveIpv4Host("localhost", addresses), kHostFound);
    EXPECT_EQ(addresses.front(), (Ipv4Address{{127, 0, 0, 1}}));
}

TEST(HostResolver, NamesThatCannotResolveAnswerNotFoundAtOnce) {
    using std::string_literals::operator""s;
    // The top-level name "invalid" is reserved and never resolves. The last case needs the s
    // suffix, as a plain literal would end at the zero byte and leave "kzo".
    const std::string cases[] = {
        "", "printer.invalid", "PRINTER-1.INVALID.", "invalid", "kzo\0printer.invalid"s,
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE(name);
        // Filled beforehand to show that a failure clears it.
        std::vector<Ipv4Address> addresses{Ipv4Address{{1, 2, 3, 4}}};
        const auto begun = std::chrono::steady_clock::now();
        EXPECT_EQ(resolveIpv4Host(name, addresses), kHostNotFound);
        EXPECT_TRUE(addresses.empty());
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(1)); // no lookup
    }
}

} // namespace
