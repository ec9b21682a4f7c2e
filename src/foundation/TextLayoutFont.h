#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kit/ofRectangle.h"

// What text layout needs of a font and of the screen: glyph metrics, the line height, drawing, the
// drawing colour and the content scale (design units × content scale = window pixels).
class TextLayoutFont {
  public:
    virtual ~TextLayoutFont() = default;

    // Advance of one character (one UTF-8 sequence) in window pixels.
    virtual float charAdvance(std::string_view character) = 0;
    // Width of a text in window pixels.
    virtual float stringWidth(const std::string& text) = 0;
    // Line height in window pixels.
    virtual float getLineHeight() = 0;
    virtual void setLineHeight(float pixels) = 0;
    // Rectangle in design units that the text covers when drawn at (x, y) with that line height.
    virtual ofRectangle getStringBoundingBox(const std::string& text, float x, float y, float lineHeight) = 0;
    // Draws the text with the current drawing colour at a position in window pixels.
    virtual void drawString(const std::string& text, float x, float y) = 0;
    virtual void setDrawingColor(int red, int green, int blue, int alpha) = 0;
    virtual float getContentScale() = 0;
};
