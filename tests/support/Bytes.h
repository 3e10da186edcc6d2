#pragma once

// Small helpers of the security tests: hexadecimal text to bytes and back, and a seeded
// source of random bytes so that a failing comparison can be repeated.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testbytes {

inline std::vector<uint8_t> fromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(uint8_t(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::string toHex(const uint8_t* data, size_t length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (size_t i = 0; i < length; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 0xf];
    }
    return hex;
}

inline std::string toHex(const std::vector<uint8_t>& bytes) {
    return toHex(bytes.data(), bytes.size());
}

class RandomBytes {
public:
    explicit RandomBytes(uint32_t seed) : mEngine(seed) {}
    std::vector<uint8_t> operator()(size_t n) {
        std::vector<uint8_t> bytes(n);
        for (auto& b : bytes)
            b = uint8_t(mEngine());
        return bytes;
    }
    size_t below(size_t n) { return mEngine() % n; }

private:
    std::mt19937 mEngine;
};

} // namespace testbytes
