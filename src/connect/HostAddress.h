#pragma once

// Host-name resolution for the printer's address: a host name or a dotted IPv4
// address, as the user typed it or the address list holds it, as 8-bit text in
// the application's encoding. Only IPv4 is resolved: the address record and
// everything that carries the address on hold four bytes.

#include <cstdint>
#include <string>

// The address record LookupHostAddress fills: an IPv4 socket address laid out in
// 16 bytes. It is this system's own record and is never handed to the C
// library's socket calls, whose layout differs.
struct HostAddressRecord {
    uint8_t length;     // left 0
    uint8_t family;     // kHostAddressFamilyInet
    uint16_t port;      // left 0
    uint8_t address[4]; // network order
    uint8_t zero[8];
};
static_assert(sizeof(HostAddressRecord) == 16);

// The family byte of an IPv4 record.
inline constexpr uint8_t kHostAddressFamilyInet = 2;

// Answers of LookupHostAddress.
inline constexpr int32_t kHostLookupOk = 0;
// No text or no record was given.
inline constexpr int32_t kHostLookupBadParameter = 22;
// The text is neither a dotted address nor a name with an IPv4 address.
inline constexpr int32_t kHostLookupNoSuchHost = 65;

// InetToAddr's answer for a text that is not a dotted address (also the value
// of "255.255.255.255").
inline constexpr uint32_t kInetAddrNone = 0xFFFFFFFFu;

// The dotted IPv4 address in text as a 32-bit address in network order (its
// first byte in memory is the first number written), read as inet_addr reads
// it; kInetAddrNone when text is null or not a dotted address.
uint32_t InetToAddr(const char* text);

// Fills record with the IPv4 address of text. Clears the record first; a dotted
// address is taken as it stands, without a lookup; a host name is resolved
// (IPv4 only) and its first address taken. Answers kHostLookupOk,
// kHostLookupBadParameter for a null text or record, or kHostLookupNoSuchHost.
// May block for as long as the resolver takes.
int32_t LookupHostAddress(const char* text, HostAddressRecord* record);

// Resolves text as LookupHostAddress does and writes the address as dotted
// decimal ("%u.%u.%u.%u") into address. True when it could; address is left
// as it was otherwise.
bool ResolveHostToAddrString(const char* text, std::string& address);
