/*
 * Takes pictures from a file name through decoded pixels to the texture upload and the draw,
 * against a GL backend that records its calls. Each test writes its files into a fresh folder that
 * is the working directory meanwhile, and loads them by relative name. A load returns 0 on
 * success, 1 when the picture can't be found or decoded, and 2 or 3 when the texture fails. Its
 * last argument asks for the pixels to be freed once the texture exists. The screen scaler, clip
 * and drawing style are shared by the process, so the fixture resets them around each test.
 */
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "GraphicsTestSupport.h"
#include "RecordingGlBackend.h"
#include "graphics/ScalingImage.h"

namespace {

class ImageDecodeTest : public ::testing::Test {
  protected:
    void SetUp() override { resetDrawingLayer(); }
    void TearDown() override { resetDrawingLayer(); }

    ScratchDir dir;
    RecordingGlBackend gl;
};

// A red, green, blue and half-transparent white quarter each.
Rgba quadrants(int x, int y) {
    // Meant for 4 by 4 pictures. The four corners all differ, so a flipped row order or swapped
    // channels shows up in at least one of them.
    if (y < 2) return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255};
    return x < 2 ? Rgba{0, 0, 255, 255} : Rgba{255, 255, 255, 128};
}

TEST_F(ImageDecodeTest, PngExtensionIsAddedOnlyToTheLastPartWithoutADot) {
    writeSolidPng("ui/button.png", 4, 4);
    writeSolidPng("menu.old/button.png", 4, 4);
    writeSolidPng("ui/button.jpg.png", 4, 4);
    struct Case {
        const char* name;
        int status;
    };
    // A dot in a folder name does not count, so "menu.old/button" still gets its extension.
    // "ui/button.jpg" has a dot in its last part and is looked up as it stands, which fails
    // although ui/button.jpg.png exists.
    for (const Case& c : {Case{"ui/button", 0}, Case{"menu.old/button", 0}, Case{"ui/button.jpg", 1}}) {
        ScalingImage image;
        EXPECT_EQ(image.loadImage(c.name, true), c.status) << c.name;
    }
}

TEST_F(ImageDecodeTest, PixelsAreRedFirstAndTopRowFirst) {
    writePng("q.png", 4, 4, 32, quadrants);
    ScalingImage image;
    // Without a texture there is no upload, and this test looks at the decoded pixels alone.
    image.setUseTexture(false);
    ASSERT_EQ(image.loadImage("q", false), 0);
    const unsigned char* p = image.getPixels();
    ASSERT_NE(p, nullptr);
    auto at = [&](int x, int y) {
        // Four pixels a row, four bytes a pixel: (3, 0) starts at byte 12 and (0, 3) at byte 48.
        const unsigned char* q = p + (y * 4 + x) * 4;
        return std::vector<int>{q[0], q[1], q[2], q[3]};
    };
    EXPECT_EQ(at(0, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(at(3, 0), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(at(0, 3), (std::vector<int>{0, 0, 255, 255}));
    // The colour stays at 255 beside an alpha of 128, so the decoder does not multiply alpha into
    // it.
    EXPECT_EQ(at(3, 3), (std::vector<int>{255, 255, 255, 128}));
    EXPECT_EQ(image.getPixelsRef().glFormat, GL_RGBA);
    EXPECT_EQ(image.getImageType(), OF_IMAGE_COLOR_ALPHA);
}

// Writes a bitmap FreeImage makes by hand: any depth, type and palette.
void saveBitmap(FIBITMAP* dib, const char* file) {
    ASSERT_NE(dib, nullptr);
    ASSERT_TRUE(FreeImage_Save(FIF_PNG, dib, file, 0));
    // The bitmap is taken over and freed here; the caller must not touch it afterwards.
    FreeImage_Unload(dib);
}

TEST_F(ImageDecodeTest, DepthsAreConvertedToEightTwentyFourOrThirtyTwoBits) {
    {
        FIBITMAP* grey = FreeImage_Allocate(3, 2, 8);
        RGBQUAD* pal = FreeImage_GetPalette(grey);
        // A palette that rises evenly from black to white makes this a true greyscale picture,
        // which stays at 8 bits. The coloured palette below forces 24 bits instead.
        for (int i = 0; i < 256; ++i) pal[i].rgbRed = pal[i].rgbGreen = pal[i].rgbBlue = BYTE(i);
        saveBitmap(grey, "grey.png");
    }
    {
        FIBITMAP* palettised = FreeImage_Allocate(3, 2, 8);
        RGBQUAD* pal = FreeImage_GetPalette(palettised);
        pal[1].rgbRed = 200;  // index 1 is red, the rest black
        BYTE index = 1;
        // FreeImage counts rows from the bottom, so y 1 of two rows is the top one; the check at
        // the end finds this pixel first in the decoded data.
        FreeImage_SetPixelIndex(palettised, 0, 1, &index);
        saveBitmap(palettised, "palette.png");
    }
    saveBitmap(FreeImage_Allocate(3, 2, 1), "mono.png");
    {
        // 16 bits per channel: FreeImage loads these as a non-bitmap image type.
        FIBITMAP* deep = FreeImage_AllocateT(FIT_RGBA16, 3, 2);
        auto* row = reinterpret_cast<FIRGBA16*>(FreeImage_GetScanLine(deep, 1));  // top row
        // Reducing to 8 bits maps 65535 to 255 and 32896, which is 128 * 257, to 128.
        row[0] = FIRGBA16{65535, 0, 32896, 65535};
        saveBitmap(deep, "deep.png");
        FIBITMAP* back = FreeImage_Load(FIF_PNG, "deep.png", 0);
        // Makes sure the file really holds 16 bits per channel; otherwise the case would pass
        // without testing that conversion.
        ASSERT_EQ(FreeImage_GetImageType(back), FIT_RGBA16);
        FreeImage_Unload(back);
    }
    struct Case {
        const char* file;
        int bits;
        GLint glFormat;
        int type;
    };
    for (const Case& c :
         {Case{"grey", 8, GL_LUMINANCE, OF_IMAGE_GRAYSCALE}, Case{"palette", 24, GL_RGB, OF_IMAGE_COLOR},
          Case{"mono", 24, GL_RGB, OF_IMAGE_COLOR}, Case{"deep", 32, GL_RGBA, OF_IMAGE_COLOR_ALPHA}}) {
        SCOPED_TRACE(c.file);
        ScalingImage image;
        ASSERT_EQ(image.loadImage(c.file, false), 0);
        EXPECT_EQ(image.getBitsPerPixel(), c.bits);
        EXPECT_EQ(image.getPixelsRef().glFormat, c.glFormat);
        EXPECT_EQ(image.getImageType(), c.type);
        EXPECT_EQ(image.getPixelWidth(), 3);
        // What goes to the texture is plain 8-bit data of that layout, never pre-compressed.
        ASSERT_FALSE(gl.uploads().empty());
        EXPECT_EQ(gl.uploads().back().format, GLenum(c.glFormat));
        EXPECT_FALSE(image.getPixelsRef().raw);
    }
    ScalingImage palette;
    ASSERT_EQ(palette.loadImage("palette", false), 0);
    EXPECT_EQ(palette.getPixels()[0], 200);  // top-left red
    ScalingImage deep;
    ASSERT_EQ(deep.loadImage("deep", false), 0);
    const unsigned char* d = deep.getPixels();
    EXPECT_EQ((std::vector<int>{d[0], d[1], d[2], d[3]}), (std::vector<int>{255, 0, 128, 255}));
}

TEST_F(ImageDecodeTest, ShrinkFactorRoundsSizesUp) {
    writeSolidPng("a.png", 300, 200);
    writeSolidPng("b.png", 301, 201);
    struct Case {
        const char* file;
        float shrink;
        int width, height;
    };
    // 200 / 1.5 is 133.3 and gives 134; 301 / 2 is 150.5 and gives 151. A factor of zero or below
    // leaves the size alone.
    for (const Case& c : {Case{"a", 1.5f, 200, 134}, Case{"b", 2.0f, 151, 101}, Case{"a", 0.0f, 300, 200},
                          Case{"a", -2.0f, 300, 200}}) {
        SCOPED_TRACE(c.shrink);
        ScalingImage image;
        // Has to be set before the load, which applies it.
        image.shrinkScale = c.shrink;
        ASSERT_EQ(image.loadImage(c.file, true), 0);
        EXPECT_EQ(image.getPixelWidth(), c.width);
        EXPECT_EQ(image.getPixelHeight(), c.height);
    }
}

TEST_F(ImageDecodeTest, MemoryLoadsAndUndecodableData) {
    writePng("q.png", 4, 4, 32, quadrants);
    ofImage image;
    // The name is just a label here: no file called "remembered" exists, and the picture comes
    // from the bytes.
    ASSERT_EQ(image.loadImageFromMemory("remembered", fileBytes("q.png"), false), 0);
    EXPECT_EQ(image.getFileName(), "remembered");
    EXPECT_EQ(image.getPixels()[0], 255);
    EXPECT_EQ(image.getPixels()[4 * 3 + 1], 255);  // green at x 3

    ofImage junk;
    // Bytes that are no picture, no bytes at all and a missing file share status 1, and a failed
    // load leaves the width at 0.
    EXPECT_EQ(junk.loadImageFromMemory("j", {1, 2, 3, 4, 5}, false), 1);
    EXPECT_EQ(junk.getPixelWidth(), 0);
    ofImage empty;
    EXPECT_EQ(empty.loadImageFromMemory("e", {}, false), 1);
    ofImage missing;
    EXPECT_EQ(missing.loadImage("nothing/here", false), 1);
}

TEST_F(ImageDecodeTest, SecondLoadDoesNotReadTheFileAgain) {
    writeSolidPng("once.png", 8, 6);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("once", true), 0);
    // With the file gone, the second load can succeed only from what the image already holds, even
    // though its pixels were freed after the first.
    std::filesystem::remove("once.png");
    EXPECT_EQ(image.loadImage("once", true), 0);
    EXPECT_EQ(image.getPixelWidth(), 8);
}

TEST_F(ImageDecodeTest, TextureUploadAndFreedPixels) {
    writePng("q.png", 4, 4, 32, quadrants);
    ScalingImage kept;
    ASSERT_EQ(kept.loadImage("q", false), 0);
    ASSERT_NE(kept.getPixels(), nullptr);
    auto uploads = gl.uploads();
    ASSERT_EQ(uploads.size(), 1u);
    // 4 * 4 pixels of 4 bytes are 64: the texture receives exactly the pixels the image kept.
    EXPECT_EQ(uploads[0].bytes, std::vector<unsigned char>(kept.getPixels(), kept.getPixels() + 64));
    EXPECT_TRUE(kept.getTextureReference().bAllocated());

    ScalingImage freed;
    ASSERT_EQ(freed.loadImage("q", true), 0);
    EXPECT_EQ(freed.getPixels(), nullptr);
    EXPECT_EQ(freed.getPixelWidth(), 4);  // the sizes stay
}

TEST_F(ImageDecodeTest, TextureFailuresReportTheirStatusAndKeepThePixels) {
    writeSolidPng("t.png", 4, 4);
    // Each load uses up one queued error: out of memory gives status 2, the invalid operation 3,
    // and the third load finds the queue empty and succeeds.
    gl.failNextAllocations({GL_OUT_OF_MEMORY, GL_INVALID_OPERATION});
    ScalingImage image;
    EXPECT_EQ(image.loadImage("t", true), 2);
    // Freeing was asked for, but it waits for a texture that was really made.
    EXPECT_NE(image.getPixels(), nullptr);
    EXPECT_EQ(image.loadImage("t", true), 3);
    EXPECT_NE(image.getPixels(), nullptr);
    EXPECT_EQ(image.loadImage("t", true), 0);
    EXPECT_EQ(image.getPixels(), nullptr);
    EXPECT_EQ(gl.liveTextures(), 1u);  // the refused ones were deleted
}

TEST_F(ImageDecodeTest, LostTextureIsRemadeOnTheNextDraw) {
    writeSolidPng("k.png", 4, 4);
    ScalingImage kept;
    ASSERT_EQ(kept.loadImage("k", false), 0);
    ScalingImage freed;
    ASSERT_EQ(freed.loadImage("k", true), 0);
    gl.loseAllTextures();
    // Clears the recorded calls, so the loads above don't count in the checks that follow.
    gl.reset();

    // This draw finds the texture gone and spends itself on uploading the kept pixels again; the
    // picture appears with the next draw.
    kept.draw(0, 0);
    EXPECT_TRUE(gl.draws().empty());  // nothing drawn this time
    EXPECT_EQ(gl.calls("texImage2D").size(), 1u);
    kept.draw(0, 0);
    EXPECT_EQ(gl.draws().size(), 1u);

    gl.reset();
    freed.draw(0, 0);  // its pixels are gone: it stays undrawn
    EXPECT_TRUE(gl.calls("texImage2D").empty());
    EXPECT_TRUE(gl.draws().empty());
}

TEST_F(ImageDecodeTest, DesignSizeAndDrawingAtContentScale) {
    writeSolidPng("d.png", 100, 50);
    ScreenScaler::instance().contentScale = 2.0f;
    ScalingImage image;
    ASSERT_EQ(image.loadImage("d", true), 0);
    // At content scale 2 the 100 by 50 pixels measure 50 by 25 design units.
    EXPECT_FLOAT_EQ(image.getWidth(), 50.0f);
    EXPECT_FLOAT_EQ(image.getHeight(), 25.0f);
    gl.reset();
    image.draw(10, 10);
    auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    // Corners run top left, top right, bottom left, bottom right. Position 10 becomes 20, and 50
    // by 25 units become 100 by 50 pixels, so the far corner is (120, 70).
    EXPECT_EQ(draws[0].positions, (std::vector<float>{20, 20, 0, 120, 20, 0, 20, 70, 0, 120, 70, 0}));
    EXPECT_EQ(draws[0].texCoords, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
}

TEST_F(ImageDecodeTest, ScaledSubsectionMapsDesignUnitsToTexturePixels) {
    writeSolidPng("s.png", 100, 100);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("s", true), 0);
    image.totalScale = 2.0f;
    gl.reset();
    // The first four arguments are the target, the last four the source. The source is divided by
    // the total scale, 10 to 5 and 20 to 10, while the target stays as given.
    image.drawScaledSubsection(1, 2, 3, 4, 10, 10, 20, 20);
    auto draws = gl.draws();
    ASSERT_EQ(draws.size(), 1u);
    // Texture pixels (5, 5, 10, 10) of 100: coordinates 0.05 to 0.15.
    const std::vector<float>& t = draws[0].texCoords;
    ASSERT_EQ(t.size(), 8u);
    EXPECT_FLOAT_EQ(t[0], 0.05f);
    EXPECT_FLOAT_EQ(t[1], 0.05f);
    // Far edge of the source: (5 + 10) / 100.
    EXPECT_FLOAT_EQ(t[6], 0.15f);
    EXPECT_FLOAT_EQ(t[7], 0.15f);
    EXPECT_EQ(draws[0].positions[0], 1.0f);
    EXPECT_EQ(draws[0].positions[9], 4.0f);   // x + width
    EXPECT_EQ(draws[0].positions[10], 6.0f);  // y + height
}

TEST_F(ImageDecodeTest, UnallocatedTextureReferenceIsStillReturned) {
    ofImage image;
    // An image that has loaded nothing still hands out a texture, so callers have to ask
    // bAllocated() and not test for null.
    EXPECT_FALSE(image.getTextureReference().bAllocated());
}

// The loader thread decodes beside the drawing thread, and a picture it cannot find (the smaller
// variants tried after each name) has its type guessed from the name: two threads at it at once
// each get what their own file holds.
TEST_F(ImageDecodeTest, TwoThreadsDecodeAtOnce) {
    writeSolidPng("here.png", 3, 2);
    // Both threads add to this count, so it is atomic; mismatches are counted there and checked
    // once at the end on the test thread.
    std::atomic<int> wrong{0};
    const auto decodeMany = [&wrong](const std::string& missing) {
        for (int i = 0; i < 2000; ++i) {
            ScalingImage absent;
            // A new name on each pass, and a different one for each thread, so the two are working
            // on unlike names at the same time.
            if (absent.decodeImage(missing + "_" + std::to_string(i) + ".png") != OF_IMAGE_NOT_DECODED) ++wrong;
            ScalingImage present;
            if (present.decodeImage("here") != OF_IMAGE_LOADED || present.getPixelWidth() != 3) ++wrong;
        }
    };
    std::thread other(decodeMany, "other_side_missing_picture_name");
    decodeMany("this_side");
    // The thread must end before the count is read and before the fixture leaves and removes the
    // working directory it loads from.
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
