#include "game/GameXml.h"

#include <algorithm>

#include "foundation/StringUtils.h"
#include "kit/ofUtils.h"
#include "platform/Device.h"
#include "platform/FileAccess.h"

namespace gamexml {

std::string attribute(const TiXmlElement* element, const char* name, const std::string& fallback) {
    if (element == nullptr) return fallback;
    const char* value = element->Attribute(name);
    return value == nullptr ? fallback : std::string(value);
}

bool hasAttribute(const TiXmlElement* element, const char* name) {
    return element != nullptr && element->Attribute(name) != nullptr;
}

int32_t intAttribute(const TiXmlElement* element, const char* name, int32_t fallback) {
    if (!hasAttribute(element, name)) return fallback;
    const std::string value = attribute(element, name);
    return beginsWithInt(value) ? leadingInt(value) : fallback;
}

std::string text(const TiXmlElement* element) {
    if (element == nullptr) return std::string();
    const char* value = element->GetText();
    return value == nullptr ? std::string() : std::string(value);
}

int32_t leadingInt(const std::string& text) {
    bool ok = false;
    return parseInt(text, ok);
}

bool beginsWithInt(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

bool parse(TiXmlDocument& document, const std::string& text) {
    document.Clear();
    document.ClearError();
    const size_t length = std::min(text.find('\0'), text.size());
    if (length == 0) return false;
    // The library steps over a whole UTF-8 sequence from its lead byte even when the text ends
    // inside it; zero bytes after the text stop it there.
    constexpr size_t kEndPadding = 16;
    std::string padded(text, 0, length);
    padded.append(kEndPadding, '\0');
    document.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

bool load(TiXmlDocument& document, const std::string& path, const FileTextReader& reader) {
    std::string content;
    if (!reader || path.empty() || !reader(path, content)) return false;
    return parse(document, content);
}

FileTextReader defaultReader() {
    return [](const std::string& path, std::string& content) {
        content.clear();
        if (gDevice != nullptr) return gDevice->readFile(ofToDataPath(path), content);
        return fileaccess::readWhole(ofToDataPath(path), content);
    };
}

}  // namespace gamexml
