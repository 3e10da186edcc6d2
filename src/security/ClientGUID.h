#pragma once

// The 16-byte client identifier of the authentication token: the MAC address of the
// primary Ethernet interface (6 bytes, zero when none is found), a 4-byte little-endian
// time value and six zero bytes.

#include <cstdint>

// A time handed out for an identifier.
struct GUIDTime {
    uint32_t seconds;
    uint32_t microseconds;
    friend bool operator==(const GUIDTime&, const GUIDTime&) = default;
};

// The time after `last` for a clock reading `now`: `now` when it is later than `last`,
// otherwise `last` plus one microsecond (999999 moves on to the next second).
GUIDTime NextGUIDTime(GUIDTime now, GUIDTime last);

// The current time, strictly later than any time this function handed out before in this
// process.
GUIDTime create_guid_helper();

// Looks up the MAC address of the primary network interface and copies it into a
// process-wide 6-byte buffer (zeroed first), to which `address` is set. Answers 0 when an
// address was read, 5 when no interface has one, or the error of the interface listing.
int goGetMACAddress(const uint8_t*& address);

// The identifier's time value: seconds times 16 (kept to 32 bits) with its bits 24-27
// replaced by bits 8-11 of the microseconds.
uint32_t GUIDTimeValue(GUIDTime time);

// Fills `guid` with a new identifier; false when no output was given.
bool CreateGUID(uint8_t* guid);
