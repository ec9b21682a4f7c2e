// Any bytes through the Base64 decoder, checked against a plain reference decoder; the same bytes
// encoded and decoded again must come back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/Base64.h"

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Bit by bit: 6 bits per character up to the first character outside the alphabet, whole bytes only,
// and a lone trailing character gives nothing.
std::string referenceDecode(const std::string& text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char ch : text) {
        const size_t v = kAlphabet.find(ch);
        if (v == std::string_view::npos) break;
        bits = (bits << 6) | static_cast<uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xff);
        }
    }
    return out;
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string expected = referenceDecode(text);

    // Into a buffer of exactly 3n/4 bytes, so any write past it is caught.
    const size_t cap = 3 * size / 4;
    std::unique_ptr<uint8_t[]> buf(new uint8_t[cap > 0 ? cap : 1]);
    std::memset(buf.get(), 0xee, cap);
    base64DecodeInto(text, buf.get());
    check(expected.size() <= cap);
    check(std::memcmp(buf.get(), expected.data(), expected.size()) == 0);
    for (size_t i = expected.size(); i < cap; ++i) check(buf[i] == 0xee);

    const std::string decoded = base64Decode(text);
    check(decoded.size() == cap + 1);
    check(decoded.compare(0, expected.size(), expected) == 0);
    for (size_t i = expected.size(); i < decoded.size(); ++i) check(decoded[i] == '\0');

    // decode(encode(x)) is x followed by zero bytes.
    const std::string encoded = base64Encode(data, size);
    check(encoded.size() == (size + 2) / 3 * 4);
    const std::string back = base64Decode(encoded);
    check(back.size() == 3 * encoded.size() / 4 + 1);
    check(back.compare(0, size, text) == 0);
    for (size_t i = size; i < back.size(); ++i) check(back[i] == '\0');
    return 0;
}
