/*
 * Draws the picture in nine pieces, pairing cell i of the texture rectangle with cell i of the
 * widget's bounds. Both are cut by the same function with the same corner size, so corners map one
 * to one.
 */
#include "ui/widgets/JImageScale9.h"

#include "graphics/ScalingImage.h"
#include "kit/ofGraphics.h"

namespace {

// Cell i (0 to 8, row by row from the top left) of r for corners of cw by ch.
ofRectangle cellOf(const ofRectangle& r, int i, float cw, float ch) {
    // Index 5 gives column 2 and row 1. For r.x 0, width 100 and cw 10 the columns start at 0, 10
    // and 90 and are 10, 80 and 10 wide.
    const int column = i % 3;
    const int row = i / 3;
    const float xs[3] = {r.x, r.x + cw, r.x + r.width - cw};
    const float ys[3] = {r.y, r.y + ch, r.y + r.height - ch};
    const float ws[3] = {cw, r.width - 2.0f * cw, cw};
    const float hs[3] = {ch, r.height - 2.0f * ch, ch};
    return {xs[column], ys[row], ws[column], hs[row]};
}

}  // namespace

void JImageScale9::drawSelf() {
    ScalingImage* image = getImage();
    const ofRectangle& rect = getRect();
    const ofRectangle& tex = getTexRect();
    if (image == nullptr || rect.width == 0.0f || rect.height == 0.0f || tex.width == 0.0f ||
        tex.height == 0.0f)
        return;
    const float cw = tex.width / 3.0f;
    const float ch = tex.height / 3.0f;
    const ofRectangle& bounds = getBounds();
    // Beyond this limit the middle cells would have a negative side; at equality they are empty.
    if (2.0f * cw > bounds.width || 2.0f * ch > bounds.height) {
        JImage::drawSelf();
        return;
    }
    ofSetColor(255, 255, 255, 255);
    for (int i = 0; i < 9; ++i) {
        const ofRectangle source = cellOf(tex, i, cw, ch);
        const ofRectangle target = cellOf(bounds, i, cw, ch);
        image->drawScaledSubsection(target.x, target.y, target.width, target.height, source.x, source.y,
                                    source.width, source.height);
    }
}
