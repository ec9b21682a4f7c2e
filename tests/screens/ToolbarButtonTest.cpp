// The toolbar button's highlight: under the button while pressed and a moment after a release
// inside it, centred, from the "tap" picture held with the button's resources.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "screens/widgets/ToolbarButton.h"
#include "ui/ImageWidgetSupport.h"

namespace {

// At (100, 50), 40 x 20; the highlight picture is 60 x 30, larger than the button.
const char kButtonXml[] =
    R"(<ToolbarButton x="100" y="50" width="40" height="20" image="/ui/btn.png" tap="/ui/tap.png"/>)";
// Touch points are in the coordinates of the button's parent: the button covers x 100 to 140 and y
// 50 to 70, so x 110 is within it and x 200 is well past its right edge.
const ofPoint kInside(110, 60);
const ofPoint kOutside(200, 60);
// Drawn rectangles are in the button's own coordinates, with its corner at (0, 0). Centring 60 x
// 30 over 40 x 20 gives (40 - 60) / 2 = -10 and (20 - 30) / 2 = -5.
const ofRectangle kTapRect(-10, -5, 60, 30);

// Both pictures get their real sizes before a button is made, because the expected rectangles
// follow from them.
class ToolbarButtonTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        picture("ui/btn.png", 40, 20);
        picture("ui/tap.png", 60, 30);
    }
    std::unique_ptr<ToolbarButton> button(const std::string& xml = kButtonXml) {
        auto made = make<ToolbarButton>(xml);
        if (made) made->refresh();
        return made;
    }
    // Whether the last drawing put the highlight under the button's own picture.
    bool drawsHighlight(ToolbarButton& b) {
        // Earlier drawing is dropped first, so the quads counted below come from this one call.
        gl.reset();
        b.draw();
        const std::vector<QuadDraw> drawn = quads(1, 1);
        EXPECT_FALSE(drawn.empty());
        // One quad means the button's picture alone. With two or more, the first is the lower one
        // and must be the highlight, and the last must be the button's picture.
        if (drawn.size() < 2) return false;
        EXPECT_RECT(drawn[0].target, kTapRect);
        EXPECT_RECT(drawn.back().target, ofRectangle(0, 0, 40, 20));
        return true;
    }
    static void frame(Widget& w, double ms) {
        double dt = ms;
        w.update(dt);
    }
    ScalerScope scaler{1024, 768};
};

TEST_F(ToolbarButtonTest, AClickShowsTheHighlightWhilePressedAndBriefly) {
    auto b = button();
    ASSERT_TRUE(b);
    ASSERT_NE(b->getTapPicture(), nullptr);
    EXPECT_FALSE(drawsHighlight(*b));

    ASSERT_TRUE(b->touchDown(kInside));
    EXPECT_TRUE(drawsHighlight(*b)) << "while pressed";
    b->touchUp(kInside);
    // The countdown starts at the release, not at the press.
    EXPECT_EQ(b->getTapTime(), ToolbarButton::kTapShowMs);
    frame(*b, 299);
    EXPECT_TRUE(drawsHighlight(*b)) << "299 ms after the release";
    // 299 + 1 reaches the 300 ms limit exactly, and the highlight must already be gone at the
    // limit itself.
    frame(*b, 1);
    EXPECT_FALSE(drawsHighlight(*b)) << "300 ms after the release";
}

TEST_F(ToolbarButtonTest, AReleaseOutsideShowsTheHighlightOnlyWhilePressed) {
    auto b = button();
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->touchDown(kInside));
    EXPECT_TRUE(drawsHighlight(*b));
    b->touchUp(kOutside);
    EXPECT_EQ(b->getTapTime(), 0.0);
    EXPECT_FALSE(drawsHighlight(*b));
}

TEST_F(ToolbarButtonTest, TheTapAttributeNamesThePictureAsWritten) {
    struct Case {
        const char* attribute;
        const char* expected;
    };
    // A missing attribute gives the default path, while an empty one stays empty and so switches
    // the highlight off.
    const Case cases[] = {
        {"", "/toolbar/tap.png"}, {R"(tap="/ui/tap.png")", "/ui/tap.png"}, {R"(tap="")", ""}};
    for (const Case& c : cases) {
        auto b =
            make<ToolbarButton>(std::string(R"(<ToolbarButton width="40" height="20" image="/ui/btn.png" )") +
                                c.attribute + "/>");
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getTapImage(), c.expected) << c.attribute;
    }
    auto none =
        button(R"(<ToolbarButton x="100" y="50" width="40" height="20" image="/ui/btn.png" tap=""/>)");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getTapPicture(), nullptr);
    ASSERT_TRUE(none->touchDown(kInside));
    gl.reset();
    none->draw();
    EXPECT_EQ(quads(1, 1).size(), 1u) << "only the button's own picture";
}

TEST_F(ToolbarButtonTest, ReloadedResourcesStartWithoutALeftOverHighlight) {
    auto b = button();
    ASSERT_TRUE(b);
    // The count is compared with itself later, not with a fixed number, so other holders of the
    // picture do not matter.
    const uint32_t held = refs("/ui/tap.png");
    EXPECT_GT(held, 0u);
    ASSERT_TRUE(b->touchDown(kInside));
    b->touchUp(kInside);
    // The countdown must still be running here, or the zero after the reload would prove nothing.
    ASSERT_GT(b->getTapTime(), 0.0);

    b->unloadResources();
    EXPECT_EQ(b->getTapPicture(), nullptr);
    // Unloading gives back one reference, and refreshing takes one again.
    EXPECT_EQ(refs("/ui/tap.png"), held - 1);
    b->refresh();
    EXPECT_EQ(b->getTapTime(), 0.0);
    EXPECT_EQ(refs("/ui/tap.png"), held);
    EXPECT_FALSE(drawsHighlight(*b));
}

}  // namespace
