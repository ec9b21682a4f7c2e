// Wait screens: the veil and the spinner on top of the current layout, the single slot of the
// host, hiding, and what a replaced wait screen gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "DialogTestSupport.h"
#include "ImageWidgetSupport.h"
#include "ui/dialogs/WaitScreen.h"
#include "ui/layouts/Layout.h"

namespace {

// Paths are relative: the host looks pictures up by these names, while the file itself lies under
// resolution/A/, as the missing-picture test shows.
constexpr char kVeil[] = "message_box/semiblack.png";
constexpr char kSpinner[] = "interface/waiting.png";

// Each test starts with a 1366x768 layout that holds only the probe and is the host's current
// layout, so whatever else turns up among its children was put there by the test or by a wait
// screen.
class WaitScreenTest : public ImageWidgetTest {
  protected:
    void SetUp() override {
        ImageWidgetTest::SetUp();
        // After the drawing layer's reset, which clears the scaler.
        scaler.emplace(1366, 768);
        picture(kVeil, 8, 8);
        // The 64x48 size decides where the spinner is expected: centred at 683,384, its corner is
        // at 683 - 32 = 651 and 384 - 24 = 360.
        picture(kSpinner, 64, 48);
        layout.setRect(ofRectangle(0, 0, 1366, 768));
        layout.addChild(&probe);
        host.currentLayout = &layout;
    }
    void TearDown() override {
        // The wait screen goes first, while the layout its widgets hang on is still alive. The
        // host belongs to the base fixture and outlives the members declared here.
        host.waitScreen.reset();
        ImageWidgetTest::TearDown();
        scaler.reset();
    }

    // Compares addresses among the direct children only; the widget itself is never dereferenced.
    bool onLayout(const Widget* widget) const {
        const std::vector<Widget*>& children = layout.getChildren();
        return std::find(children.begin(), children.end(), widget) != children.end();
    }

    // Optional so that the scope opens in SetUp rather than with the fixture's construction, and
    // can be closed at a chosen point in TearDown.
    std::optional<ScalerScope> scaler;
    Layout layout;
    // Stands for whatever the screen shows under the wait screen.
    TouchProbe probe{"under", ofRectangle(0, 0, 1366, 768)};
};

TEST_F(WaitScreenTest, ShowPutsTheVeilAndThenTheSpinnerOnTopOfTheLayout) {
    Widget dialogLike("dialog");
    // A z-order of 2001 places this widget above the probe, so the veil and spinner at 10000 must
    // come after both, at indexes 2 and 3.
    layout.addChild(&dialogLike, 2001, true);
    WaitScreen::makeCurrent(std::make_unique<CloudSaveWaitScreen>());
    auto* screen = dynamic_cast<VeiledWaitScreen*>(WaitScreen::current());
    ASSERT_NE(screen, nullptr);

    const std::vector<Widget*>& children = layout.getChildren();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[2], &screen->getVeil());
    EXPECT_EQ(children[3], &screen->getSpinner());
    EXPECT_EQ(screen->getVeil().getZOrder(), 10000);
    EXPECT_EQ(screen->getSpinner().getZOrder(), 10000);
    // The top byte of the colour is alpha: 0.7 * 255 = 178.5, cut to 178.
    EXPECT_EQ(screen->getVeil().getColor() >> 24, 178u) << "alpha 0.7";
    EXPECT_NE(screen->getVeil().getImage(), nullptr);
    EXPECT_NE(screen->getSpinner().getImage(), nullptr);
    EXPECT_EQ(refs(kVeil), 1u);
    EXPECT_EQ(refs(kSpinner), 1u);
    // The widget is a local and dies before the layout, so it is taken off by hand.
    dialogLike.removeFromParent();
}

TEST_F(WaitScreenTest, VeilCoversTheWindowAndTheSpinnerSitsInTheDesignCentre) {
    const struct {
        uint32_t width, height;
    } windows[] = {{1366, 768}, {683, 384}, {1920, 1200}, {1024, 768}};
    for (const auto& w : windows) {
        // Replaces the fixture's scaling for one pass of the loop; its destructor puts the
        // 1366x768 window back.
        ScalerScope window(1366, 768, w.width, w.height);
        WaitScreen::makeCurrent(std::make_unique<ChangeLangWaitScreen>());
        auto* screen = dynamic_cast<VeiledWaitScreen*>(WaitScreen::current());
        ASSERT_NE(screen, nullptr);

        // The design area fits the window whole and is centred in it.
        const float scale = std::min(w.width / 1366.0f, w.height / 768.0f);
        // The window's size in design units. For 1920x1200 the scale is min(1.406, 1.5625) =
        // 1.406, giving a veil of about 1366x854 whose top is near -43; the spinner stays put
        // because its place depends on the design size alone.
        const float width = w.width / scale;
        const float height = w.height / scale;
        const ofRectangle veil = screen->getVeil().getRect();
        EXPECT_NEAR(veil.x, -(width - 1366.0f) * 0.5f, 1.0f) << w.width << "x" << w.height;
        EXPECT_NEAR(veil.y, -(height - 768.0f) * 0.5f, 1.0f) << w.width << "x" << w.height;
        EXPECT_NEAR(veil.width, width, 1.0f) << w.width << "x" << w.height;
        EXPECT_NEAR(veil.height, height, 1.0f) << w.width << "x" << w.height;
        EXPECT_RECT(screen->getSpinner().getRect(), ofRectangle(651, 360, 64, 48));
        host.hideWaitScreen();
    }
}

TEST_F(WaitScreenTest, TheVeilTakesTheTouchesOfTheLayoutUntilHidden) {
    WaitScreen::makeCurrent(std::make_unique<CloudSaveWaitScreen>());
    // The layout reports the touch as handled, yet the probe, which fills the same area, records
    // no press.
    EXPECT_TRUE(layout.touchDown(ofPoint(300, 200)));
    layout.touchUp(ofPoint(300, 200));
    EXPECT_TRUE(probe.downs.empty());

    host.hideWaitScreen();
    EXPECT_TRUE(layout.touchDown(ofPoint(300, 200)));
    EXPECT_EQ(probe.downs.size(), 1u);
}

TEST_F(WaitScreenTest, HideTakesBothOffReleasesThePicturesAndEmptiesTheSlot) {
    WaitScreen::makeCurrent(std::make_unique<ChangeLangWaitScreen>());
    auto* screen = dynamic_cast<VeiledWaitScreen*>(WaitScreen::current());
    ASSERT_NE(screen, nullptr);
    JButton* veil = &screen->getVeil();
    JImage* spinner = &screen->getSpinner();
    ASSERT_TRUE(onLayout(veil) && onLayout(spinner));

    // The slot owns the screen and hiding empties it, so screen, veil and spinner must not be
    // dereferenced from here on.
    screen->hide();
    EXPECT_EQ(host.waitScreen, nullptr);
    EXPECT_EQ(layout.getChildren(), std::vector<Widget*>{&probe});
    EXPECT_EQ(refs(kVeil), 0u);
    EXPECT_EQ(refs(kSpinner), 0u);

    // Nothing is current any more: hiding again does nothing.
    host.hideWaitScreen();
    EXPECT_EQ(layout.getChildren(), std::vector<Widget*>{&probe});
}

TEST_F(WaitScreenTest, AReplacedWaitScreenLeavesTheLayoutAndGivesBackItsPictures) {
    WaitScreen::makeCurrent(std::make_unique<ChangeLangWaitScreen>());
    WaitScreen::makeCurrent(std::make_unique<CloudSaveWaitScreen>());
    auto* second = dynamic_cast<VeiledWaitScreen*>(WaitScreen::current());
    ASSERT_NE(second, nullptr);
    // Exact equality also proves that no widget of the first screen stays behind and that the new
    // veil lies below the new spinner.
    EXPECT_EQ(layout.getChildren(), (std::vector<Widget*>{&probe, &second->getVeil(), &second->getSpinner()}));
    EXPECT_EQ(refs(kVeil), 1u) << "the first screen's reference is given back";
    EXPECT_EQ(refs(kSpinner), 1u);

    host.hideWaitScreen();
    EXPECT_EQ(refs(kVeil), 0u);
    EXPECT_EQ(refs(kSpinner), 0u);
}

TEST_F(WaitScreenTest, WithoutALayoutTheScreenIsCurrentButShowsNothing) {
    // Cleared before the screen is made current, since that is when the veil and spinner would be
    // added to a layout.
    host.currentLayout = nullptr;
    WaitScreen::makeCurrent(std::make_unique<CloudSaveWaitScreen>());
    auto* screen = dynamic_cast<VeiledWaitScreen*>(WaitScreen::current());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getVeil().getParent(), nullptr);
    EXPECT_EQ(screen->getSpinner().getParent(), nullptr);

    host.hideWaitScreen();
    EXPECT_EQ(host.waitScreen, nullptr);
    EXPECT_EQ(refs(kVeil), 0u);
    EXPECT_EQ(refs(kSpinner), 0u);
}

TEST_F(WaitScreenTest, AMissingSpinnerPictureLeavesAnEmptySpinnerInTheCentre) {
    // SetUp has already written the picture, so it is deleted before the wait screen is created
    // and tries to load it.
    std::filesystem::remove("resolution/A/" + std::string(kSpinner));
    WaitScreen::makeCurrent(std::make_unique<ChangeLangWaitScreen>());
    auto* screen = dynamic_cast<VeiledWaitScreen*>(WaitScreen::current());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getSpinner().getImage(), nullptr);
    // Without a picture the size is 0x0, so centring subtracts nothing and the corner is the
    // design centre itself, 1366 / 2 = 683 and 768 / 2 = 384.
    EXPECT_RECT(screen->getSpinner().getRect(), ofRectangle(683, 384, 0, 0));

    host.hideWaitScreen();
    EXPECT_EQ(refs(kVeil), 0u);
}

}  // namespace
