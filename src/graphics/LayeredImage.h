#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "kit/ofRectangle.h"

class TiXmlNode;

// A named cell of a sprite sheet: its rectangle in sheet pixels and a further text for the caller.
struct LayerInfo {
    ofRectangle rect;
    std::string addition;
};

// Sheet path -> layer name -> cell.
using LayerMap = std::map<std::string, std::map<std::string, LayerInfo>>;

// Reads a layered image description: the first "Background" of the document, its first "Size"
// (cell width and height) and its "Layer" elements. When backgroundColours is given, each layer's
// "bgcolor" that reads wholly as a hexadecimal number is added to it under the layer's name.
LayerMap readLayeredImage(const TiXmlNode& document,
                          std::map<std::string, uint32_t>* backgroundColours = nullptr);
