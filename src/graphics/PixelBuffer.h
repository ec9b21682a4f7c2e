#pragma once

#include <cstdint>

#include "kit/ofRectangle.h"

// A canvas of 32-bit pixels, row after row, each row exactly width pixels long; text is composed
// into it. Copying is not allowed (it may own its data).
class PixelBuffer {
  public:
    // Wraps foreign data, not owned.
    PixelBuffer(int width, int height, uint32_t* data);
    // Allocates width x height pixels (contents undefined), owned.
    PixelBuffer(int width, int height);
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    // Blends the source region (the whole source when region is null), modulated by colour
    // 0xAARRGGBB, onto this buffer at (x, y). The region is cut to the source and to this buffer.
    void blit(int x, int y, const PixelBuffer& source, const ofRectangle* region, uint32_t colour);

    // Pixel p multiplied by colour k (the colour's channel order is opposite to the pixel's).
    static uint32_t modulate(uint32_t p, uint32_t k);
    // Source-over compositing of s onto d with straight alpha.
    static uint32_t blend(uint32_t d, uint32_t s);

    int width = 0;
    int height = 0;
    uint32_t* data = nullptr;
    bool owned = false;
};
