#pragma once

// The user-authentication token of a job: the user name, password and a client identifier
// packed into a record of fixed-width fields, checked with SHA-1, encrypted with Twofish
// under a fresh session key and again under the master key (setting AuthMasterKey), and
// encoded in Base64.

#include <cstddef>
#include <cstdint>
#include <string>

// The domain type the system packs.
constexpr int UAL_DomainType = 2;

// The longest user name and password packed, in bytes.
constexpr size_t kUserAuthFieldLimit = 255;

// Makes a client identifier (all zero when that fails) and packs the token. The user name
// and password (each cut to 255 bytes) are packed only when the domain type is 2, both are
// given and the user name is not empty; otherwise both are packed empty. The record always
// has an empty domain string and domain type 2; `domainString` and `reserved` are not used.
// Answers 0 with the token in *token, or -1 with *token cleared.
int AUTH_packAndEncrypt(const char* userName, const char* password, const char* domainString,
                        int domainType, void* reserved, std::string* token);

// Packs the token of the texts, the domain type and the 16-byte identifier. Answers -1, with
// *token cleared, when a text or the identifier is missing or no master key is configured.
int UAL_PackAndEncrypt(const char* userName, const char* password, const char* domainString,
                       int domainType, const uint8_t* identifier, std::string* token);
