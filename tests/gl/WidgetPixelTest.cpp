#include <memory>

#include "GlTestSupport.h"
#include "foundation/ObjectFactory.h"
#include "graphics/ScreenScaler.h"
#include "ui/UiTestSupport.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"

namespace {

// Fills its bounds in white; its own colour and its parents' tint the fill.
class FilledRect : public Widget {
  public:
    void drawSelf() override {
        ofSetColor(255, 255, 255);
        drawScaledRect(0, 0, getRect().width, getRect().height);
    }
};

using WidgetPixelTest = GlTest;

// A 128 x 96 design drawn at twice its size: design (x, y) is window pixel (2x, 2y).
TEST_F(WidgetPixelTest, ClippedAndTintedChildrenDrawWhereTheyShould) {
    ObjectFactory::registerWidgets();
    ObjectFactory::registerLayouts();
    ObjectFactory::instance()->registerClass<FilledRect>("PixelTestRect");
    ScalerScope scaler{128, 96, kWindowWidth, kWindowHeight};
    ASSERT_FLOAT_EQ(ScreenScaler::instance().fitScale, 2.0f);
    FakeUiHost host;
    host.addFile("pixels.xml", R"(<Layout>
        <PixelTestRect name="backdrop" width="128" height="96" color="FF202020"/>
        <Widget name="panel" x="16" y="16" width="64" height="32" clip="1" color="FFFF8080">
          <PixelTestRect name="inside" x="8" y="8" width="80" height="16"/>
          <PixelTestRect name="escape" x="0" y="40" width="80" height="8" clip="0"/>
        </Widget>
        <PixelTestRect name="free" x="96" y="64" width="16" height="16" color="FF00FF00"/>
      </Layout>)");
    std::unique_ptr<Layout> screen(ObjectFactory::instance()->createOrDefault<Layout>("Layout"));
    screen->setXml("pixels.xml");
    screen->refresh();
    ASSERT_EQ(screen->getChildren().size(), 3u);

    const ScreenScaler& s = ScreenScaler::instance();
    ofPushMatrix();
    ofTranslate(static_cast<float>(s.offsetX), static_cast<float>(s.offsetY));
    ofScale(s.fitScale, s.fitScale);
    screen->draw();
    ofPopMatrix();

    const std::array<int, 3> grey{32, 32, 32};
    const std::array<int, 3> pink{255, 128, 128};  // white under the panel's tint
    EXPECT_TRUE(near(pixel(8, 8), grey));
    EXPECT_TRUE(near(pixel(100, 64), pink));
    EXPECT_TRUE(near(pixel(159, 64), pink));  // the panel's right edge is at x 160
    EXPECT_TRUE(near(pixel(160, 64), grey));
    EXPECT_TRUE(near(pixel(200, 64), grey));
    EXPECT_TRUE(near(pixel(100, 104), grey));
    EXPECT_TRUE(near(pixel(176, 120), pink));  // clip 0: drawn outside the panel, still tinted
    EXPECT_TRUE(near(pixel(208, 144), {0, 255, 0}));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

}  // namespace
