#pragma once

#include <tinyxml.h>

#include <cstdlib>
#include <string>

#include "foundation/XmlValues.h"

// What the sound and music lists read beyond the shared XML readers.
namespace soundxml {

// The root element of the text, or null when the text does not parse.
inline const TiXmlElement* parse(TiXmlDocument& doc, const std::string& text) {
    return parseXmlDocument(&doc, text) ? doc.RootElement() : nullptr;
}

// A volume: the decimal number at the start of the attribute; 1 when it is missing or holds none.
inline float volumeAttribute(const TiXmlElement* element) {
    std::string text = getXmlString(element, "volume", "1");
    const char* begin = text.c_str();
    char* end = nullptr;
    float value = std::strtof(begin, &end);
    return end == begin ? 1.0f : value;
}

}  // namespace soundxml
