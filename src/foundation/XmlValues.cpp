/*
 * Turns the attributes and element texts of a TinyXML tree into strings, numbers and points, and
 * builds and prints such trees for saving. Attribute lookups go through attributeOf, whose null
 * result selects the caller's default, while decimal numbers go through leadingInt and
 * leadingFloat, so attributes, texts and lists convert alike. Text becomes a tree in
 * parseXmlDocument, where loadXmlDocument also ends once it has the file's content. Nodes made by
 * the append functions belong to the tree they are linked into.
 */
#include "foundation/XmlValues.h"

#include "foundation/Random.h"
#include "foundation/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

namespace {

// The leading integer of the text as strtol reads it, held to 32 bits.
int leadingInt(const char* text) {
    // Where long is 64 bits, "3000000000" arrives here whole and a plain cast would wrap it to a
    // negative number, so it is cut to 2147483647 first.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float leadingFloat(const char* text) {
    return std::strtof(text, nullptr);
}

const char* attributeOf(const TiXmlElement* element, const std::string& name) {
    // Folds a null element, an empty name and an absent attribute into one null, so callers need a
    // single test. An attribute that is present but empty is not null: getXmlInt then gives 0, not
    // its default.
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
    uint32_t number = parseHexUInt(value, ok);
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
    std::vector<std::string> pieces;
    splitString(pieces, value, " ,", true);
    // A value without any piece, such as an empty one, counts as absent.
    if (pieces.empty()) return fallback;
    float first = leadingFloat(pieces[0].c_str());
    if (pieces.size() == 1) return first;
    float second = leadingFloat(pieces[1].c_str());
    // The two ends may come in either order: "6,2" covers the same range as "2,6".
    float low = first < second ? first : second;
    float high = first < second ? second : first;
    int r = rand15 ? rand15() : zentriRand();
    // Dividing by 32768, one more than the largest r, keeps the fraction below 1. For "2,6" an r
    // of 16384 gives 2 + 4 * 16384 / 32768 = 4, and an r of 0 gives 2 itself.
    return low + (high - low) * static_cast<float>(r) / 32768.0f;
}

ofPoint getXmlPoint(const TiXmlElement* element, const std::string& name, float x, float y, float z) {
    // An empty name has to leave here, because the lookups below would otherwise search for
    // attributes called "_x" and "_y".
    if (name.empty()) return {x, y, z};
    return {getXmlFloat(element, name + "_x", x), getXmlFloat(element, name + "_y", y), z};
}

ofPoint getXmlPointRange(const TiXmlElement* element, const std::string& name, float x, float y, float z) {
    ofPoint point{x, y, z};
    const char* value = attributeOf(element, name);
    if (value == nullptr) return point;
    std::vector<std::string> pieces;
    splitString(pieces, value, " ,", true);
    // Pieces are taken by position and tested one by one, so "12" sets x to 12 and leaves y at its
    // default.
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
    // The tree owns the new node from here on and deletes it with the parent, so it must come from
    // new and is not freed by the caller.
    element->LinkEndChild(new TiXmlText(text));
}

void appendXmlTextValue(TiXmlElement* element, int value) {
    if (element == nullptr) return;
    element->LinkEndChild(new TiXmlText(std::to_string(value)));
}

TiXmlElement* appendXmlElement(TiXmlNode* parent, const std::string& name) {
    if (parent == nullptr || name.empty()) return nullptr;
    // LinkEndChild returns the node it was given, which was made as an element here, so the
    // downcast holds. The parent keeps ownership; the pointer is for filling the element in.
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

bool parseXmlDocument(TiXmlDocument* document, const std::string& text) {
    if (document == nullptr || text.empty()) return false;
    // Parsing adds nodes to those the document already holds, so a reused document is emptied
    // first.
    document->Clear();
    document->ClearError();
    // The document is the text up to its first zero byte. The library steps over a whole UTF-8
    // sequence from its lead byte even when the text ends inside it, so zero bytes follow the text
    // for it to stop on instead of reading past the buffer.
    constexpr size_t kEndPadding = 16;
    // Without a zero byte find returns npos, the largest size_t, and the minimum falls back to the
    // full size.
    const size_t length = std::min(text.find('\0'), text.size());
    std::string normalized;
    normalized.reserve(length + kEndPadding);
    for (size_t i = 0; i < length; ++i) {
        // A carriage return becomes one line feed, and a line feed right after it is skipped as
        // part of the same line end: "a\r\nb\rc" becomes "a\nb\nc". The text never grows this way,
        // so the space reserved above is enough.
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
    std::vector<std::string> pieces;
    splitString(pieces, text, " ,", true);
    if (pieces.size() > 0) point.x = leadingFloat(pieces[0].c_str());
    if (pieces.size() > 1) point.y = leadingFloat(pieces[1].c_str());
    if (pieces.size() > 2) point.z = leadingFloat(pieces[2].c_str());
    return point;
}

std::string printXmlDocument(const TiXmlDocument& document) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    // The printer is a visitor: Accept walks the tree and the printer collects the text in memory,
    // so indent and line break must be set before this call.
    document.Accept(&printer);
    return printer.Str();
}
