#include "foundation/XmlValues.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

bool isWhiteSpace(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The leading integer of the text as strtol reads it, held to 32 bits.
int leadingInt(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float leadingFloat(const char* text) {
    return std::strtof(text, nullptr);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A hexadecimal number that must fill the whole text: white space, a sign and "0x" may lead; values
// past 32 bits give all bits set, a minus negates modulo 2^32. The empty text is 0.
uint32_t wholeHex(const std::string& text, bool& ok) {
    size_t pos = 0;
    while (pos < text.size() && isWhiteSpace(static_cast<unsigned char>(text[pos]))) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos + 2 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X') &&
        hexDigit(text[pos + 2]) >= 0) {
        pos += 2;
    }
    uint64_t magnitude = 0;
    bool anyDigit = false;
    for (; pos < text.size() && hexDigit(text[pos]) >= 0; ++pos) {
        if (magnitude <= 0xFFFFFFFFull)
            magnitude = magnitude * 16 + static_cast<uint64_t>(hexDigit(text[pos]));
        anyDigit = true;
    }
    ok = anyDigit ? pos == text.size() : text.empty();
    if (magnitude > 0xFFFFFFFFull) return 0xFFFFFFFFu;
    uint32_t value = static_cast<uint32_t>(magnitude);
    return negative ? 0u - value : value;
}

// Pieces of the text cut at blanks and commas, each trimmed of blanks and tabs, empty ones skipped.
std::vector<std::string> listPieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(" ,", start);
        if (end == std::string::npos) end = text.size();
        size_t first = start;
        size_t last = end;
        while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
        while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
        if (last > first) pieces.push_back(text.substr(first, last - first));
        start = end + 1;
    }
    return pieces;
}

const char* attributeOf(const TiXmlElement* element, const std::string& name) {
    if (element == nullptr || name.empty()) return nullptr;
    return element->Attribute(name.c_str());
}

}  // namespace

std::string getXmlString(const TiXmlElement* element, const std::string& name, const std::string& fallback) {
    const char* value = attributeOf(element, name);
    return value != nullptr ? std::string(value) : fallback;
}

int getXmlInt(const TiXmlElement* element, const std::string& name, int fallback) {
    const char* value = attributeOf(element, name);
    return value != nullptr ? leadingInt(value) : fallback;
}

uint32_t getXmlHex(const TiXmlElement* element, const std::string& name, uint32_t fallback) {
    const char* value = attributeOf(element, name);
    if (value == nullptr) return fallback;
    bool ok = false;
    uint32_t number = wholeHex(value, ok);
    return ok ? number : fallback;
}

float getXmlFloat(const TiXmlElement* element, const std::string& name, float fallback) {
    const char* value = attributeOf(element, name);
    return value != nullptr ? leadingFloat(value) : fallback;
}

float getXmlFloatRange(const TiXmlElement* element, const std::string& name, float fallback,
                       const std::function<int()>& rand15) {
    const char* value = attributeOf(element, name);
    if (value == nullptr) return fallback;
    std::vector<std::string> pieces = listPieces(value);
    if (pieces.empty()) return fallback;
    float first = leadingFloat(pieces[0].c_str());
    if (pieces.size() == 1) return first;
    float second = leadingFloat(pieces[1].c_str());
    float low = first < second ? first : second;
    float high = first < second ? second : first;
    int r = rand15 ? rand15() : (std::rand() & 0x7FFF);
    return low + (high - low) * static_cast<float>(r) / 32768.0f;
}

ofPoint getXmlPoint(const TiXmlElement* element, const std::string& name, float x, float y, float z) {
    if (name.empty()) return {x, y, z};
    return {getXmlFloat(element, name + "_x", x), getXmlFloat(element, name + "_y", y), z};
}

ofPoint getXmlPointRange(const TiXmlElement* element, const std::string& name, float x, float y, float z) {
    ofPoint point{x, y, z};
    const char* value = attributeOf(element, name);
    if (value == nullptr) return point;
    std::vector<std::string> pieces = listPieces(value);
    if (pieces.size() > 0) point.x = leadingFloat(pieces[0].c_str());
    if (pieces.size() > 1) point.y = leadingFloat(pieces[1].c_str());
    return point;
}

std::string getXmlText(const TiXmlElement* element, const std::string& fallback) {
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? std::string(text) : fallback;
}

int getXmlTextInt(const TiXmlElement* element, int fallback) {
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? leadingInt(text) : fallback;
}

float getXmlTextFloat(const TiXmlElement* element, float fallback) {
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? leadingFloat(text) : fallback;
}

void appendXmlText(TiXmlElement* element, const std::string& text) {
    if (element == nullptr || text.empty()) return;
    element->LinkEndChild(new TiXmlText(text));
}

void appendXmlTextValue(TiXmlElement* element, int value) {
    if (element == nullptr) return;
    element->LinkEndChild(new TiXmlText(std::to_string(value)));
}

TiXmlElement* appendXmlElement(TiXmlNode* parent, const std::string& name) {
    if (parent == nullptr || name.empty()) return nullptr;
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

bool parseXmlDocument(TiXmlDocument* document, const std::string& text) {
    if (document == nullptr || text.empty()) return false;
    document->Clear();
    document->ClearError();
    // The document is the text up to its first zero byte. The library steps over a whole UTF-8
    // sequence from its lead byte even when the text ends inside it, so zero bytes follow the text
    // for it to stop on instead of reading past the buffer.
    constexpr size_t kEndPadding = 16;
    const size_t length = std::min(text.find('\0'), text.size());
    std::string normalized;
    normalized.reserve(length + kEndPadding);
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\r') {
            normalized += '\n';
            if (i + 1 < length && text[i + 1] == '\n') ++i;
        } else {
            normalized += text[i];
        }
    }
    normalized.append(kEndPadding, '\0');
    document->Parse(normalized.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document->Error();
}

bool loadXmlDocument(TiXmlDocument* document, const std::string& path, const FileTextReader& readFile) {
    if (document == nullptr || path.empty() || !readFile) return false;
    std::string text;
    if (!readFile(path, text)) return false;
    return parseXmlDocument(document, text);
}

ofPoint parsePoint3(const std::string& text, float x, float y, float z) {
    ofPoint point{x, y, z};
    std::vector<std::string> pieces = listPieces(text);
    if (pieces.size() > 0) point.x = leadingFloat(pieces[0].c_str());
    if (pieces.size() > 1) point.y = leadingFloat(pieces[1].c_str());
    if (pieces.size() > 2) point.z = leadingFloat(pieces[2].c_str());
    return point;
}
