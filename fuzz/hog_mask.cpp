// Any bytes as a picture for a hit mask: width and height (two bytes each), bits per pixel (one
// byte) and the pixels. The mask is built and tested at points taken from the bytes and along every
// edge; a hit must lie inside the picture on a 32-bit pixel whose alpha is not 0.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "hog/HOGLayer.h"

namespace {

bool expected(const uint8_t* pixels, size_t count, int bits, int width, int height, int x, int y) {
    if (bits != 32 || x < 0 || y < 0 || x >= width || y >= height) return false;
    const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
    return i * 4 + 3 < count && pixels[i * 4 + 3] != 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const int width = (data[0] << 8 | data[1]) - 8;
    const int height = (data[2] << 8 | data[3]) - 8;
    const int bits = data[4];
    const uint8_t* pixels = data + 5;
    const size_t count = size - 5;
    const float scale = 0.25f * static_cast<float>(1 + data[4] % 8);
    HOGImageMask mask(pixels, count, bits, width, height, scale, scale);
    std::vector<std::pair<int, int>> points;
    for (size_t i = 0; i + 1 < count && points.size() < 64; i += 2)
        points.emplace_back(static_cast<int8_t>(pixels[i]) * 3, static_cast<int8_t>(pixels[i + 1]) * 3);
    const int w = width > 0 ? width : 1;
    const int h = height > 0 ? height : 1;
    for (int x = -1; x <= w && x < 600; ++x) {
        points.emplace_back(x, -1);
        points.emplace_back(x, 0);
        points.emplace_back(x, h - 1);
        points.emplace_back(x, h);
    }
    for (int y = -1; y <= h && y < 600; ++y) {
        points.emplace_back(-1, y);
        points.emplace_back(0, y);
        points.emplace_back(w - 1, y);
        points.emplace_back(w, y);
    }
    const bool sized = mask.getWidth() == width;
    for (const auto& point : points) {
        const bool hit = mask.hitTest(point.first, point.second);
        if (hit && !(sized && expected(pixels, count, bits, width, height, point.first, point.second))) std::abort();
        if (sized && hit != expected(pixels, count, bits, width, height, point.first, point.second)) std::abort();
        mask.hitTestUnits(static_cast<float>(point.first) / scale, static_cast<float>(point.second) * scale);
    }
    return 0;
}
