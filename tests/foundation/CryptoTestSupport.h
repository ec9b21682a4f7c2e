/*
 * Gives the crypto tests a byte vector type with conversions to and from lowercase hex and text,
 * plus random bytes from a generator that the caller owns and seeds, so the order of calls decides
 * the data.
 */
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace cryptotest {

using Bytes = std::vector<uint8_t>;

inline Bytes fromHex(const std::string& hex) {
    Bytes out;
    // Stops before an odd last digit, so "abc" gives the single byte 0xab. A pair that does not
    // start with a hex digit makes std::stoi throw.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

inline std::string toHex(const uint8_t* p, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

inline std::string toHex(const Bytes& b) {
    return toHex(b.data(), b.size());
}

inline std::string asText(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

inline Bytes randomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    // Each byte uses up one draw and keeps its low 8 bits.
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

}  // namespace cryptotest
