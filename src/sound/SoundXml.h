#pragma once

#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "foundation/StringUtils.h"

// The few readers the sound and music lists need of an element.
namespace soundxml {

// The root element of the text, or null when the text does not parse. Zero bytes after the text keep
// the parser inside the buffer when the text ends in the middle of a UTF-8 sequence.
inline const TiXmlElement* parse(TiXmlDocument& doc, const std::string& text) {
    std::string padded = text;
    padded.append(8, '\0');
    doc.Parse(padded.c_str());
    return doc.Error() ? nullptr : doc.RootElement();
}

inline std::string attribute(const TiXmlElement* element, const char* name, const std::string& fallback) {
    const char* value = element->Attribute(name);
    return value != nullptr ? std::string(value) : fallback;
}

// A decimal number; a text that holds no number gives the fallback.
inline float floatAttribute(const TiXmlElement* element, const char* name, float fallback) {
    std::string text = attribute(element, name, "");
    const char* begin = text.c_str();
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    return end == begin ? fallback : value;
}

// The decimal integer at the start of the attribute (0 when it does not begin with one); the fallback
// when the attribute is missing.
inline long intAttribute(const TiXmlElement* element, const char* name, long fallback) {
    const char* value = element->Attribute(name);
    if (value == nullptr) return fallback;
    return std::strtol(value, nullptr, 10);
}

inline std::string text(const TiXmlElement* element) {
    const char* value = element->GetText();
    return value != nullptr ? std::string(value) : std::string();
}

}  // namespace soundxml
