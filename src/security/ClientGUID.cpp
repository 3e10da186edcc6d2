/*
 * Builds the client identifier from the hardware address and a time that is never handed out
 * twice. CreateGUID runs the address lookup and the clock helper in turn; each keeps its result in
 * a process-wide variable.
 */
#include "security/ClientGUID.h"

#include "platform/system/HardwareAddress.h"

#include <sys/time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

uint8_t gMACAddress[6];
GUIDTime gLastGUIDTime{0, 0};

// Widened to 64 bits before multiplying, since most second counts times 1000000 overflow 32 bits.
constexpr uint64_t asMicroseconds(GUIDTime t) {
    return uint64_t(t.seconds) * 1000000u + t.microseconds;
}

} // namespace

GUIDTime NextGUIDTime(GUIDTime now, GUIDTime last) {
    if (asMicroseconds(now) > asMicroseconds(last))
        return now;
    GUIDTime next = last;
    if (++next.microseconds == 1000000) {
        next.microseconds = 0;
        ++next.seconds;
    }
    return next;
}

GUIDTime create_guid_helper() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    GUIDTime now{uint32_t(tv.tv_sec), uint32_t(tv.tv_usec)};
    // Storing the answer keeps two calls within one microsecond, or after the clock was set back,
    // apart.
    gLastGUIDTime = NextGUIDTime(now, gLastGUIDTime);
    return gLastGUIDTime;
}

int goGetMACAddress(const uint8_t*& address) {
    std::memset(gMACAddress, 0, sizeof gMACAddress);
    address = gMACAddress;
    platform::PrimaryHardwareAddress primary = platform::primaryHardwareAddress();
    if (primary.status != 0) {
        std::printf("getifaddrs returned 0x%08x\n", unsigned(primary.status));
        return primary.status;
    }
    if (!primary.address)
        return 5;
    std::copy(primary.address->begin(), primary.address->end(), gMACAddress);
    return 0;
}

uint32_t GUIDTimeValue(GUIDTime time) {
    // Seconds 0x12345678 and microseconds 0x500 give 0x23456780, then 0x25456780.
    uint32_t v = time.seconds * 16u;
    return (v & ~0x0F000000u) | (((time.microseconds >> 8) & 0xFu) << 24);
}

bool CreateGUID(uint8_t* guid) {
    if (guid == nullptr)
        return false;
    std::memset(guid, 0, 16);
    const uint8_t* mac = nullptr;
    goGetMACAddress(mac);
    // After a failed lookup the buffer is still zeroed, so an identifier is made all the same.
    std::memcpy(guid, mac, 6);
    uint32_t v = GUIDTimeValue(create_guid_helper());
    for (int i = 0; i < 4; ++i)
        guid[6 + i] = uint8_t(v >> (8 * i));
    return true;
}
