#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/PixelBuffer.h"

namespace {

// Source pixel (c, r) = 0xFF000000 | r << 8 | c, so each copied pixel tells where it came from.
std::vector<uint32_t> numbered(int w, int h) {
    std::vector<uint32_t> px(size_t(w) * h);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) px[size_t(r) * w + c] = 0xFF000000u | uint32_t(r) << 8 | uint32_t(c);
    return px;
}

TEST(PixelBufferTest, BlitIsClippedToTheDestination) {
    std::vector<uint32_t> src = numbered(10, 10);
    PixelBuffer source(10, 10, src.data());
    PixelBuffer target(20, 12);
    std::fill(target.data, target.data + 20 * 12, 0u);
    target.blit(-3, 8, source, nullptr, 0xFFFFFFFFu);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 20; ++x) {
            uint32_t got = target.data[y * 20 + x];
            if (x <= 6 && y >= 8) {
                EXPECT_EQ(got, 0xFF000000u | uint32_t(y - 8) << 8 | uint32_t(x + 3)) << x << "," << y;
            } else {
                EXPECT_EQ(got, 0u) << x << "," << y;
            }
        }
    }
}

TEST(PixelBufferTest, SourceRegionIsCutToTheSource) {
    // An owned source: a read past its end is caught by the address sanitizer.
    PixelBuffer source(4, 4);
    std::vector<uint32_t> px = numbered(4, 4);
    std::copy(px.begin(), px.end(), source.data);
    struct Case {
        ofRectangle region;
        int x, y;
        int firstX, firstY;  // destination of the first source pixel copied
        uint32_t firstPixel;
        int copied;
    };
    const Case cases[] = {
        {{2, 2, 10, 10}, 0, 0, 0, 0, 0xFF000202u, 4},
        {{-2, -1, 4, 4}, 0, 0, 2, 1, 0xFF000000u, 6},
        {{5, 5, 2, 2}, 0, 0, -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        PixelBuffer target(8, 8);
        std::fill(target.data, target.data + 64, 0u);
        target.blit(c.x, c.y, source, &c.region, 0xFFFFFFFFu);
        int copied = 0;
        for (int i = 0; i < 64; ++i) copied += target.data[i] != 0;
        EXPECT_EQ(copied, c.copied);
        if (c.copied) {
            EXPECT_EQ(target.data[c.firstY * 8 + c.firstX], c.firstPixel);
        }
    }
}

TEST(PixelBufferTest, ModulateAndBlend) {
    EXPECT_EQ(PixelBuffer::modulate(0x80402010u, 0xFFFFFFFFu), 0x80402010u);
    EXPECT_EQ(PixelBuffer::modulate(0x80402010u, 0x00FFFFFFu), 0u);
    // Colour 0xAARRGGBB against the pixel's opposite order: the pixel's low byte meets red.
    EXPECT_EQ(PixelBuffer::modulate(0xFF0000FFu, 0xFFFF0000u), 0xFE0000FDu);  // (255 * 255 >> 8) * 255 >> 8
    EXPECT_EQ(PixelBuffer::modulate(0xFFFF0000u, 0xFFFF0000u), 0xFE000000u);

    EXPECT_EQ(PixelBuffer::blend(0xFF123456u, 0x00FFFFFFu), 0xFF123456u);
    EXPECT_EQ(PixelBuffer::blend(0x00123456u, 0x80FFFFFFu), 0x80FFFFFFu);
    EXPECT_EQ(PixelBuffer::blend(0xFF0000FFu, 0x80FF0000u), 0xFF80007Fu);
}

}  // namespace
