#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <tinyxml.h>

// The XML reading of the element game's loaders, in one place: attribute and element texts,
// numbers, and documents parsed from text.

// Reads a whole data file as text; false when the file is missing or unreadable.
using FileTextReader = std::function<bool(const std::string& path, std::string& text)>;

namespace gamexml {

// The attribute's text; fallback when the element is null or has no such attribute.
std::string attribute(const TiXmlElement* element, const char* name, const std::string& fallback = "");
bool hasAttribute(const TiXmlElement* element, const char* name);
// The leading decimal integer of the attribute; fallback when it is missing or does not begin
// with a number.
int32_t intAttribute(const TiXmlElement* element, const char* name, int32_t fallback);
// The element's text; empty for a null element or one without text.
std::string text(const TiXmlElement* element);
// The leading decimal integer of a text, 0 when it does not begin with one.
int32_t leadingInt(const std::string& text);
// True when text begins with a decimal integer (after blanks and a sign).
bool beginsWithInt(const std::string& text);

// Parses text into document. The document ends at the first zero byte of the text. False for an
// empty text or a parse error.
bool parse(TiXmlDocument& document, const std::string& text);
// Reads the file with reader and parses it; false when either fails.
bool load(TiXmlDocument& document, const std::string& path, const FileTextReader& reader);

// The data-file reader of the running program: the device's, or the file itself while there is
// no device.
FileTextReader defaultReader();

}  // namespace gamexml
