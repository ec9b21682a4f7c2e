#include <fstream>
#include <memory>
#include <string>

#include "GlTestSupport.h"
#include "foundation/Random.h"
#include "graphics/ImageManager.h"
#include "graphics/particles/ParticleSystem.h"
#include "ui/UiHost.h"
#include "ui/widgets/ParticleWidget.h"

namespace {

// Pictures and particle files in a scratch folder, through a real image cache of one set "A".
class ParticleHost : public UiHost, public ResolutionPaths {
  public:
    ParticleHost() : images(this) {
        images.setResolutionInfo(0, {"A", 1.0f});
        previous_ = setUiHost(this);
    }
    ~ParticleHost() override { setUiHost(previous_); }
    std::string getResolutionPath(const std::string& name, int) const override {
        return "resolution/A/" + name;
    }
    std::string getResolutionPath(const std::string& name, int key) override {
        return "resolution/" + images.getResolutionInfo(key).folder + "/" + name;
    }
    ImageManager* getImageManager() const override { return &images; }

    mutable ImageManager images;

  private:
    UiHost* previous_ = nullptr;
};

// One emitter whose particles stand still at the emitter, 8 units wide, in one colour.
std::string stillBurst(int partType, int blendType, const char* r) {
    return std::string(
               "<Fx><ParticleEmitter>"
               "<GeneralSettings numGenerateParticle=\"3\" minLifeTime=\"10\" maxLifeTime=\"10\"/>"
               "<VisualParams partType=\"") +
           std::to_string(partType) + "\" blendType=\"" + std::to_string(blendType) +
           "\" spriteName=\"data/particles/dot.png\" quadRespSizeX=\"0\" quadRespSizeY=\"0\" "
           "startSize0=\"8\" startSize1=\"8\" endSize=\"8\" color1R=\"" +
           r + "\" color1G=\"0\" color1B=\"0\" color1A=\"1\" color2R=\"" + r +
           "\" color2G=\"0\" color2B=\"0\" color2A=\"1\" color3R=\"" + r +
           "\" color3G=\"0\" color3B=\"0\" color3A=\"1\"/>"
           "<MovingAandDynamic startSpeed0=\"0\" startSpeed1=\"0\" acceleration0=\"0\" acceleration1=\"0\"/>"
           "<GravityAndPhisic/></ParticleEmitter></Fx>";
}

class ParticlePixelTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        ParticleSystem::clearTemplates();
        zentriSeed(1);
        writeSolidPng("resolution/A/particles/dot.png", 8, 8, {255, 255, 255, 255});
    }
    void TearDown() override {
        ParticleSystem::clearTemplates();
        GlTest::TearDown();
    }
    static void file(const std::string& name, const std::string& text) {
        std::ofstream("resolution/A/particles/" + name) << text;
    }
    // A widget of that file at (x, y) in parent, run for one frame and drawn with its parent.
    static ParticleWidget* burst(Widget& parent, const std::string& name, float x, float y, bool local) {
        auto* w = new ParticleWidget("burst");
        w->setFile("particles/" + name);
        w->setLocalPos(local);
        w->setOwned(true);
        parent.addChild(w);
        w->refresh();
        w->setPositionXY(x, y);
        double dt = 20.0;
        parent.update(dt);
        parent.draw();
        return w;
    }

    ScratchDir dir;
    ParticleHost host;
};

TEST_F(ParticlePixelTest, SpritesLandOnTheWidgetInTheirColour) {
    file("sprite.ps", stillBurst(1, 0, "1"));
    Widget root;
    ParticleWidget* w = burst(root, "sprite.ps", 100.0f, 80.0f, true);
    ASSERT_NE(w->getSystem(), nullptr);
    ASSERT_EQ(w->getSystem()->emitters[0]->particles.size(), 3u);
    // An 8 x 8 square around (100, 80): pixels 96 to 103 across, 76 to 83 down.
    EXPECT_TRUE(near(pixel(100, 80), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(97, 77), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(103, 83), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(94, 80), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(106, 80), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(100, 86), {0, 0, 0}));
}

TEST_F(ParticlePixelTest, TheSecondPassOfBlendTypeTwoAddsLight) {
    file("twice.ps", stillBurst(1, 2, "0.5"));
    file("one.ps", stillBurst(1, 0, "0.5"));
    Widget root;
    burst(root, "twice.ps", 60.0f, 60.0f, true);
    burst(root, "one.ps", 160.0f, 60.0f, true);
    // One pass of half red over black gives half red; the additive second pass doubles it. Three
    // particles lie on one another: alpha 1 makes the alpha passes no brighter.
    EXPECT_TRUE(near(pixel(160, 60), {128, 0, 0}));
    EXPECT_TRUE(near(pixel(60, 60), {255, 0, 0}));
}

TEST_F(ParticlePixelTest, ParticlesOutsideTheWidgetsFrameKeepTheirDesignSize) {
    file("squares.ps", stillBurst(0, 0, "1"));
    Widget root;
    Widget* parent = new Widget("parent");
    parent->setOwned(true);
    parent->setPositionXY(40.0f, 40.0f);
    parent->setScale(2.0f);
    root.addChild(parent);
    burst(*parent, "squares.ps", 20.0f, 10.0f, false);
    // The widget sits at (40 + 2 x 20, 40 + 2 x 10) = (80, 60); its squares stay 8 wide there.
    EXPECT_TRUE(near(pixel(80, 60), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(77, 57), {255, 0, 0}));
    EXPECT_TRUE(near(pixel(86, 60), {0, 0, 0}));
    EXPECT_TRUE(near(pixel(80, 66), {0, 0, 0}));
    // Under the parent's scale they would have reached (88, 68).
}

}  // namespace
