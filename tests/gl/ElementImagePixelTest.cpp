#include <FreeImage.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ElementPicturesHost.h"
#include "GlTestSupport.h"
#include "graphics/FontManager.h"
#include "graphics/GlyphMap.h"
#include "graphics/ImageManager.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/widgets/ElementImage.h"
#include "ui/UiHost.h"

namespace {

// The window as a PNG in the working folder (the build's test folder), for a person to look at.
void writeWindow(const std::string& file) {
    std::vector<unsigned char> rgba = readWindowPixels();
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    FIBITMAP* dib =
        FreeImage_ConvertFromRawBits(rgba.data(), kWindowWidth, kWindowHeight, kWindowWidth * 4, 32,
                                     FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE);
    FreeImage_Save(FIF_PNG, dib, file.c_str(), 0);
    FreeImage_Unload(dib);
}

int distance(const std::array<int, 4>& a, const std::array<int, 4>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

struct PixelCase {
    int kind;
    float scale;
};

class ElementImagePixelTest : public GlTest, public ::testing::WithParamInterface<PixelCase> {};

// The picture of "Fire" at (10, 10), drawn at its frame's size or at half of it, over a backdrop
// that neither the frame's fill nor the name's ink has.
TEST_P(ElementImagePixelTest, EachLayerLeavesInkWhereItBelongs) {
    const PixelCase c = GetParam();
    ElementHost host;
    ElementImage picture("Fire");
    picture.setKind(c.kind);
    picture.refresh();
    const float width = picture.frameLayer().textureRect.width;
    const float height = picture.frameLayer().textureRect.height;
    ASSERT_GT(width, 0.0f);
    ASSERT_NE(picture.smallFont(), nullptr);
    picture.setRect(ofRectangle(10, 10, width * c.scale, height * c.scale));

    glClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ofEnableAlphaBlending();
    picture.draw();
    writeWindow("element_picture_kind" + std::to_string(c.kind) + "_" + std::to_string(int(c.scale * 100)) +
                ".png");

    const std::array<int, 4> backdrop{64, 128, 192, 255};
    const auto at = [&](float x, float y) { return pixel(int(10 + x * c.scale), int(10 + y * c.scale)); };
    // The element's own picture in the middle of its place.
    const ofPoint offset = picture.getPictureOffset();
    const float side = picture.pictureLayer().textureRect.width;
    EXPECT_GT(distance(at(offset.x + side / 2, offset.y + side / 2), backdrop), 40);
    // The frame's fill beside the name; none for a transparent picture.
    const ofRectangle name = picture.getNameRect();
    const std::array<int, 4> fill = at(4, name.y + name.height / 2);
    if (c.kind == kFrameTransparency) {
        EXPECT_LE(distance(fill, backdrop), 3);
    } else {
        EXPECT_GT(distance(fill, backdrop), 40);
    }
    // The name: ink unlike the ground it stands on, inside the name's rectangle only.
    int ink = 0;
    for (float y = name.y; y < name.y + name.height; y += 1.0f / c.scale)
        for (float x = name.x; x < name.x + name.width; x += 1.0f / c.scale)
            ink += distance(at(x, y), fill) > 90;
    EXPECT_GT(ink, 8);
    // Nothing beyond the picture's rectangle.
    EXPECT_LE(distance(pixel(int(10 + width * c.scale + 6), int(10 + height * c.scale / 2)), backdrop), 3);
    EXPECT_LE(distance(pixel(int(10 + width * c.scale / 2), int(10 + height * c.scale + 6)), backdrop), 3);
}

INSTANTIATE_TEST_SUITE_P(EachKindAtTwoSizes, ElementImagePixelTest,
                         ::testing::Values(PixelCase{kFrameSolid, 1.0f}, PixelCase{kFrameSolid, 0.5f},
                                           PixelCase{kFrameNoPair, 1.0f}, PixelCase{kFrameNoPair, 0.5f},
                                           PixelCase{kFrameFinal, 1.0f}, PixelCase{kFrameFinal, 0.5f},
                                           PixelCase{kFrameGhost, 1.0f}, PixelCase{kFrameGhost, 0.5f},
                                           PixelCase{kFrameTransparency, 1.0f},
                                           PixelCase{kFrameTransparency, 0.5f}),
                         [](const auto& info) {
                             return "Kind" + std::to_string(info.param.kind) + "At" +
                                    std::to_string(int(info.param.scale * 100));
                         });

}  // namespace
