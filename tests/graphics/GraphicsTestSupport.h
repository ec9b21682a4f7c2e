#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/ScreenScaler.h"
#include "kit/ClipState.h"
#include "kit/ofGraphics.h"

// A fresh folder that is the working directory while it lives (image names are resolved from it).
class ScratchDir {
  public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentri-gfx-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;

  private:
    std::filesystem::path previous_;
};

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a PNG of 24 or 32 bits whose pixel (x, y), y counted from the top, is colour(x, y).
inline void writePng(const std::string& file, int width, int height, int bpp,
                     const std::function<Rgba(int, int)>& colour) {
    std::filesystem::path p(file);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    FIBITMAP* dib = FreeImage_Allocate(width, height, bpp);
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            Rgba c = colour(x, y);
            BYTE* px = row + x * (bpp / 8);
            px[FI_RGBA_RED] = c.r;
            px[FI_RGBA_GREEN] = c.g;
            px[FI_RGBA_BLUE] = c.b;
            if (bpp == 32) px[FI_RGBA_ALPHA] = c.a;
        }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib, file.c_str(), 0));
    FreeImage_Unload(dib);
}

inline void writeSolidPng(const std::string& file, int width, int height, Rgba c = {10, 20, 30, 255}) {
    writePng(file, width, height, 32, [c](int, int) { return c; });
}

inline std::vector<unsigned char> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Puts the screen scaler, the clip and the drawing style back to their first state.
inline void resetDrawingLayer() {
    ScreenScaler::instance() = ScreenScaler();
    while (clipStackDepth() > 0) popClipState();
    clearClipRect();
    ofResetDrawingState();
}
