#include "foundation/PlistReader.h"

#include <tinyxml.h>

#include <string>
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

bool startsWith(const std::string& text, size_t at, const char* prefix) {
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// White space as the XML parser tests it.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A text run as the parser keeps it exactly: white space written as character references (the
// parser folds only white space written as such), or, for a run of nothing but white space, a
// character-data section (the parser drops blank texts).
std::string keptRun(const std::string& run) {
    bool blank = true;
    for (char c : run) blank = blank && isXmlSpace(c);
    if (blank) return run.empty() ? run : "<![CDATA[" + run + "]]>";
    std::string kept;
    kept.reserve(run.size());
    for (char c : run) {
        if (isXmlSpace(c)) {
            kept += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
            kept += c;
        }
    }
    return kept;
}

// The document with the texts of its "key" and "string" elements protected from the parser's
// folding of white space, so that they read back byte for byte as written. Markup stays as it is.
std::string keepTextSpaces(const std::string& document) {
    std::string out;
    out.reserve(document.size());
    std::vector<std::string> open;
    size_t at = 0;
    while (at < document.size()) {
        if (document[at] != '<') {
            size_t end = document.find('<', at);
            if (end == std::string::npos) end = document.size();
            const std::string run = document.substr(at, end - at);
            const bool kept = !open.empty() && (open.back() == "key" || open.back() == "string");
            out += kept ? keptRun(run) : run;
            at = end;
            continue;
        }
        size_t end = std::string::npos;
        if (startsWith(document, at, "<!--")) {
            end = document.find("-->", at + 4);
            if (end != std::string::npos) end += 3;
        } else if (startsWith(document, at, "<![CDATA[")) {
            end = document.find("]]>", at + 9);
            if (end != std::string::npos) end += 3;
        } else if (startsWith(document, at, "<!") || startsWith(document, at, "<?")) {
            end = document.find('>', at);
            if (end != std::string::npos) end += 1;
        } else if (startsWith(document, at, "</")) {
            end = document.find('>', at);
            if (end != std::string::npos) end += 1;
            if (!open.empty()) open.pop_back();
        } else {
            // A start tag: its end is the first ">" outside quoted attribute values.
            char quote = 0;
            for (size_t i = at + 1; i < document.size(); ++i) {
                const char c = document[i];
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    end = i + 1;
                    break;
                }
            }
            if (end != std::string::npos && document[end - 2] != '/') {
                size_t nameEnd = at + 1;
                while (nameEnd < end - 1 && !isXmlSpace(document[nameEnd]) && document[nameEnd] != '/' &&
                       document[nameEnd] != '>') {
                    ++nameEnd;
                }
                open.push_back(document.substr(at + 1, nameEnd - at - 1));
            }
        }
        if (end == std::string::npos) {
            out.append(document, at, std::string::npos);
            break;
        }
        out.append(document, at, end - at);
        at = end;
    }
    return out;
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
    std::string padded = keepTextSpaces(document);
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
