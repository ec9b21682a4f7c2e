#include "foundation/PlistReader.h"

#include <tinyxml.h>

#include <utility>
#include <vector>

namespace {

// Components between dots; consecutive dots give empty components, a final dot adds none.
std::vector<std::string> splitKeyPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '.') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) parts.push_back(current);
    return parts;
}

// The element following the first "key" child whose text is the key; null when none.
const TiXmlElement* valueOf(const TiXmlElement* dict, const std::string& key) {
    for (const TiXmlElement* child = dict->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (child->ValueStr() != "key") continue;
        const char* text = child->GetText();
        if (key == (text ? text : "")) return child->NextSiblingElement();
    }
    return nullptr;
}

}  // namespace

PlistReader::PlistReader(FileReader reader) : reader(std::move(reader)) {}

PlistReader::~PlistReader() = default;

std::string PlistReader::getValue(const std::string& fileName, const std::string& keyPath) {
    std::string text;
    if (!reader || !reader(fileName, text)) return {};
    return findValue(text, keyPath);
}

std::string PlistReader::findValue(const std::string& document, const std::string& keyPath) {
    // The XML parser steps over a whole UTF-8 sequence when it meets a lead byte, so a lead byte at
    // the end of the text carries it past the terminating zero; zeros behind the text stop it there.
    std::string padded = document;
    padded.append(4, '\0');
    TiXmlDocument doc;
    doc.Parse(padded.c_str());
    if (doc.Error()) return {};
    const TiXmlElement* root = doc.RootElement();
    if (!root) return {};
    const std::vector<std::string> parts = splitKeyPath(keyPath);
    if (parts.empty()) return {};
    const TiXmlElement* current = root->FirstChildElement();
    for (size_t i = 0; current && i < parts.size(); ++i) {
        const TiXmlElement* value = valueOf(current, parts[i]);
        if (!value) return {};
        const bool last = i + 1 == parts.size();
        if (!last) {
            if (value->ValueStr() != "dict") return {};
            current = value;
            continue;
        }
        if (value->ValueStr() != "string") return {};
        const char* text = value->GetText();
        return text ? text : "";
    }
    return {};
}
