#pragma once

#include <cstddef>
#include <string>

#include "foundation/Aes.h"

// The on-disk form of save files: a 28-byte header ("AES", a zero byte, 10000 and the payload
// offset 28 as little-endian 32-bit numbers, 16 zero bytes), then the text enciphered with
// AES-192-CBC from a zero vector: whole blocks enciphered, the last length % 16 bytes stored as they
// are. An empty text is an empty file. Bytes without the header are plain text.
namespace enciphered_save {

inline constexpr size_t kHeaderSize = 28;
inline constexpr size_t kKeySize = 24;

// The file bytes of a text.
std::string encode(const AesKeySchedule& key, const std::string& text);

// The text of file bytes: deciphered when they carry the header, else as they are.
std::string decode(const AesKeySchedule& key, const std::string& bytes);

// Whether the bytes carry the header.
bool hasHeader(const std::string& bytes);

}  // namespace enciphered_save
