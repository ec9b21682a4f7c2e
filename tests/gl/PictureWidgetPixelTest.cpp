#include <FreeImage.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GlTestSupport.h"
#include "graphics/ImageManager.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "ui/UiHost.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/JImageScale9.h"

namespace {

// A PNG's pixels, 8-bit RGBA, y counted from the top.
class PngPixels {
  public:
    explicit PngPixels(const std::string& file) {
        FIBITMAP* loaded = FreeImage_Load(FIF_PNG, file.c_str(), 0);
        if (loaded == nullptr) return;
        FIBITMAP* dib = FreeImage_ConvertTo32Bits(loaded);
        FreeImage_Unload(loaded);
        width_ = static_cast<int>(FreeImage_GetWidth(dib));
        height_ = static_cast<int>(FreeImage_GetHeight(dib));
        for (int y = 0; y < height_; ++y) {
            const BYTE* row = FreeImage_GetScanLine(dib, height_ - 1 - y);
            for (int x = 0; x < width_; ++x) {
                const BYTE* p = row + x * 4;
                pixels_.push_back({p[FI_RGBA_RED], p[FI_RGBA_GREEN], p[FI_RGBA_BLUE], p[FI_RGBA_ALPHA]});
            }
        }
        FreeImage_Unload(dib);
    }
    bool loaded() const { return !pixels_.empty(); }
    Rgba at(int x, int y) const { return pixels_[static_cast<size_t>(y * width_ + x)]; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba> pixels_;
};

// src over dst with ordinary alpha blending.
std::array<int, 3> over(Rgba src, std::array<int, 3> dst) {
    const double a = src.a / 255.0;
    return {static_cast<int>(src.r * a + dst[0] * (1.0 - a) + 0.5),
            static_cast<int>(src.g * a + dst[1] * (1.0 - a) + 0.5),
            static_cast<int>(src.b * a + dst[2] * (1.0 - a) + 0.5)};
}

const std::string kSet = "1366x768";
// Relative: an absolute path would be read as one from the data root.
const std::string kSetRoot =
    std::filesystem::relative(std::filesystem::path(ZENTRI_DATA_DIR) / "resolution").string();

// The bundled image set through a real image cache, installed as the widgets' host while it lives.
class SetHost : public UiHost, public ResolutionPaths {
  public:
    SetHost() : images(this) {
        images.setResolutionInfo(0, {kSet, 1.0f});
        previous_ = setUiHost(this);
    }
    ~SetHost() override { setUiHost(previous_); }
    std::string getResolutionPath(const std::string& name, int) const override {
        return kSetRoot + "/" + kSet + "/" + name;
    }
    std::string getResolutionPath(const std::string& name, int level) override {
        return static_cast<const SetHost*>(this)->getResolutionPath(name, level);
    }
    ImageManager* getImageManager() const override { return &images; }

    mutable ImageManager images;

  private:
    UiHost* previous_ = nullptr;
};

void drawPicture(JImage& widget, const ImageFrame& frame, const ofRectangle& rect) {
    widget.setImageData(frame);
    widget.setRect(rect);
    widget.draw();
}

struct FrameCase {
    int kind;
    const char* picture;  // file below the set, empty: the kind has no picture
};

class ElementPicturePixelTest : public GlTest, public ::testing::WithParamInterface<FrameCase> {};

// The frame at its natural size at the window's corner, the element's cell centred in its top part,
// one design unit per pixel: each drawn pixel is the pictures' pixels blended over the backdrop.
TEST_P(ElementPicturePixelTest, FrameShowsAndTheCellLandsInside) {
    const FrameCase c = GetParam();
    SetHost host;
    ElementImagesManager2 manager;
    manager.load("elements/elements.xml");
    const ImageFrame frame = manager.getFrameStyleFrame(c.kind);
    const ImageFrame cell = manager.getElementFrame("Fire");
    ASSERT_NE(cell.image, nullptr);
    std::string sheetFile;
    for (const auto& [path, picture] : manager.getAtlases())
        if (picture == cell.image) sheetFile = kSetRoot + "/" + kSet + "/" + path + ".png";
    const PngPixels sheet(sheetFile);
    ASSERT_TRUE(sheet.loaded()) << sheetFile;

    const std::string picture = c.picture;
    const PngPixels border(kSetRoot + "/" + kSet + "/" + picture);
    if (picture.empty()) {
        EXPECT_EQ(frame.image, nullptr);
    } else {
        ASSERT_NE(frame.image, nullptr);
        ASSERT_TRUE(border.loaded());
    }
    // A backdrop that black (the shadow) and white both show against.
    const std::array<int, 3> backdrop{64, 128, 192};
    glClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const auto frameAt = [&](int x, int y) -> std::array<int, 3> {
        if (!border.loaded() || x >= frame.rect.width || y >= frame.rect.height) return backdrop;
        return over(border.at(x, y), backdrop);
    };
    // The cell's size, and its place in the frame: centred across, as far from the top.
    const int side = static_cast<int>(cell.rect.width);
    const int inset = border.loaded() ? (static_cast<int>(frame.rect.width) - side) / 2 : 10;
    ASSERT_GT(inset, 0);

    ofEnableAlphaBlending();
    JImage frameWidget;
    JImage cellWidget;
    drawPicture(frameWidget, frame, frame.rect);
    drawPicture(cellWidget, cell, {float(inset), float(inset), float(side), float(side)});

    // The left side of the frame below the cell: the frame's own colours, and some of them show.
    const int below = inset + side + 8;
    bool shows = false;
    for (int x = 0; x < inset; ++x) {
        const std::array<int, 3> want = frameAt(x, below);
        shows = shows || std::abs(want[0] - backdrop[0]) + std::abs(want[1] - backdrop[1]) +
                                 std::abs(want[2] - backdrop[2]) >
                             30;
        EXPECT_TRUE(near(pixel(x, below), want, 3)) << "x " << x;
    }
    EXPECT_EQ(shows, border.loaded());

    // The cell over the frame, at its corners and centre.
    const int sx = static_cast<int>(cell.rect.x);
    const int sy = static_cast<int>(cell.rect.y);
    for (const auto& [dx, dy] : {std::pair{1, 1},
                                 {side - 2, 1},
                                 {1, side - 2},
                                 {side - 2, side - 2},
                                 {side / 2, side / 2},
                                 {side / 3, side / 2}}) {
        const std::array<int, 3> want = over(sheet.at(sx + dx, sy + dy), frameAt(inset + dx, inset + dy));
        EXPECT_TRUE(near(pixel(inset + dx, inset + dy), want, 3)) << dx << ", " << dy;
    }
    // The cell's centre is not the frame's colour: it really is the cell that shows there.
    const int mid = inset + side / 2;
    EXPECT_FALSE(near(pixel(mid, mid), frameAt(mid, mid), 8));
    // Nothing beyond the frame.
    const int right = border.loaded() ? static_cast<int>(frame.rect.width) + 2 : inset + side + 2;
    EXPECT_TRUE(near(pixel(right, mid), backdrop, 1));
}

INSTANTIATE_TEST_SUITE_P(EachKind, ElementPicturePixelTest,
                         ::testing::Values(FrameCase{kFrameSolid, "elements/border_solid.png"},
                                           FrameCase{kFrameNoPair, "elements/border_dotted.png"},
                                           FrameCase{kFrameFinal, "elements/border_gray.png"},
                                           FrameCase{kFrameGhost, "elements/border_orange.png"},
                                           FrameCase{kFrameTransparency, ""},
                                           FrameCase{kFrameShadow, "elements/border_shadow.png"},
                                           FrameCase{kFrameSelectBorder, "elements/border_select.png"},
                                           FrameCase{kFrameSubstrate, "elements/substrate.png"}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// A 30 x 30 nine-patch: corners of 10 x 10, each with a 5 x 5 mark in its own top-left; edges and
// centre of one colour each.
constexpr Rgba kMark{255, 0, 0, 255};
constexpr Rgba kCorner{0, 0, 255, 255};
constexpr Rgba kTop{0, 255, 0, 255};
constexpr Rgba kSide{255, 255, 0, 255};
constexpr Rgba kCentre{255, 255, 255, 255};

Rgba patch(int x, int y) {
    const int column = x / 10;
    const int row = y / 10;
    if (column != 1 && row != 1) return x % 10 < 5 && y % 10 < 5 ? kMark : kCorner;
    if (column == 1 && row == 1) return kCentre;
    return column == 1 ? kTop : kSide;
}

std::array<int, 3> rgb(Rgba c) {
    return {c.r, c.g, c.b};
}

using NinePatchPixelTest = GlTest;

TEST_F(NinePatchPixelTest, CornersKeepTheirPixelsAndEdgesStretch) {
    ScratchDir dir;
    writePng("patch.png", 30, 30, 32, patch);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("patch", false), 0);
    JImageScale9 widget;
    drawPicture(widget, ImageFrame(&image), {8, 8, 200, 60});  // window x 8..208, y 8..68

    // Corners at 1:1: the mark stays 5 pixels wide and high.
    for (const auto& [x, y] : {std::pair{8, 8}, {198, 8}, {8, 58}, {198, 58}}) {
        EXPECT_TRUE(near(pixel(x + 2, y + 2), rgb(kMark))) << x << ", " << y;
        EXPECT_TRUE(near(pixel(x + 7, y + 2), rgb(kCorner))) << x << ", " << y;
        EXPECT_TRUE(near(pixel(x + 2, y + 7), rgb(kCorner))) << x << ", " << y;
    }
    // Edges across the whole span between the corners, the centre in between.
    for (int x : {30, 108, 185}) {
        EXPECT_TRUE(near(pixel(x, 12), rgb(kTop))) << x;
        EXPECT_TRUE(near(pixel(x, 63), rgb(kTop))) << x;
        EXPECT_TRUE(near(pixel(x, 38), rgb(kCentre))) << x;
    }
    for (int y : {21, 38, 55}) {
        EXPECT_TRUE(near(pixel(12, y), rgb(kSide))) << y;
        EXPECT_TRUE(near(pixel(203, y), rgb(kSide))) << y;
    }
    EXPECT_TRUE(near(pixel(210, 38), {0, 0, 0}, 0));
}

TEST_F(NinePatchPixelTest, NarrowerThanTwoCornersTheWholePictureScales) {
    ScratchDir dir;
    writePng("patch.png", 30, 30, 32, patch);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("patch", false), 0);
    JImageScale9 widget;
    // 16 wide: two corners (20) do not fit. The picture scales by 16 / 30 across and 2 down.
    drawPicture(widget, ImageFrame(&image), {8, 8, 16, 60});

    EXPECT_TRUE(near(pixel(8 + 8, 8 + 4), rgb(kTop)));       // texel (15, 2)
    EXPECT_TRUE(near(pixel(8 + 8, 8 + 30), rgb(kCentre)));   // texel (15, 15)
    EXPECT_TRUE(near(pixel(8 + 1, 8 + 4), rgb(kMark)));      // texel (1.9, 2): the mark, 2.7 wide now
    EXPECT_TRUE(near(pixel(8 + 1, 8 + 30), rgb(kSide)));     // texel (1.9, 15)
    EXPECT_TRUE(near(pixel(8 + 14, 8 + 56), rgb(kCorner)));  // texel (27, 28)
    EXPECT_TRUE(near(pixel(8 + 17, 8 + 30), {0, 0, 0}, 0));
}

}  // namespace
