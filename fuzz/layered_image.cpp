// Layered image descriptions: any bytes as an XML document, read with and without colours.
#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "graphics/LayeredImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    TiXmlDocument document;
    document.Parse(text.c_str());
    std::map<std::string, uint32_t> colours;
    readLayeredImage(document, &colours);
    readLayeredImage(document);
    return 0;
}
