#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Base64 with the standard alphabet "A-Z a-z 0-9 + /", "=" padding and no line breaks.

// Four characters per three bytes, padded with "=" to a multiple of four.
std::string base64Encode(const uint8_t* bytes, size_t length);

// Decodes from the start of the text up to the first "=", the first character outside the alphabet
// (line breaks and spaces included) or the end. Trailing 2 or 3 characters give 1 or 2 bytes; a
// single trailing character gives none. output must hold at least 3 * text.size() / 4 bytes.
void base64DecodeInto(const std::string& text, uint8_t* output);

// The decoded bytes followed by zero bytes, 3 * text.size() / 4 + 1 bytes in all.
std::string base64Decode(const std::string& text);
