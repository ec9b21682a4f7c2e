/*
 * Turns arbitrary bytes into log text in one pass from front to back. escapeForLog handles ASCII
 * itself and asks wellFormedSequenceAt about every other byte; the returned length decides between
 * copying and escaping.
 */
#include "foundation/LogText.h"

namespace {

// The length of the well-formed UTF-8 sequence at text[i] (2 to 4), 0 when none begins there.
size_t wellFormedSequenceAt(const std::string& text, size_t i) {
    // Past the end this gives 0, which lies below every continuation range, so a sequence cut
    // short by the end of the text is rejected.
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    size_t length = 0;
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // A smaller second byte would be an overlong form; after 0xED, one above 0x9F would encode
        // a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        // A larger second byte would exceed U+10FFFF.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string escapeForLog(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto escape = [&](unsigned char code) {
        out += "\\x";
        out += kHex[code >> 4];
        out += kHex[code & 0x0F];
    };
    for (size_t i = 0; i < text.size();) {
        const auto code = static_cast<unsigned char>(text[i]);
        if (code < 0x80) {
            // The backslash is escaped too, as \x5C, so a literal \x41 in the input cannot pass
            // for an escaped byte.
            if (code < 0x20 || code == 0x7F || code == '\\') escape(code);
            else out += text[i];
            ++i;
            continue;
        }
        const size_t length = wellFormedSequenceAt(text, i);
        // Stray bytes and the C1 controls (U+0080 to U+009F) are escaped byte by byte.
        if (length == 0 || (code == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            // A lone 0xFF advances one byte; U+0085 has both of its bytes escaped, giving
            // \xC2\x85.
            const size_t stop = length == 0 ? i + 1 : i + length;
            for (; i < stop; ++i) escape(static_cast<unsigned char>(text[i]));
            continue;
        }
        out.append(text, i, length);
        i += length;
    }
    return out;
}
