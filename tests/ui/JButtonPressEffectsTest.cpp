/*
 * Drives a button's shrink and grow animations by touches, code presses, commands and frame steps,
 * and reads back the press scale they leave. The fixture gives a fake host two small animation
 * files, and a helper loads a button from an XML string and refreshes it. A touch starts one of
 * two controllers, and frame updates then move the scale. Durations in the XML are in seconds and
 * frame steps in milliseconds, so a duration of 0.1 takes two frames of 50. The closing test
 * replaces the small files with the bundled ones of each screen shape.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CommandDispatcher.h"
#include "foundation/ObjectFactory.h"
#include "foundation/XmlValues.h"
#include "platform/FileAccess.h"
#include "ui/UiTestSupport.h"
#include "ui/effects/AnimationController.h"
#include "ui/widgets/JButton.h"

namespace fs = std::filesystem;

namespace {

// Keep these relative: the last test joins them to a shape's folder, and joining an absolute path
// would drop that folder.
constexpr char kDownFile[] = "interface/button_down_effect.xml";
constexpr char kUpFile[] = "interface/button_up_effect.xml";

// The button spans x 100 to 140 and y 50 to 70.
const ofPoint kInside(110, 60);
const ofPoint kOutside(300, 300);

// Press animations from 1 to 0.9 in 100 ms and back in 100 ms, linear; buttons 40 x 20 at (100, 50).
class JButtonPressEffectsTest : public ::testing::Test {
  protected:
    // Registration comes before any XML is loaded, since the tags in it are turned into objects
    // through the factory.
    void SetUp() override {
        ObjectFactory::registerWidgets();
        ObjectFactory::registerEffectors();
        host.addFile(kDownFile, R"(<AnimController autoPlay="0">
            <EfxButtonScaleXY from_x="1" from_y="1" to_x="0.9" to_y="0.9" duration="0.1"/></AnimController>)");
        // Starts at 0.9, where the down animation ends, so a full press followed by a release
        // shows no jump.
        host.addFile(kUpFile, R"(<AnimController autoPlay="0">
            <EfxButtonScaleXY from_x="0.9" from_y="0.9" to_x="1" to_y="1" duration="0.1"/></AnimController>)");
    }

    // The attributes are pasted into the start tag and the children between the tags, so both must
    // be valid XML there. The document dies on return, while the button lives on.
    std::unique_ptr<JButton> button(const std::string& attributes = "", const std::string& children = "") {
        const std::string xml = "<Button x=\"100\" y=\"50\" width=\"40\" height=\"20\" " + attributes + ">" +
                                children + "</Button>";
        TiXmlDocument document;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(parseXmlDocument(&document, xml)) << xml;
        auto b = std::make_unique<JButton>();
        b->load("screens/test.xml", document.RootElement());
        b->refresh();
        return b;
    }
    static void frame(JButton& b, double dt) { b.update(dt); }
    static float pressScale(const JButton& b) { return b.getPressScale().x; }
    // A null controller reads as stopped, so a kStopped check alone does not prove that the
    // animation exists.
    static AnimationController::State state(AnimationController* c) {
        return c != nullptr ? c->getState() : AnimationController::kStopped;
    }

    FakeUiHost host;
};

TEST_F(JButtonPressEffectsTest, AButtonMakesBothAnimationsFromTheInterfaceFiles) {
    auto b = button();
    AnimationController* down = b->getDownEffect();
    AnimationController* up = b->getUpEffect();
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(down->getName(), "button_down_effect");
    EXPECT_EQ(up->getName(), "button_up_effect");
    EXPECT_EQ(down->getParent(), b.get());
    EXPECT_TRUE(down->isOwned());
    EXPECT_EQ(down->getZOrder(), 100);
    EXPECT_FALSE(down->isAutoPlay());  // from the file
    EXPECT_EQ(state(down), AnimationController::kStopped);
    // Half of the 100 ms: an animation started by the refresh would show 0.95 here.
    frame(*b, 50);
    EXPECT_FLOAT_EQ(pressScale(*b), 1.0f);  // a refresh plays nothing
    EXPECT_EQ(host.readCount(kDownFile), 1);
    EXPECT_EQ(host.readCount(kUpFile), 1);
}

// All four endings play the up animation, but only the release inside counts as a click.
TEST_F(JButtonPressEffectsTest, PressPlaysTheDownAnimationAndReleasePlaysTheUpOne) {
    struct Case {
        const char* end;  // how the touch ends
        bool clicks;
    };
    const Case cases[] = {
        {"release inside", true}, {"release outside", false}, {"move out", false}, {"cancel", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        auto b = button();
        int clicks = 0;
        struct Counter : JButtonDelegate {
            int* n;
            void buttonClicked(JButton*) override { ++*n; }
        } counter;
        counter.n = &clicks;
        b->setDelegate(&counter);

        ASSERT_TRUE(b->touchDown(kInside));
        EXPECT_EQ(state(b->getDownEffect()), AnimationController::kPlaying);
        // 50 of 100 ms: 1 + (0.9 - 1) * 0.5 = 0.95.
        frame(*b, 50);
        EXPECT_NEAR(pressScale(*b), 0.95f, 1e-5);
        frame(*b, 50);
        EXPECT_NEAR(pressScale(*b), 0.9f, 1e-5);

        // Copied into a string so that == compares the text and not two pointers.
        const std::string end = c.end;
        if (end == "release inside") b->touchUp(kInside);
        if (end == "release outside") b->touchUp(kOutside);
        if (end == "move out") b->touchMoved(kOutside);
        if (end == "cancel") b->touchCancel(kInside);
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // The two frames used up the 100 ms, and a finished animation reports kStopped. Cutting a
        // running one short is covered by the next test.
        EXPECT_EQ(state(b->getDownEffect()), AnimationController::kStopped);
        EXPECT_EQ(state(b->getUpEffect()), AnimationController::kPlaying);
        frame(*b, 50);
        EXPECT_NEAR(pressScale(*b), 0.95f, 1e-5);
        frame(*b, 50);
        EXPECT_NEAR(pressScale(*b), 1.0f, 1e-5);
        EXPECT_EQ(state(b->getUpEffect()), AnimationController::kStopped);
    }
}

// press() goes through down and up within one call, so no time passes for the down animation to
// shrink anything.
TEST_F(JButtonPressEffectsTest, PressingFromCodePlaysDownThenTheClickPlaysUp) {
    auto b = button();
    b->press();
    EXPECT_EQ(state(b->getDownEffect()), AnimationController::kStopped);
    EXPECT_EQ(state(b->getUpEffect()), AnimationController::kPlaying);
    // A step of 0 advances nothing but still applies the current value, here the 0.9 the up
    // animation starts from.
    frame(*b, 0);
    EXPECT_NEAR(pressScale(*b), 0.9f, 1e-5);
}

TEST_F(JButtonPressEffectsTest, APressedPictureOrAClearedFlagKeepsTheAnimationsStill) {
    auto pictured = button(R"(pressed="/buttons/down.png")");
    auto flagless = button();
    // Clears this one bit and leaves the other flags as they were.
    flagless->setButtonFlags(flagless->getButtonFlags() & ~JButton::kPressEffects);
    for (JButton* b : {pictured.get(), flagless.get()}) {
        ASSERT_NE(b->getDownEffect(), nullptr);  // made all the same
        ASSERT_TRUE(b->touchDown(kInside));
        EXPECT_EQ(state(b->getDownEffect()), AnimationController::kStopped);
        b->touchUp(kInside);
        EXPECT_EQ(state(b->getUpEffect()), AnimationController::kStopped);
        frame(*b, 50);
        EXPECT_FLOAT_EQ(pressScale(*b), 1.0f);
    }
}

// A child with the expected name takes the place of the made animation, so its interface file is
// never read. The handler name lets commands reach it.
TEST_F(JButtonPressEffectsTest, ADeclaredChildIsUsedAndOnlyTheMissingOneIsMade) {
    auto b = button("", R"(<AnimController name="button_down_effect" handler="press_anim" autoPlay="0">
        <EfxButtonScaleXY from_x="1" to_x="0.5" from_y="1" to_y="0.5" duration="0.2"/></AnimController>)");
    AnimationController* down = b->getDownEffect();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->getHandlerName(), "press_anim");
    EXPECT_EQ(host.readCount(kDownFile), 0);
    EXPECT_EQ(host.readCount(kUpFile), 1);
    // The declared down animation and the made up animation.
    EXPECT_EQ(b->getChildren().size(), 2u);

    ASSERT_TRUE(b->touchDown(kInside));
    // 100 of 200 ms, from 1 towards 0.5: 0.75.
    frame(*b, 100);
    EXPECT_NEAR(pressScale(*b), 0.75f, 1e-5);

    // "play" while playing does not rewind; "force" does.
    EXPECT_TRUE(CommandDispatcher::instance()->send(Command("play", {}, "press_anim")));
    // Had the plain "play" rewound, this zero step would give 1.0 and not 0.75.
    frame(*b, 0);
    EXPECT_NEAR(pressScale(*b), 0.75f, 1e-5);
    EXPECT_TRUE(CommandDispatcher::instance()->send(Command("play", {"force"}, "press_anim")));
    frame(*b, 0);
    EXPECT_NEAR(pressScale(*b), 1.0f, 1e-5);
    b->deactivate();
}

// The name alone blocks the making of an animation: the child is no controller, so the getter
// gives null, yet the file is not read either.
TEST_F(JButtonPressEffectsTest, AChildOfThatNameOfAnotherClassIsNoAnimationAndNoneIsMade) {
    auto b = button("", R"(<Widget name="button_up_effect"/>)");
    EXPECT_EQ(b->getUpEffect(), nullptr);
    EXPECT_EQ(host.readCount(kUpFile), 0);
    ASSERT_TRUE(b->touchDown(kInside));
    b->touchUp(kInside);  // no release animation: the press one keeps on
    EXPECT_EQ(state(b->getDownEffect()), AnimationController::kPlaying);
}

TEST_F(JButtonPressEffectsTest, AnIncludedButtonFileDoesNotLeaveASecondAnimation) {
    // The button is loaded as screens/test.xml, so its xml="base.xml" is found in the same folder.
    host.addFile("screens/base.xml", R"(<Button width="40" height="20"/>)");
    auto b = button(R"(xml="base.xml")", R"(<AnimController name="button_down_effect" autoPlay="0"/>)");
    int downs = 0;
    // The comparison adds 1 for each match.
    for (Widget* child : b->getChildren()) downs += child->getName() == "button_down_effect";
    EXPECT_EQ(downs, 1);
    ASSERT_NE(b->getDownEffect(), nullptr);
    EXPECT_EQ(b->getDownEffect()->getAction(), nullptr);  // the declared one, empty
}

TEST_F(JButtonPressEffectsTest, MissingFilesLeaveEmptyAnimations) {
    // Must come before the button is made, as the files are read while it loads and refreshes.
    host.files.clear();
    auto b = button();
    ASSERT_NE(b->getDownEffect(), nullptr);
    EXPECT_EQ(b->getDownEffect()->getAction(), nullptr);
    ASSERT_TRUE(b->touchDown(kInside));
    frame(*b, 50);
    b->touchUp(kInside);
    frame(*b, 50);
    EXPECT_FLOAT_EQ(pressScale(*b), 1.0f);
}

TEST_F(JButtonPressEffectsTest, ARefreshSetsThePressScaleBack) {
    auto b = button();
    ASSERT_TRUE(b->touchDown(kInside));
    frame(*b, 50);
    // Proves the scale had moved (0.95 by now); otherwise the check after the refresh would pass
    // without a reset.
    ASSERT_LT(pressScale(*b), 1.0f);
    b->refresh();
    EXPECT_FLOAT_EQ(pressScale(*b), 1.0f);
}

// The bundled files of every screen shape: a refreshed button stays at full size, a press shrinks
// it a little and the release brings it back.
TEST_F(JButtonPressEffectsTest, TheBundledAnimationsPressAndReleaseInEveryShape) {
    const fs::path aspects = fs::path(ZENTRI_DATA_DIR) / "aspect";
    int shapes = 0;
    for (const auto& entry : fs::directory_iterator(aspects)) {
        if (!entry.is_directory()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++shapes;
        for (const char* file : {kDownFile, kUpFile}) {
            std::string text;
            ASSERT_TRUE(fileaccess::readWhole((entry.path() / file).string(), text)) << file;
            host.addFile(file, text);
        }
        // Each shape stores its files under the same two paths, so a cached parse of the previous
        // shape would be used again.
        Widget::clearXmlCache();
        auto b = button();
        frame(*b, 500);
        EXPECT_FLOAT_EQ(pressScale(*b), 1.0f);
        ASSERT_TRUE(b->touchDown(kInside));
        // The bundled durations must fit into 500 ms, or the scale is still on its way when it is
        // checked.
        frame(*b, 500);
        EXPECT_GT(pressScale(*b), 0.85f);
        EXPECT_LT(pressScale(*b), 0.97f);
        b->touchUp(kInside);
        frame(*b, 500);
        EXPECT_FLOAT_EQ(pressScale(*b), 1.0f);
    }
    // With no shape folder the loop body never runs, and the test would pass without checking
    // anything.
    EXPECT_GT(shapes, 0);
}

}  // namespace
