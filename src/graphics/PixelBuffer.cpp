/*
 * Composes 32-bit pixels in memory with integer arithmetic. A blit first cuts the region to the
 * source, then to this buffer, and then tints each remaining pixel with modulate and lays it over
 * the old one with blend. Rows follow each other without padding in both buffers.
 */
#include "graphics/PixelBuffer.h"

#include <algorithm>
#include <cstddef>

PixelBuffer::PixelBuffer(int w, int h, uint32_t* d) : width(w), height(h), data(d), owned(false) {}

// Negative sizes count as 0, and the product is formed in size_t so that large sizes do not
// overflow an int.
PixelBuffer::PixelBuffer(int w, int h)
    : width(std::max(w, 0)),
      height(std::max(h, 0)),
      data(new uint32_t[static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0))]),
      owned(true) {}

PixelBuffer::~PixelBuffer() {
    if (owned) delete[] data;
}

uint32_t PixelBuffer::modulate(uint32_t p, uint32_t k) {
    // Opaque white must leave the pixel exact. The shifts below divide by 256, not 255, and would
    // turn a channel of 255 into 253.
    if (k == 0xFFFFFFFFu) return p;
    const uint32_t a = k >> 24;
    if (a == 0) return 0;
    const uint32_t c0 = (((p & 0xFF) * ((k >> 16) & 0xFF)) >> 8) * a >> 8;
    const uint32_t c1 = ((((p >> 8) & 0xFF) * ((k >> 8) & 0xFF)) >> 8) * a >> 8;
    const uint32_t c2 = ((((p >> 16) & 0xFF) * (k & 0xFF)) >> 8) * a >> 8;
    const uint32_t alpha = ((p >> 24) * a) >> 8;
    return c0 | (c1 << 8) | (c2 << 16) | (alpha << 24);
}

uint32_t PixelBuffer::blend(uint32_t d, uint32_t s) {
    const uint32_t sa = s >> 24;
    const uint32_t da = d >> 24;
    // These two exits also keep D from being 0 in the division below.
    if (sa == 0) return d;
    if (da == 0) return s;
    // D is the resulting alpha times 255. For source alpha 128 over an opaque pixel D is 65025,
    // and a channel of 200 over 100 gives 150.
    const uint32_t D = (255 - sa) * da + sa * 255;
    uint32_t result = (D / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sc = (s >> shift) & 0xFF;
        const uint32_t dc = (d >> shift) & 0xFF;
        const uint32_t c = (sc * 255 * sa + dc * da * (255 - sa)) / D;
        result |= (c & 0xFF) << shift;
    }
    return result;
}

void PixelBuffer::blit(int x, int y, const PixelBuffer& source, const ofRectangle* region, uint32_t colour) {
    int sx = 0;
    int sy = 0;
    int w = source.width;
    int h = source.height;
    if (region) {
        sx = static_cast<int>(region->x);
        sy = static_cast<int>(region->y);
        w = static_cast<int>(region->width);
        h = static_cast<int>(region->height);
    }
    // The region never reaches outside the source.
    if (sx < 0) {
        // The target moves along with the cut, so the remaining pixels land where they would have:
        // a region from -3, 10 wide, becomes 7 pixels from 0, drawn 3 further right.
        w += sx;
        x -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        y -= sy;
        sy = 0;
    }
    w = std::min(w, source.width - sx);
    h = std::min(h, source.height - sy);
    if (w <= 0 || h <= 0 || !source.data || !data) return;

    // A region that only touches an edge passes this test, but the cuts below reduce it to
    // nothing.
    if (x + w < 0 || x > width || y + h < 0 || y > height) return;
    if (x < 0) {
        // Here the source moves instead: a target x of -4 skips the first 4 source columns.
        sx -= x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        h += y;
        y = 0;
    }
    if (x + w > width) w = width - x;
    if (y + h > height) h = height - y;

    for (int r = 0; r < h; ++r) {
        uint32_t* dst = data + static_cast<size_t>(y + r) * width + x;
        const uint32_t* src = source.data + static_cast<size_t>(sy + r) * source.width + sx;
        for (int c = 0; c < w; ++c) dst[c] = blend(dst[c], modulate(src[c], colour));
    }
}
