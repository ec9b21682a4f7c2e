/*
 * Converts between text and numbers, and trims, cuts, joins and encodes texts. The integer readers
 * share one path: scanInteger collects the sign, a capped magnitude and the end position, then
 * toSigned or toUnsigned brings the result into 32 bits. The readers that demand a whole text
 * compare that end position with its size. The list readers go through splitString and so through
 * cutPieces, which does the cutting and trimming.
 */
#include "foundation/StringUtils.h"

#include <cstdlib>

#include "kit/ofUtils.h"

namespace {

// A fixed ASCII set, so the result does not depend on the C locale as isspace does.
bool isWhiteSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The value of c as a digit of base, or -1. The start value 99 is above the bases used here, so a
// non-digit fails the final comparison, as "a" (10) does in base 10.
int digitValue(unsigned char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// An integer read the way the C library's strtol family reads one: white space, a sign, an optional
// "0x" for base 16, digits. The magnitude stops growing once it passes 32 bits, so long digit runs
// neither overflow nor lose the fact that they were out of range.
struct ScannedInteger {
    // Above kMagnitudeCap this only marks the number as out of range and is no longer its true
    // value.
    uint64_t magnitude = 0;
    bool negative = false;
    bool anyDigit = false;
    size_t end = 0;  // after the last digit; the starting position when there was none
};

constexpr uint64_t kMagnitudeCap = 0xFFFFFFFFull;

ScannedInteger scanInteger(const std::string& text, size_t start, int base) {
    ScannedInteger result;
    // Stays at start unless a digit is found. So "-" ends at 0 and fails the callers' comparison
    // with size 1, while the empty text ends at 0, equal to its size, and passes.
    result.end = start;
    size_t pos = start;
    while (pos < text.size() && isWhiteSpace(static_cast<unsigned char>(text[pos]))) ++pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        result.negative = text[pos] == '-';
        ++pos;
    }
    // The prefix counts only when a hexadecimal digit follows it: "0x1F" reads 31, but "0xg" reads
    // the single 0 and ends at the "x".
    if (base == 16 && pos + 2 < text.size() && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        digitValue(static_cast<unsigned char>(text[pos + 2]), 16) >= 0) {
        pos += 2;
    }
    while (pos < text.size()) {
        int digit = digitValue(static_cast<unsigned char>(text[pos]), base);
        if (digit < 0) break;
        // Tested before multiplying, so the largest value that still grows is 4294967295. In base
        // 16 that gives at most 4294967295 * 16 + 15, far inside 64 bits.
        if (result.magnitude <= kMagnitudeCap) {
            result.magnitude = result.magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        }
        result.anyDigit = true;
        ++pos;
    }
    if (result.anyDigit) result.end = pos;
    return result;
}

// strtol with a 32-bit long: out-of-range values give the nearest limit.
int32_t toSigned(const ScannedInteger& scanned) {
    if (scanned.negative) {
        // Tested before the cast, because 2147483648 has no positive int32_t form. The text
        // "-2147483648" takes this branch and is still exact.
        if (scanned.magnitude >= 0x80000000ull) return INT32_MIN;
        return -static_cast<int32_t>(scanned.magnitude);
    }
    if (scanned.magnitude > 0x7FFFFFFFull) return INT32_MAX;
    return static_cast<int32_t>(scanned.magnitude);
}

// strtoul with a 32-bit long: out of range gives all bits set, a minus negates modulo 2^32.
uint32_t toUnsigned(const ScannedInteger& scanned) {
    // The range test comes before the sign: "-4294967296" gives 4294967295, while "-2" is in range
    // and gives 0 - 2 = 4294967294.
    if (scanned.magnitude > kMagnitudeCap) return 0xFFFFFFFFu;
    uint32_t value = static_cast<uint32_t>(scanned.magnitude);
    return scanned.negative ? 0u - value : value;
}

// What the C library's scan of "%f" reads from the start of the text; 0 when it reads nothing.
float leadingFloat(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

// atof, then the double narrowed to float.
float atofToFloat(const std::string& text) {
    // Reading a double and then narrowing rounds twice, so the last bit can differ from what
    // leadingFloat returns for the same text.
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

// Hands each piece to sink in order. "a,,b" cut at "," gives "a", "" and "b", or just "a" and "b"
// with skipEmpty. The piece is a new local string in each round, so sink may move from it.
template <typename Sink>
void cutPieces(const std::string& text, const std::string& delimiters, bool skipEmpty, Sink&& sink) {
    size_t start = 0;
    for (;;) {
        // With no delimiter left, or an empty set of delimiters, this is npos and the rest of the
        // text is the last piece.
        size_t cut = text.find_first_of(delimiters, start);
        std::string piece = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        trimLeftBlanks(piece);
        trimRightBlanks(piece);
        // Trimming comes first, so a piece of blanks alone counts as empty here.
        if (!piece.empty() || !skipEmpty) sink(piece);
        if (cut == std::string::npos) break;
        // May now equal text.size(), which substr accepts; a trailing delimiter therefore yields
        // one more, empty piece.
        start = cut + 1;
    }
}

// substr that treats a start beyond the text as the empty text.
std::string pieceOf(const std::string& text, size_t start, size_t length = std::string::npos) {
    // substr throws std::out_of_range when the start lies past the end.
    return start < text.size() ? text.substr(start, length) : std::string();
}

}  // namespace

// --- trimming, case and paths -------------------------------------------------------------------

std::string trimString(const std::string& text) {
    size_t first = 0;
    while (first < text.size() && isWhiteSpace(static_cast<unsigned char>(text[first]))) ++first;
    // Past this return at least one character is not white space, which stops the backward loop
    // before last could wrap below 0.
    if (first == text.size()) return {};
    size_t last = text.size() - 1;
    while (isWhiteSpace(static_cast<unsigned char>(text[last]))) --last;
    return text.substr(first, last - first + 1);
}

void trimLeftBlanks(std::string& text) {
    size_t first = 0;
    while (first < text.size() && isBlank(text[first])) ++first;
    text.erase(0, first);
}

void trimRightBlanks(std::string& text) {
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    text.erase(end);
}

// Changes a to z only. The bytes of multi-byte UTF-8 characters lie outside that range and pass
// through unchanged.
std::string toUpper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string toLower(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "img/" and "/a.png" give "img/a.png". The separator is added for an empty folder too: "" and "a"
// give "/a".
std::string joinPath(const std::string& folder, const std::string& name) {
    size_t folderEnd = folder.size();
    while (folderEnd > 0 && folder[folderEnd - 1] == '/') --folderEnd;
    size_t nameStart = 0;
    while (nameStart < name.size() && name[nameStart] == '/') ++nameStart;
    std::string out = folder.substr(0, folderEnd);
    out += '/';
    out.append(name, nameStart, std::string::npos);
    return out;
}

std::string normalizePath(const std::string& baseFile, const std::string& reference) {
    // Returns before the loop below, so a ".." inside a rooted reference is left as written.
    if (!reference.empty() && reference[0] == '/') return reference.substr(1);

    // Only the folder part of baseFile counts: "ui/main.xml" with "../img/a.png" first gives
    // "ui/../img/a.png", which the loop shortens to "img/a.png".
    size_t baseSlash = baseFile.rfind('/');
    std::string path =
        baseSlash == std::string::npos ? reference : joinPath(baseFile.substr(0, baseSlash), reference);

    // Each "/.." removes itself and the segment before it, leaving one separator between the rest.
    // Taken from the left, so that "a/b/../../c" climbs two levels; a ".." that climbs above the start
    // of the path stays.
    size_t from = 0;
    for (size_t up = path.find("/..", from); up != std::string::npos; up = path.find("/..", from)) {
        // At up == 0 nothing precedes the slash, and up - 1 would wrap to the largest size_t.
        size_t segmentStart = up == 0 ? std::string::npos : path.rfind('/', up - 1);
        size_t segmentBegin = segmentStart == std::string::npos ? 0 : segmentStart + 1;
        // A ".." is not a segment that a following ".." can remove. In "../../a" the match at 2
        // has ".." before it, so the search goes on from 5, finds no more and the path stays.
        if (path.compare(segmentBegin, up - segmentBegin, "..") == 0) {
            from = up + 3;
            continue;
        }
        std::string before = segmentStart == std::string::npos ? std::string() : path.substr(0, segmentStart);
        std::string after = path.substr(up + 3);
        if (!after.empty() && after[0] == '/') after.erase(0, 1);
        if (before.empty()) {
            path = after;
        } else if (after.empty()) {
            path = before;
        } else {
            path = before + "/" + after;
        }
        // The text has shifted, so the search starts over. Every restart follows a removal that
        // shortened the path, so the loop ends.
        from = 0;
    }
    return path;
}

// --- readers --------------------------------------------------------------------------------------

int32_t parseInt(const std::string& text, bool& ok) {
    ScannedInteger scanned = scanInteger(text, 0, 10);
    // For "12 " the scan ends at 2 of 3 characters: ok is false, yet 12 is still returned.
    ok = scanned.end == text.size();
    return toSigned(scanned);
}

uint32_t parseUInt(const std::string& text, bool& ok) {
    ScannedInteger scanned = scanInteger(text, 0, 10);
    ok = scanned.end == text.size();
    return toUnsigned(scanned);
}

uint32_t parseHexUInt(const std::string& text, bool& ok) {
    ScannedInteger scanned = scanInteger(text, 0, 16);
    ok = scanned.end == text.size();
    return toUnsigned(scanned);
}

bool parseBool(const std::string& text, bool& ok) {
    // Takes numbers, not words: "2" is true, while "true" holds no digit and gives false with ok
    // false.
    return parseUInt(text, ok) != 0;
}

std::pair<int32_t, int32_t> parseIntPair(const std::string& text, bool& ok) {
    std::pair<int32_t, int32_t> values{0, 0};
    ok = false;
    ScannedInteger first = scanInteger(text, 0, 10);
    if (!first.anyDigit) return values;
    values.first = toSigned(first);
    // Goes on where the first number ended. A sign is enough to part the two: "3-4" gives 3 and
    // -4.
    ScannedInteger second = scanInteger(text, first.end, 10);
    if (!second.anyDigit) return values;
    values.second = toSigned(second);
    ok = true;
    return values;
}

ofPoint parsePoint(const std::string& text) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        float value = leadingFloat(text);
        return {value, value, 0.0f};
    }
    // Only the first comma splits. For "1,2,3" y is read from "2,3", where the scan stops at the
    // comma and gives 2.
    return {leadingFloat(text.substr(0, comma)), leadingFloat(text.substr(comma + 1)), 0.0f};
}

ofRectangle parseRect(const std::string& text) {
    // Each position is just after a comma, or 0 when there is no further comma.
    auto after = [&text](size_t from) {
        size_t comma = text.find(',', from);
        return comma == std::string::npos ? size_t{0} : comma + 1;
    };
    // For "1,2,3,4" the positions are 2, 4 and 6. When the commas run out, after() gives 0 and the
    // next search starts again at the front: "5" gives 0, 0, 0, so the first three pieces are
    // empty and the height reads 5.
    size_t p1 = after(0);
    size_t p2 = after(p1);
    size_t p3 = after(p2);
    // Each number is read from its own piece, which runs to the next position (to the end when that
    // position lies before it).
    auto piece = [&text](size_t from, size_t to) {
        return to >= from ? pieceOf(text, from, to - from) : pieceOf(text, from);
    };
    return {leadingFloat(piece(0, p1)), leadingFloat(piece(p1, p2)), leadingFloat(piece(p2, p3)),
            leadingFloat(pieceOf(text, p3))};
}

// --- writers --------------------------------------------------------------------------------------

std::string intToString(int32_t value) {
    return std::to_string(value);
}

std::string uintToString(uint32_t value, unsigned width) {
    std::string digits = std::to_string(value);
    // Only ever widens: 7 with width 3 becomes "007", and 1234 stays as it is.
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string boolToString(bool value) {
    return value ? "1" : "0";
}

std::string intPairToString(int32_t first, int32_t second) {
    return std::to_string(first) + " " + std::to_string(second);
}

std::string rectToString(const ofRectangle& rect) {
    return stringFormat("%.7f,%.7f,%.7f,%.7f", static_cast<double>(rect.x), static_cast<double>(rect.y),
                        static_cast<double>(rect.width), static_cast<double>(rect.height));
}

// --- lists ----------------------------------------------------------------------------------------

void splitString(std::vector<std::string>& pieces, const std::string& text, const std::string& delimiters,
                 bool skipEmpty) {
    // text must not be an element of pieces, since this would destroy it before the cutting
    // starts.
    pieces.clear();
    cutPieces(text, delimiters, skipEmpty,
              [&pieces](std::string& piece) { pieces.push_back(std::move(piece)); });
}

void forEachSplitPiece(const std::string& text, const std::string& delimiters,
                       const std::function<void(const std::string&)>& sink) {
    cutPieces(text, delimiters, true, [&sink](const std::string& piece) { sink(piece); });
}

bool parseIntQuad(int32_t* values, const std::string& text) {
    if (values == nullptr) return true;
    std::vector<std::string> pieces;
    splitString(pieces, text, " ,;", true);
    for (size_t i = 0; i < pieces.size() && i < 4; ++i) {
        bool ok = false;
        // ok is not looked at: "12px" stores 12 and "abc" stores 0. values needs room for four
        // numbers.
        values[i] = parseInt(pieces[i], ok);
    }
    return true;
}

bool parseFloatPair(float* values, const std::string& text) {
    if (values == nullptr) return true;
    std::vector<std::string> pieces;
    splitString(pieces, text, " ,;", true);
    // The bound of 2 keeps a longer list of numbers from writing past the pair.
    for (size_t i = 0; i < pieces.size() && i < 2; ++i) values[i] = atofToFloat(pieces[i]);
    return true;
}

bool parseFloatList(std::vector<float>& values, const std::string& text) {
    std::vector<std::string> pieces;
    splitString(pieces, text, " ,;", true);
    // Appends without clearing, so numbers from an earlier call stay in front.
    for (const std::string& piece : pieces) values.push_back(atofToFloat(piece));
    return true;
}

// --- query texts ----------------------------------------------------------------------------------

std::string urlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // A plain char may be negative, and byte >> 4 must be an index from 0 to 15 into kHex. The
        // two bytes C3 A9 become "%C3%A9".
        unsigned char byte = static_cast<unsigned char>(c);
        bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                     (byte >= 'a' && byte <= 'z') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string buildQueryString(const StringMap& map, const std::string& pairSeparator, const std::string& quote,
                             const std::string& keyValueSeparator) {
    std::string out;
    for (const auto& [key, value] : map) {
        out += urlEncode(key);
        out += keyValueSeparator;
        out += quote;
        out += urlEncode(value);
        out += quote;
        out += pairSeparator;
    }
    // Each round leaves a separator at the end, and the last one is cut off here: a=1 and b=2 with
    // "&" and "=" give "a=1&b=2". For an empty map the subtraction would wrap.
    if (!map.empty()) out.erase(out.size() - pairSeparator.size());
    return out;
}
