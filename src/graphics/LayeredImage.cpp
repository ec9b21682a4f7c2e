/*
 * Turns a parsed XML description of a sprite sheet into rectangles in sheet pixels, grouped by
 * sheet path and layer name. Layers give their position as grid cells, so the one cell size is
 * read first and scales every layer after it. A description without a background or a size yields
 * an empty map.
 */
#include "graphics/LayeredImage.h"

#include <tinyxml.h>

#include <cstdlib>

#include "foundation/XmlValues.h"

namespace {

// A number read as a double and truncated toward zero; 0 when missing, not a number or out of range.
int truncatedNumber(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    if (!value) return 0;
    char* end = nullptr;
    double number = std::strtod(value, &end);
    // The range test is negated so that NaN, which strtod accepts as text, fails it too. Text
    // after the number is ignored: "2.9" and "2.9px" both give 2.
    if (end == value || !(number > -2147483648.0 && number < 2147483648.0)) return 0;
    return static_cast<int>(number);
}

}  // namespace

LayerMap readLayeredImage(const TiXmlNode& document, std::map<std::string, uint32_t>* backgroundColours) {
    LayerMap layers;
    const TiXmlElement* background = document.FirstChildElement("Background");
    if (!background) return layers;
    const TiXmlElement* size = background->FirstChildElement("Size");
    if (!size) return layers;
    const int cellWidth = getXmlInt(size, "width");
    const int cellHeight = getXmlInt(size, "height");

    for (const TiXmlElement* layer = background->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer")) {
        const std::string name = getXmlString(layer, "name");
        const int column = truncatedNumber(layer, "x");
        const int row = truncatedNumber(layer, "y");
        LayerInfo info;
        // Multiplied as floats, so a huge cell index cannot overflow an int. With cells 64 wide,
        // column 2 starts at 128.
        info.rect = ofRectangle(static_cast<float>(column) * static_cast<float>(cellWidth),
                                static_cast<float>(row) * static_cast<float>(cellHeight),
                                static_cast<float>(cellWidth), static_cast<float>(cellHeight));
        info.addition = getXmlString(layer, "addition");
        // A later layer with the same path and name replaces the earlier one.
        layers[getXmlString(layer, "path")][name] = std::move(info);

        if (backgroundColours) {
            const std::string colour = getXmlString(layer, "bgcolor");
            if (!colour.empty()) {
                char* end = nullptr;
                unsigned long value = std::strtoul(colour.c_str(), &end, 16);
                // The parse must end at the terminator, so "ff00zz" adds nothing instead of
                // counting as ff00.
                if (end && *end == '\0' && end != colour.c_str()) {
                    (*backgroundColours)[name] = static_cast<uint32_t>(value);
                }
            }
        }
    }
    return layers;
}
