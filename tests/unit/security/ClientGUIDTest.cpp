/*
 * Tests how client identifiers are built: a clock reading is forced to increase, folded with part
 * of its microseconds into 32 bits, and stored after the hardware address. The pure steps are
 * checked with fixed values, while CreateGUID and goGetMACAddress are compared with the machine's
 * real clock and primary address.
 */
#include "security/ClientGUID.h"

#include "platform/system/HardwareAddress.h"

#include <gtest/gtest.h>

#include <sys/time.h>

TEST(ClientGUID, TimesAreStrictlyIncreasingAcrossTheMicrosecondWrap) {
    struct Case {
        GUIDTime now, last, expected;
    };
    const Case cases[] = {
        {{100, 5}, {100, 4}, {100, 5}},           // later: the clock as it is
        {{100, 5}, {100, 5}, {100, 6}},           // same microsecond: one more
        {{100, 999999}, {100, 999999}, {101, 0}}, // wraps into the next second
        {{100, 5}, {100, 6}, {100, 7}},           // a third call in the same microsecond
        {{99, 0}, {100, 999999}, {101, 0}},       // a clock set back
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextGUIDTime(c.now, c.last), c.expected)
            << c.now.seconds << "." << c.now.microseconds;
}

TEST(ClientGUID, HelperNeverRepeatsATime) {
    GUIDTime previous = create_guid_helper();
    for (int i = 0; i < 1000; ++i) {
        GUIDTime next = create_guid_helper();
        ASSERT_TRUE(next.seconds > previous.seconds || (next.seconds == previous.seconds &&
                                                        next.microseconds > previous.microseconds));
        ASSERT_LT(next.microseconds, 1000000u);
        previous = next;
    }
}

// In the first case the seconds times 16 give 0x23456780, and the microsecond bits 8 to 11, here
// A, replace bits 24 to 27: 0x2A456780.
TEST(ClientGUID, TimeValueTakesBitsEightToElevenOfTheMicroseconds) {
    EXPECT_EQ(GUIDTimeValue({0x12345678, 0x00000A00}), 0x2A456780u);
    EXPECT_EQ(GUIDTimeValue({1, 0xFFFFF0FF}), 0x00000010u);
    EXPECT_EQ(GUIDTimeValue({0x10000000, 0}), 0u); // times 16 keeps 32 bits
}

TEST(ClientGUID, IdentifierHoldsTheMacAddressTimeAndZeros) {
    EXPECT_FALSE(CreateGUID(nullptr));

    // Read before CreateGUID, so the unsigned difference taken below does not start out negative.
    timeval before{};
    gettimeofday(&before, nullptr);
    uint8_t guid[16];
    // Nonzero filler, so the zeros expected at the end must have been written by CreateGUID.
    std::fill(guid, guid + 16, 0xEE);
    ASSERT_TRUE(CreateGUID(guid));

    auto primary = platform::primaryHardwareAddress();
    platform::HardwareAddress expected{};
    // With no primary address, the identifier is expected to begin with zeros.
    if (primary.address)
        expected = *primary.address;
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), guid));

    // The time value is stored low byte first in bytes 6 to 9.
    uint32_t v = uint32_t(guid[6]) | (uint32_t(guid[7]) << 8) | (uint32_t(guid[8]) << 16) |
                 (uint32_t(guid[9]) << 24);
    // The seconds part (bits 4-23 and 28-31 of s * 16) matches the clock.
    uint32_t clock = uint32_t(before.tv_sec) * 16u;
    // The mask drops the microsecond bits. One second counts as 16, so the identifier may be up to
    // two seconds later than the reading.
    EXPECT_LE((v & 0xF0FFFFF0u) - (clock & 0xF0FFFFF0u), 16u * 2);
    EXPECT_EQ(v & 0xF, 0u);
    for (int i = 10; i < 16; ++i)
        EXPECT_EQ(guid[i], 0) << i;
}

TEST(ClientGUID, MacLookupFillsTheProcessBuffer) {
    const uint8_t* address = nullptr;
    int status = goGetMACAddress(address);
    ASSERT_NE(address, nullptr);
    auto primary = platform::primaryHardwareAddress();
    if (primary.address) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(std::equal(primary.address->begin(), primary.address->end(), address));
    } else {
        // Without an address the caller still gets a buffer, zeroed, along with status 5.
        EXPECT_EQ(status, 5);
        EXPECT_EQ(std::count(address, address + 6, 0), 6);
    }
}
