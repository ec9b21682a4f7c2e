/*
 * Fills printf-like templates with typed values without handing the template to printf, so a
 * mismatched conversion can't read a wrong argument. The main loop copies ordinary characters, and
 * at a "%" it has the specification parsed into a Spec and compares the conversion with the next
 * value. On a match the value is padded and both the template position and the value pointer
 * advance. Otherwise only the "%" is written and the value waits for a later conversion.
 */
#include "foundation/TextTemplate.h"

#include <cstddef>

namespace {

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    size_t width = 0;
    char conversion = 0;
    size_t end = 0;  // just after the conversion character
};

// Reads flags, width and the conversion character after the "%" at start; false when the text ends
// first or the width is longer than three digits.
bool readSpec(const std::string& tmpl, size_t start, Spec& spec) {
    // Flags may repeat and come in any order. Zeros here count as flags, so in "%05d" the zero
    // sets the flag and only 5 becomes the width.
    size_t pos = start + 1;
    for (; pos < tmpl.size(); ++pos) {
        char c = tmpl[pos];
        if (c == '-') {
            spec.left = true;
        } else if (c == '+') {
            spec.plus = true;
        } else if (c == ' ') {
            spec.space = true;
        } else if (c == '0') {
            spec.zero = true;
        } else {
            break;
        }
    }
    size_t digits = 0;
    while (pos < tmpl.size() && tmpl[pos] >= '0' && tmpl[pos] <= '9') {
        if (++digits > 3) return false;
        spec.width = spec.width * 10 + static_cast<size_t>(tmpl[pos] - '0');
        ++pos;
    }
    if (pos >= tmpl.size()) return false;
    spec.conversion = tmpl[pos];
    spec.end = pos + 1;
    return true;
}

// Left alignment wins over zero padding. Zeros go between sign and digits: -42 in width 6 gives
// "-00042", with spaces "   -42". Width counts bytes, and a longer body is never cut.
void appendPadded(std::string& out, const std::string& sign, const std::string& body, const Spec& spec,
                  bool zeroPad) {
    size_t length = sign.size() + body.size();
    size_t fill = spec.width > length ? spec.width - length : 0;
    if (spec.left) {
        out += sign;
        out += body;
        out.append(fill, ' ');
    } else if (zeroPad) {
        out += sign;
        out.append(fill, '0');
        out += body;
    } else {
        out.append(fill, ' ');
        out += sign;
        out += body;
    }
}

// The loop runs at least once, so 0 gives "0" and not an empty text.
std::string digitsOf(uint64_t magnitude) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

}  // namespace

std::string formatTemplate(const std::string& tmpl, std::initializer_list<TemplateArg> args) {
    std::string out;
    out.reserve(tmpl.size());
    const TemplateArg* next = args.begin();
    size_t pos = 0;
    while (pos < tmpl.size()) {
        char c = tmpl[pos];
        if (c != '%') {
            out += c;
            ++pos;
            continue;
        }
        if (pos + 1 < tmpl.size() && tmpl[pos + 1] == '%') {
            out += '%';
            pos += 2;
            continue;
        }
        Spec spec;
        bool used = false;
        if (readSpec(tmpl, pos, spec) && next != args.end()) {
            if (spec.conversion == 's' && next->isText()) {
                appendPadded(out, std::string(), next->text(), spec, false);
                used = true;
            } else if ((spec.conversion == 'd' || spec.conversion == 'i' || spec.conversion == 'u') &&
                       !next->isText() && (spec.conversion != 'u' || next->number() >= 0)) {
                int64_t number = next->number();
                // Negating in unsigned arithmetic also works for the smallest int64_t, whose
                // magnitude doesn't fit the signed type.
                uint64_t magnitude =
                    number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
                bool signedConversion = spec.conversion != 'u';
                std::string sign = number < 0                       ? "-"
                                   : signedConversion && spec.plus  ? "+"
                                   : signedConversion && spec.space ? " "
                                                                    : "";
                appendPadded(out, sign, digitsOf(magnitude), spec, spec.zero);
                used = true;
            }
        }
        if (used) {
            ++next;
            pos = spec.end;
        } else {
            // Written as it stands; what follows the "%" is read again as ordinary text.
            out += '%';
            // Skipping just the "%" lets a later conversion still match: in "%5%d" the "%5" stays
            // as text and "%d" takes the value.
            ++pos;
        }
    }
    return out;
}
