/*
 * Sizes, fills in the format of, and empties the pixel record that the image code decodes into.
 */
#include "kit/ofPixels.h"

void ofPixels::allocate(int w, int h, int bits) {
    width = w;
    height = h;
    bitsPerPixel = bits;
    bytesPerPixel = bits / 8;
    switch (bits) {
        case 8:
            glFormat = GL_LUMINANCE;
            imageType = OF_IMAGE_GRAYSCALE;
            break;
        case 24:
            glFormat = GL_RGB;
            imageType = OF_IMAGE_COLOR;
            break;
        default:
            glFormat = GL_RGBA;
            imageType = OF_IMAGE_COLOR_ALPHA;
            break;
    }
    // size() multiplies width, height and bytesPerPixel, so those must be set first; the old data
    // is freed here.
    data.reset(new unsigned char[size()]);
    allocated = true;
    raw = false;
}

void ofPixels::freeData() {
    data.reset();
    allocated = false;
}

void ofPixels::clear() {
    *this = ofPixels{};
}
