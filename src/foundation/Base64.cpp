#include "foundation/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
static_assert(sizeof(kAlphabet) == 65);

constexpr uint8_t kInvalid = 0xff;

// A character's value is its position in the alphabet; every other byte is invalid.
constexpr std::array<uint8_t, 256> makeDecodeTable() {
    std::array<uint8_t, 256> t{};
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint8_t>(i);
    return t;
}

constexpr std::array<uint8_t, 256> kDecode = makeDecodeTable();

}  // namespace

std::string base64Encode(const uint8_t* bytes, size_t length) {
    std::string out;
    out.resize((length + 2) / 3 * 4);
    char* o = out.data();
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = kAlphabet[(v >> 6) & 63];
        *o++ = kAlphabet[v & 63];
    }
    const size_t rest = length - i;
    if (rest > 0) {
        const uint32_t v = (uint32_t{bytes[i]} << 16) | (rest == 2 ? uint32_t{bytes[i + 1]} << 8 : 0);
        *o++ = kAlphabet[v >> 18];
        *o++ = kAlphabet[(v >> 12) & 63];
        *o++ = rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        *o++ = '=';
    }
    return out;
}

void base64DecodeInto(const std::string& text, uint8_t* output) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    uint8_t* o = output;
    uint32_t acc = 0;
    int count = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t v = kDecode[in[i]];
        if (v == kInvalid) break;  // "=" included
        acc = (acc << 6) | v;
        if (++count == 4) {
            *o++ = static_cast<uint8_t>(acc >> 16);
            *o++ = static_cast<uint8_t>(acc >> 8);
            *o++ = static_cast<uint8_t>(acc);
            acc = 0;
            count = 0;
        }
    }
    if (count >= 2) {
        acc <<= 6 * (4 - count);
        *o++ = static_cast<uint8_t>(acc >> 16);
        if (count == 3) *o = static_cast<uint8_t>(acc >> 8);
    }
}

std::string base64Decode(const std::string& text) {
    // 3n/4 without overflow for any n
    const size_t n = text.size();
    std::string out(n / 4 * 3 + n % 4 * 3 / 4 + 1, '\0');
    base64DecodeInto(text, reinterpret_cast<uint8_t*>(out.data()));
    return out;
}
