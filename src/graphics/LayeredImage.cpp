#include "graphics/LayeredImage.h"

#include <tinyxml.h>

#include <cstdlib>

namespace {

std::string textAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? std::string(value) : std::string();
}

// A missing attribute is 0, and so is one that is not a number.
double numberAttribute(const TiXmlElement& element, const char* name) {
    const char* value = element.Attribute(name);
    if (!value) return 0.0;
    char* end = nullptr;
    double number = std::strtod(value, &end);
    return end == value ? 0.0 : number;
}

int intAttribute(const TiXmlElement& element, const char* name) {
    double number = numberAttribute(element, name);
    if (!(number > -2147483648.0 && number < 2147483648.0)) return 0;
    return static_cast<int>(number);
}

}  // namespace

LayerMap readLayeredImage(const TiXmlNode& document, std::map<std::string, uint32_t>* backgroundColours) {
    LayerMap layers;
    const TiXmlElement* background = document.FirstChildElement("Background");
    if (!background) return layers;
    const TiXmlElement* size = background->FirstChildElement("Size");
    if (!size) return layers;
    const int cellWidth = intAttribute(*size, "width");
    const int cellHeight = intAttribute(*size, "height");

    for (const TiXmlElement* layer = background->FirstChildElement("Layer"); layer;
         layer = layer->NextSiblingElement("Layer")) {
        const std::string name = textAttribute(*layer, "name");
        const int column = intAttribute(*layer, "x");
        const int row = intAttribute(*layer, "y");
        LayerInfo info;
        info.rect = ofRectangle(static_cast<float>(column) * static_cast<float>(cellWidth),
                                static_cast<float>(row) * static_cast<float>(cellHeight),
                                static_cast<float>(cellWidth), static_cast<float>(cellHeight));
        info.addition = textAttribute(*layer, "addition");
        layers[textAttribute(*layer, "path")][name] = std::move(info);

        if (backgroundColours) {
            const std::string colour = textAttribute(*layer, "bgcolor");
            if (!colour.empty()) {
                char* end = nullptr;
                unsigned long value = std::strtoul(colour.c_str(), &end, 16);
                if (end && *end == '\0' && end != colour.c_str()) {
                    (*backgroundColours)[name] = static_cast<uint32_t>(value);
                }
            }
        }
    }
    return layers;
}
