#include "platform/linux/EncipheredSave.h"

#include <cstdint>

namespace enciphered_save {

namespace {

const uint8_t kZeroVector[16] = {};

void putUint32(std::string& out, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint8_t* bytesOf(std::string& text) {
    return reinterpret_cast<uint8_t*>(text.data());
}

}  // namespace

bool hasHeader(const std::string& bytes) {
    return bytes.size() >= kHeaderSize && bytes.compare(0, 3, "AES") == 0;
}

std::string encode(const AesKeySchedule& key, const std::string& text) {
    if (text.empty()) return {};
    std::string out(kHeaderSize, '\0');
    out[0] = 'A';
    out[1] = 'E';
    out[2] = 'S';
    putUint32(out, 4, 10000);
    putUint32(out, 8, kHeaderSize);
    out += text;
    uint8_t* payload = bytesOf(out) + kHeaderSize;
    aesEncryptCbc(kZeroVector, key, payload, payload, text.size());
    return out;
}

std::string decode(const AesKeySchedule& key, const std::string& bytes) {
    if (!hasHeader(bytes)) return bytes;
    // The writer only ever puts the payload at 28; the offset field is not trusted.
    std::string text = bytes.substr(kHeaderSize);
    aesDecryptCbc(key, kZeroVector, bytesOf(text), bytesOf(text), text.size());
    return text;
}

}  // namespace enciphered_save
