/*
 * Checks three ways of turning text into an IPv4 address. InetToAddr only parses numeric text,
 * LookupHostAddress also resolves names and fills a socket-address-like record, and
 * ResolveHostToAddrString gives the result as dotted text. They differ on failure: the first
 * returns a marker value, the second clears the record when a name has no address, and the third
 * leaves the caller's string alone.
 */
#include "connect/HostAddress.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

// The bytes of a 32-bit address as they lie in memory (network order).
std::array<uint8_t, 4> BytesOf(uint32_t address) {
    // Copying the bytes keeps their order in memory, so the expected values hold on little-endian
    // and big-endian machines alike.
    std::array<uint8_t, 4> bytes;
    std::memcpy(bytes.data(), &address, bytes.size());
    return bytes;
}

TEST(InetToAddr, ReadsDottedAddressesOnly) {
    struct Case {
        const char* text;
        std::array<uint8_t, 4> expected;
    };
    const std::array<uint8_t, 4> none = {0xFF, 0xFF, 0xFF, 0xFF};
    const Case cases[] = {
        {"10.0.0.5", {10, 0, 0, 5}},
        {"127.0.0.1", {127, 0, 0, 1}},
        {"0.0.0.0", {0, 0, 0, 0}},
        {"192.168.200.254", {192, 168, 200, 254}},
        // The shorter forms inet_addr has always read: the last part fills the rest.
        {"10.1", {10, 0, 0, 1}},
        // Not addresses.
        {"1.2.3.256", none},
        {"printer-1.local", none},
        {"fe80::1", none},
        {"", none},
        {"10.0.0.5.1", none},
        {nullptr, none},
        // Itself, and indistinguishable from no address.
        {"255.255.255.255", none},
    };
    for (const Case& c : cases) {
        // A null char pointer must not be streamed into the trace, so the null case gets a
        // readable label.
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(BytesOf(InetToAddr(c.text)), c.expected);
    }
    EXPECT_EQ(InetToAddr("nothing"), kInetAddrNone);
}

// Fills the record with a non-zero pattern, so that a field the lookup fails to write cannot pass
// for one it set to zero.
HostAddressRecord Scribbled() {
    HostAddressRecord record;
    std::memset(&record, 0xAB, sizeof record);
    return record;
}

TEST(LookupHostAddress, FillsTheSixteenByteRecord) {
    struct Case {
        const char* text;
        std::array<uint8_t, 4> address;
    };
    const Case cases[] = {
        {"127.0.0.1", {127, 0, 0, 1}}, // dotted: taken as it stands
        {"10.77.0.1", {10, 77, 0, 1}},
        {"localhost", {127, 0, 0, 1}}, // a name: resolved
        // InetToAddr cannot tell it from no address; the resolver reads it.
        {"255.255.255.255", {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HostAddressRecord record = Scribbled();
        ASSERT_EQ(LookupHostAddress(c.text, &record), kHostLookupOk);
        // The length field is set to 0, not to the size of the record.
        EXPECT_EQ(record.length, 0);
        EXPECT_EQ(record.family, kHostAddressFamilyInet);
        EXPECT_EQ(record.port, 0);
        EXPECT_EQ(std::memcmp(record.address, c.address.data(), 4), 0);
        const uint8_t zeros[8] = {};
        EXPECT_EQ(std::memcmp(record.zero, zeros, sizeof zeros), 0);
    }
}

// An empty text counts as a host that is not found, not as a bad parameter. The whole record is
// zeroed, so nothing of the 0xAB pattern remains.
TEST(LookupHostAddress, NamesWithoutAnAddressClearTheRecord) {
    for (const char* text : {"", "printer.invalid", "no-such-printer.example.invalid"}) {
        SCOPED_TRACE(text);
        HostAddressRecord record = Scribbled();
        EXPECT_EQ(LookupHostAddress(text, &record), kHostLookupNoSuchHost);
        const HostAddressRecord cleared{};
        EXPECT_EQ(std::memcmp(&record, &cleared, sizeof record), 0);
    }
}

TEST(LookupHostAddress, NeedsATextAndARecord) {
    HostAddressRecord record = Scribbled();
    EXPECT_EQ(LookupHostAddress(nullptr, &record), kHostLookupBadParameter);
    // With a null text the record is not even cleared, unlike after a failed lookup: the pattern
    // is still there.
    EXPECT_EQ(record.family, 0xAB);
    EXPECT_EQ(LookupHostAddress("127.0.0.1", nullptr), kHostLookupBadParameter);
}

TEST(ResolveHostToAddrString, WritesTheDottedAddress) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"10.0.0.5", "10.0.0.5"},
        {"192.168.1.20", "192.168.1.20"},
        {"localhost", "127.0.0.1"},
        {"10.1", "10.0.0.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string address;
        ASSERT_TRUE(ResolveHostToAddrString(c.text, address));
        EXPECT_EQ(address, c.expected);
    }
}

// Callers can keep a default in the string, since neither an unresolved name nor a null text
// overwrites it.
TEST(ResolveHostToAddrString, LeavesTheTextWhenTheNameDoesNotResolve) {
    std::string address = "kept";
    EXPECT_FALSE(ResolveHostToAddrString("printer.invalid", address));
    EXPECT_FALSE(ResolveHostToAddrString(nullptr, address));
    EXPECT_EQ(address, "kept");
}

} // namespace
