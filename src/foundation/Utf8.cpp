/*
 * Walks UTF-8 text by lead byte, converts UTF-16 to UTF-8 and repairs malformed UTF-8. The
 * character walk trusts the lead byte for the length, while the repair also checks the bytes that
 * follow. The conversion works on caller-owned ranges and moves the caller's pointers past whole
 * characters only, so its result and the pointers together tell where it stopped. The
 * zero-terminated variant just finds the end and passes the range on.
 */
#include "foundation/Utf8.h"

#include <cstddef>
#include <cstdint>

int Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead == 0xFC) return 6;
    return 1;
}

void Utf8CollectCharacters(CharacterSet& characters, const std::string& text) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t length = static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(text[pos])));
        // Without the limit, a lead byte near the end would claim more bytes than the text has
        // left.
        if (length > text.size() - pos) length = text.size() - pos;
        characters.insert(text.substr(pos, length));
        pos += length;
    }
}

std::string joinCharacterSet(const CharacterSet& characters) {
    std::string out;
    for (const std::string& character : characters) out += character;
    return out;
}

namespace {

constexpr uint32_t kHighFirst = 0xD800;
constexpr uint32_t kHighLast = 0xDBFF;
constexpr uint32_t kLowFirst = 0xDC00;
constexpr uint32_t kLowLast = 0xDFFF;
constexpr uint32_t kReplacement = 0xFFFD;
constexpr uint32_t kLastCodePoint = 0x10FFFF;

// Lead byte marks, indexed by the sequence length in bytes; one-byte characters need no mark, and
// entry 0 only fills the index.
constexpr unsigned char kLeadMark[5] = {0x00, 0x00, 0xC0, 0xE0, 0xF0};

}  // namespace

Utf16ConversionResult convertUtf16ToUtf8(const char16_t** sourceStart, const char16_t* sourceEnd,
                                         char** targetStart, char* targetEnd) {
    Utf16ConversionResult result = Utf16ConversionResult::ok;
    const char16_t* source = *sourceStart;
    char* target = *targetStart;
    while (source < sourceEnd) {
        // Remembered so that each error exit can step back to the first unit of the character,
        // even when both halves of a pair were already read.
        const char16_t* characterStart = source;
        uint32_t ch = *source++;
        if (ch >= kHighFirst && ch <= kHighLast) {
            if (source == sourceEnd) {
                source = characterStart;
                result = Utf16ConversionResult::sourceExhausted;
                break;
            }
            uint32_t low = *source;
            if (low < kLowFirst || low > kLowLast) {
                source = characterStart;
                result = Utf16ConversionResult::sourceIllegal;
                break;
            }
            // Each surrogate carries ten bits, offset by 0x10000: D83D DE00 gives 0xF400 + 0x200 +
            // 0x10000 = 0x1F600.
            ch = ((ch - kHighFirst) << 10) + (low - kLowFirst) + 0x10000;
            ++source;
        } else if (ch >= kLowFirst && ch <= kLowLast) {
            source = characterStart;
            result = Utf16ConversionResult::sourceIllegal;
            break;
        }

        size_t bytes = 0;
        if (ch < 0x80) {
            bytes = 1;
        } else if (ch < 0x800) {
            bytes = 2;
        } else if (ch < 0x10000) {
            bytes = 3;
        } else if (ch <= kLastCodePoint) {
            bytes = 4;
        } else {
            bytes = 3;
            ch = kReplacement;
        }
        // Compare sizes rather than form a pointer past the target's end.
        if (targetEnd - target < static_cast<std::ptrdiff_t>(bytes)) {
            source = characterStart;
            result = Utf16ConversionResult::targetExhausted;
            break;
        }
        // Fills from the last byte backwards, six bits at a time, leaving the top bits for the
        // lead byte. For 0x20AC that writes AC, then 82, then E2.
        for (size_t i = bytes - 1; i > 0; --i) {
            target[i] = static_cast<char>(0x80 | (ch & 0x3F));
            ch >>= 6;
        }
        target[0] = static_cast<char>(kLeadMark[bytes] | ch);
        target += bytes;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

Utf16ConversionResult utf16ToUtf8(const char16_t* text, char* buffer, size_t capacity) {
    const char16_t* end = text;
    while (*end != 0) ++end;
    // The zero is converted last, so the buffer is terminated only when the result is ok; "ab"
    // needs a capacity of 3.
    ++end;  // the terminating zero unit is converted too
    const char16_t* source = text;
    char* target = buffer;
    return convertUtf16ToUtf8(&source, end, &target, buffer + capacity);
}

bool keepWellFormedUtf8(std::string& text) {
    auto sequenceLength = [&text](size_t i) -> size_t {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        // The length check comes first, so the loop below never reads past the end of the text.
        if (length == 0 || i + length > text.size()) return 0;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
        }
        return length;
    };
    size_t i = 0;
    // Finds the first bad byte without copying, so text that needs no repair is left untouched and
    // costs no allocation.
    for (size_t length = 0; i < text.size() && (length = sequenceLength(i)) != 0; i += length) {
    }
    if (i == text.size()) return false;
    std::string repaired(text, 0, i);
    repaired.reserve(text.size() + 16);
    while (i < text.size()) {
        const size_t length = sequenceLength(i);
        if (length == 0) {
            repaired += "\xEF\xBF\xBD";
            // Only one byte is given up, and the next is tested as a possible lead byte. In E2 41
            // the E2 is replaced and the "A" survives.
            ++i;
        } else {
            repaired.append(text, i, length);
            i += length;
        }
    }
    text.swap(repaired);
    return true;
}
