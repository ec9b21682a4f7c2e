/*
 * Converts between design units and the pixels in which the base font works. The drawing and
 * measuring methods of ScalingFont multiply what goes in by the content scale and divide what
 * comes out. The nested Layout mostly calls the base font directly and so hands pixels to text
 * layout, with its bounding box as the exception. Both act on the same font, so a line height set
 * through one is seen by the other.
 */
#include "graphics/ScalingFont.h"

#include <cmath>

#include "graphics/ScreenScaler.h"
#include "kit/ofGraphics.h"
#include "kit/ofUtils.h"

namespace {

// Read anew at each use, so a changed scale applies from the next call on.
float contentScale() {
    return ScreenScaler::instance().contentScale;
}

}  // namespace

// The layout only stores the reference here, so it does not matter that the font is still under
// construction.
ScalingFont::ScalingFont() : layout_(*this) {}

void ScalingFont::reload() {
    markNotLoaded();
    // Taken before the base reload and set again after it, so the line height does not depend on
    // what the reload does to it.
    const float lineHeight = getLineHeight();
    ofLog(OF_LOG_ERROR, "Reloading font: loading %s of size %f", getFileName().c_str(),
          static_cast<double>(getFontSize()));
    ofTrueTypeFont::reload();
    ofTrueTypeFont::setLineHeight(contentScale() * lineHeight);
}

void ScalingFont::drawString(std::string_view text, float x, float y) {
    const float cs = contentScale();
    ofTrueTypeFont::drawString(text, x * cs, y * cs);
}

void ScalingFont::drawStringToImage(PixelBuffer* target, std::string_view text, int x, int y,
                                    uint32_t colour) {
    const float cs = contentScale();
    // Cut to whole pixels toward zero: at scale 1.5 an x of 3 becomes 4, and -3 becomes -4.
    ofTrueTypeFont::drawStringToImage(target, text, std::trunc(cs * static_cast<float>(x)),
                                      std::trunc(static_cast<float>(y) * cs), colour);
}

ofRectangle ScalingFont::getStringBoundingBox(std::string_view text, float x, float y, bool includeBorder,
                                              float lineHeightOverride) {
    const float cs = contentScale();
    // The line height is cut to whole pixels as well: 15 at scale 1.5 gives 22, while the default
    // 0 stays 0. The box is not rounded on the way back.
    ofRectangle box = ofTrueTypeFont::getStringBoundingBox(text, cs * x, cs * y, includeBorder,
                                                           std::trunc(lineHeightOverride * cs));
    return {box.x / cs, box.y / cs, box.width / cs, box.height / cs};
}

float ScalingFont::stringWidth(std::string_view text, bool includeBorder) {
    return ofTrueTypeFont::stringWidth(text, includeBorder) / contentScale();
}

float ScalingFont::stringHeight(std::string_view text) {
    return ofTrueTypeFont::stringHeight(text, true, 0.0f) / contentScale();
}

float ScalingFont::getLineHeight() const {
    return ofTrueTypeFont::getLineHeight() / contentScale();
}

float ScalingFont::getLastCharRight(std::string_view text, bool includeBorder) {
    float width = 0.0f;
    std::string_view previous;
    while (!text.empty()) {
        uint32_t cp = 0;
        // The loop relies on a length of at least one byte; with 0 it would never end.
        const size_t length = decodeUtf8(text, cp);
        const std::string_view current = text.substr(0, length);
        text.remove_prefix(length);
        if (text.empty()) {
            // Only the last character is measured with the third argument true and with the
            // caller's border choice. The sum stays in pixels until the one division at the end,
            // and empty text gives 0.
            width += getCharWidth(current, previous, true, includeBorder);
        } else {
            width += getCharWidth(current, previous, false, false);
        }
        previous = current;
    }
    return width / contentScale();
}

float ScalingFont::Layout::charAdvance(std::string_view character) {
    // No predecessor is passed, so the advance is the same wherever the character stands.
    return font_.getCharWidth(character, {}, false, false);
}

float ScalingFont::Layout::stringWidth(const std::string& text) {
    // The qualified call bypasses ScalingFont::stringWidth, which would divide by the content
    // scale; the line height and drawing calls below do the same.
    return font_.ofTrueTypeFont::stringWidth(text, false);
}

float ScalingFont::Layout::getLineHeight() {
    return font_.ofTrueTypeFont::getLineHeight();
}

void ScalingFont::Layout::setLineHeight(float pixels) {
    font_.ofTrueTypeFont::setLineHeight(pixels);
}

ofRectangle ScalingFont::Layout::getStringBoundingBox(const std::string& text, float x, float y,
                                                      float lineHeight) {
    // Unlike its neighbours this goes through the scaled version, so position, line height and
    // result are in design units: at scale 2 a box 100 pixels wide comes back as 50.
    return font_.getStringBoundingBox(text, x, y, false, lineHeight);
}

void ScalingFont::Layout::drawString(const std::string& text, float x, float y) {
    font_.ofTrueTypeFont::drawString(text, x, y);
}

void ScalingFont::Layout::setDrawingColor(int red, int green, int blue, int alpha) {
    // Sets the global drawing colour, which also applies to whatever is drawn next outside this
    // font.
    ofSetColor(red, green, blue, alpha);
}

float ScalingFont::Layout::getContentScale() {
    return contentScale();
}
