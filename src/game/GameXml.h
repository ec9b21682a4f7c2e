#pragma once

#include <cstdint>

#include "foundation/FileTextReader.h"

class TiXmlElement;

// What the element game's loaders read beyond the shared XML value readers.
namespace gamexml {

bool hasAttribute(const TiXmlElement* element, const char* name);
// The leading decimal integer of the attribute; fallback when it is missing or does not begin
// with a number.
int32_t intAttribute(const TiXmlElement* element, const char* name, int32_t fallback);

// The data-file reader of the running program: the device's, or the file itself while there is
// no device.
FileTextReader defaultReader();

}  // namespace gamexml
