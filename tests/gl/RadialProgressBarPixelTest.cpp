#include <memory>

#include "GlTestSupport.h"
#include "graphics/GraphicsServices.h"
#include "graphics/ScalingImage.h"
#include "platform/Device.h"
#include "platform/desktop/SteamDevice.h"
#include "ui/widgets/ProgressBar.h"

namespace {

// A 64 x 64 picture of four quarters of their own colours.
constexpr Rgba kTopLeft{255, 0, 0, 255};
constexpr Rgba kTopRight{0, 255, 0, 255};
constexpr Rgba kBottomLeft{0, 0, 255, 255};
constexpr Rgba kBottomRight{255, 255, 0, 255};

Rgba quarter(int x, int y) {
    if (y < 32) return x < 32 ? kTopLeft : kTopRight;
    return x < 32 ? kBottomLeft : kBottomRight;
}

std::array<int, 3> rgb(Rgba c) {
    return {c.r, c.g, c.b};
}

class RadialProgressBarPixelTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        services.graphics = &graphics;
        device = std::make_unique<SteamDevice>(services);
        previous = gDevice;
        gDevice = device.get();
    }
    void TearDown() override {
        gDevice = previous;
        GlTest::TearDown();
    }

    GraphicsServices graphics;
    DeviceServices services;
    std::unique_ptr<SteamDevice> device;
    Device* previous = nullptr;
};

// The dial at window (8, 8), 64 units across, one unit per pixel: the picture's quarters show in the
// slice that has grown clockwise from twelve o'clock, the rest stays black.
TEST_F(RadialProgressBarPixelTest, TheSliceShowsThePicturesQuartersClockwiseFromTheTop) {
    ScratchDir dir;
    writePng("dial.png", 64, 64, 32, quarter);
    ScalingImage image;
    ASSERT_EQ(image.loadImage("dial", false), 0);

    struct Case {
        double value;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    const Case cases[] = {
        {0.0, false, false, false, false}, {0.25, true, false, false, false}, {0.5, true, true, false, false},
        {0.75, true, true, true, false},   {1.0, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        glClear(GL_COLOR_BUFFER_BIT);
        RadialProgressBarWidget dial;
        dial.setImage(&image);
        dial.setRect({8, 8, 64, 64});
        dial.setValue(c.value);
        dial.draw();

        // A point well inside each quarter of the disc, its centre at window (40, 40).
        const std::array<int, 3> black{0, 0, 0};
        EXPECT_TRUE(near(pixel(52, 28), c.topRight ? rgb(kTopRight) : black));
        EXPECT_TRUE(near(pixel(52, 52), c.bottomRight ? rgb(kBottomRight) : black));
        EXPECT_TRUE(near(pixel(28, 52), c.bottomLeft ? rgb(kBottomLeft) : black));
        EXPECT_TRUE(near(pixel(28, 28), c.topLeft ? rgb(kTopLeft) : black));
        // Outside the disc nothing is drawn, even full.
        EXPECT_TRUE(near(pixel(10, 10), black, 0));
    }
}

}  // namespace
