// Any bytes through the UTF-8 sequence walk and the UTF-16 to UTF-8 conversion.
//  - as a UTF-8 text: the walk covers the text exactly, in pieces of 1 to 6 bytes, never past its end;
//  - when the text is valid UTF-8: decoded to UTF-16 here and converted back, it gives the same bytes;
//    with a smaller target, the conversion stops on a character boundary;
//  - as UTF-16 units: the conversion stops for the reason its code gives, writes only valid UTF-8 that
//    decodes to the units it consumed, and stays inside an exactly sized target.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Utf8.h"

namespace {

#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

bool isHigh(uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Strict UTF-8 decoder (no overlong forms, no surrogates, nothing above U+10FFFF) into UTF-16.
bool decodeUtf8(const unsigned char* bytes, size_t size, std::vector<char16_t>& units) {
    units.clear();
    size_t i = 0;
    while (i < size) {
        uint32_t b = bytes[i];
        size_t length = 0;
        uint32_t cp = 0;
        uint32_t minimum = 0;
        if (b < 0x80) {
            length = 1, cp = b, minimum = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2, cp = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, cp = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, cp = b & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        if (length > size - i) return false;
        for (size_t k = 1; k < length; ++k) {
            uint32_t c = bytes[i + k];
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
        i += length;
    }
    return true;
}

size_t utf8Length(uint32_t cp) {
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
}

void checkWalk(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CharacterSet set;
    Utf8CollectCharacters(set, text);
    // Walk again by hand: every piece must be in the set and the pieces must tile the text.
    size_t pos = 0;
    size_t pieces = 0;
    while (pos < size) {
        int length = Utf8SequenceLength(data[pos]);
        FUZZ_CHECK(length >= 1 && length <= 6);
        size_t take = std::min(static_cast<size_t>(length), size - pos);
        FUZZ_CHECK(set.count(text.substr(pos, take)) == 1);
        pos += take;
        ++pieces;
    }
    FUZZ_CHECK(set.size() <= pieces);
    size_t joined = 0;
    for (const std::string& piece : set) {
        FUZZ_CHECK(!piece.empty() && piece.size() <= 6);
        FUZZ_CHECK(text.find(piece) != std::string::npos);
        joined += piece.size();
    }
    FUZZ_CHECK(joinCharacterSet(set).size() == joined);
}

// Converts units into an exactly sized heap target and checks the outcome against the code.
void checkConversion(const std::vector<char16_t>& input, size_t capacity) {
    std::unique_ptr<char16_t[]> units(new char16_t[input.size() ? input.size() : 1]);
    std::copy(input.begin(), input.end(), units.get());
    std::unique_ptr<char[]> target(new char[capacity ? capacity : 1]);
    const char16_t* source = units.get();
    const char16_t* sourceEnd = units.get() + input.size();
    char* out = target.get();
    Utf16ConversionResult result = convertUtf16ToUtf8(&source, sourceEnd, &out, target.get() + capacity);

    FUZZ_CHECK(source >= units.get() && source <= sourceEnd);
    FUZZ_CHECK(out >= target.get() && out <= target.get() + capacity);
    size_t used = static_cast<size_t>(source - units.get());
    size_t written = static_cast<size_t>(out - target.get());

    // What was written is valid UTF-8 and decodes to exactly the units consumed.
    std::vector<char16_t> back;
    FUZZ_CHECK(decodeUtf8(reinterpret_cast<const unsigned char*>(target.get()), written, back));
    FUZZ_CHECK(back.size() == used && std::equal(back.begin(), back.end(), units.get()));

    const char16_t* rest = source;
    switch (result) {
        case Utf16ConversionResult::ok:
            FUZZ_CHECK(used == input.size());
            break;
        case Utf16ConversionResult::sourceExhausted:
            FUZZ_CHECK(used + 1 == input.size() && isHigh(*rest));
            break;
        case Utf16ConversionResult::sourceIllegal:
            FUZZ_CHECK(rest < sourceEnd);
            FUZZ_CHECK(isLow(*rest) || (isHigh(*rest) && rest + 1 < sourceEnd && !isLow(rest[1])));
            break;
        case Utf16ConversionResult::targetExhausted: {
            FUZZ_CHECK(rest < sourceEnd && !isLow(*rest));
            uint32_t cp = *rest;
            if (isHigh(cp)) {
                FUZZ_CHECK(rest + 1 < sourceEnd && isLow(rest[1]));
                cp = 0x10000 + ((cp - 0xD800) << 10) + (rest[1] - 0xDC00u);
            }
            FUZZ_CHECK(capacity - written < utf8Length(cp));
            break;
        }
        default:
            FUZZ_CHECK(false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    checkWalk(data, size);

    // Valid UTF-8 round-trips through UTF-16; a smaller target stops on a character boundary.
    std::vector<char16_t> decoded;
    if (decodeUtf8(data, size, decoded)) {
        std::unique_ptr<char16_t[]> units(new char16_t[decoded.size() ? decoded.size() : 1]);
        std::copy(decoded.begin(), decoded.end(), units.get());
        std::unique_ptr<char[]> target(new char[size ? size : 1]);
        const char16_t* source = units.get();
        char* out = target.get();
        Utf16ConversionResult result =
            convertUtf16ToUtf8(&source, units.get() + decoded.size(), &out, target.get() + size);
        FUZZ_CHECK(result == Utf16ConversionResult::ok);
        FUZZ_CHECK(static_cast<size_t>(out - target.get()) == size);
        FUZZ_CHECK(std::memcmp(target.get(), data, size) == 0);
        if (size > 0) checkConversion(decoded, size - 1 - data[0] % size);
    }

    // The bytes as little-endian UTF-16 units; the first byte picks the target capacity.
    if (size >= 1) {
        std::vector<char16_t> units;
        for (size_t i = 1; i + 1 < size; i += 2)
            units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
        size_t capacity = data[0] == 0xFF ? units.size() * 3 + 1 : data[0] % 64;
        checkConversion(units, capacity);

        // The zero-terminated form: the conversion covers the text up to and including its first zero.
        std::vector<char16_t> terminated(units);
        terminated.push_back(0);
        size_t length = 0;
        while (terminated[length] != 0) ++length;
        std::unique_ptr<char[]> buffer(new char[capacity ? capacity : 1]);
        Utf16ConversionResult result = utf16ToUtf8(terminated.data(), buffer.get(), capacity);
        if (result == Utf16ConversionResult::ok) {
            FUZZ_CHECK(capacity > 0 && std::strlen(buffer.get()) < capacity);
            std::vector<char16_t> back;
            FUZZ_CHECK(decodeUtf8(reinterpret_cast<const unsigned char*>(buffer.get()),
                                  std::strlen(buffer.get()), back));
            FUZZ_CHECK(back.size() == length && std::equal(back.begin(), back.end(), terminated.begin()));
        }
        FUZZ_CHECK(result != Utf16ConversionResult::sourceExhausted);  // the zero unit always follows
    }
    return 0;
}
