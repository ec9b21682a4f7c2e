#pragma once

#include <cstddef>
#include <set>
#include <string>

// UTF-8 sequences in byte strings and the conversion of UTF-16 texts to UTF-8.

// A set of single UTF-8 sequences ordered byte-wise; joined, it gives each character once.
using CharacterSet = std::set<std::string>;

// The length of the sequence that begins with lead: 1 to 6. Continuation bytes and 0xFD to 0xFF count
// as 1, so a walk always advances.
int Utf8SequenceLength(unsigned char lead);

// Walks text by Utf8SequenceLength and inserts each sequence. A sequence that the text cuts short is
// inserted as far as the text goes.
void Utf8CollectCharacters(CharacterSet& characters, const std::string& text);

// The elements of the set, concatenated in set order.
std::string joinCharacterSet(const CharacterSet& characters);

enum class Utf16ConversionResult : int {
    ok = 0,
    sourceExhausted = 1,  // the source ends after a high surrogate
    targetExhausted = 2,  // the next character does not fit the target
    sourceIllegal = 3,    // an unpaired surrogate
};

// Strict UTF-16 to UTF-8 over [*sourceStart, sourceEnd) into [*targetStart, targetEnd). Both starts are
// advanced past what was converted; on an error the source stays at the offending unit and the target
// holds only whole characters.
Utf16ConversionResult convertUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd,
                                         char** targetStart, char* targetEnd);

// Converts the zero-terminated text including its terminating zero into buffer (capacity bytes).
Utf16ConversionResult utf16ToUtf8(const char16_t* text, char* buffer, size_t capacity);

// Replaces every byte that does not belong to a well-formed UTF-8 sequence with U+FFFD. The XML
// reader takes a lead byte's length on trust, so a stray byte in a saved text would swallow the
// markup after it and leave a file that cannot be read back. False when nothing had to change.
bool keepWellFormedUtf8(std::string& text);
