// The first hint's screen: the element from the board, the sentence naming it, the turning glow
// and the two pulses, and coming back without a new element.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "GroupsScreenSupport.h"
#include "screens/groups/LayoutHint1.h"
#include "ui/layouts/LayoutManager.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/JImage.h"
#include "ui/widgets/Label.h"

namespace {

using namespace groupstest;

// The result picture, 80 wide at x 344, and the glow, 200 wide at x 284, share the centre (384,
// 440). The sentence carries %d and %n beside %s, so filling it in by a printf-style call would
// fail the first test.
const char kScreen[] = R"(<Widget name="Hint1" width="768" height="1024">
  <Image name="result" x="344" y="400" width="80" height="80"/>
  <Image name="glow" x="284" y="340" width="200" height="200"/>
  <Widget name="e1" x="100" y="700" width="80" height="80"/>
  <Widget name="e2" x="588" y="700" width="80" height="80"/>
  <Text name="whatif" text="What if %d %n you made %s?" x="0" y="600" width="768" height="40"/>
</Widget>)";

class LayoutHint1Test : public ::testing::Test {
  protected:
    // The widget types are registered before the load, which builds the Image and Text children
    // from their tags. The parsed document ends with this method, so the screen has to hold what
    // it needs by then.
    void SetUp() override {
        ObjectFactory::registerWidgets();
        TiXmlDocument document;
        document.Parse(kScreen);
        screen.load("hint1.xml", document.RootElement());
    }
    // The update takes its time by reference, so the by-value parameter gives it something to
    // write to and each call starts from its own number.
    void frame(double ms = 16) { screen.update(ms); }

    // Declared before the scaler and the screen, so it is destroyed after both.
    GroupsHost host;
    ScalerScope scaler{768, 1024};
    LayoutHint1 screen;
};

TEST_F(LayoutHint1Test, ShowsTheBoardElementInItsSentence) {
    host.board.addMessage("HINT_ELEMENT", "steam");
    // A second message under the same name shows that the screen takes the oldest one: "steam" is
    // expected, not "mud".
    host.board.addMessage("HINT_ELEMENT", "mud");
    screen.refresh();
    EXPECT_EQ(screen.getElementName(), "steam");
    ASSERT_NE(screen.getResultPicture(), nullptr);
    EXPECT_EQ(screen.getResultPicture()->getParent(), screen.findChild("result", true));
    EXPECT_EQ(screen.getResultPicture()->getElementName(), "steam");
    // the sentence's other percent signs stay as they are
    EXPECT_EQ(dynamic_cast<Label*>(screen.findChild("whatif", true))->getText(),
              "What if %d %n you made steam?");
}

TEST_F(LayoutHint1Test, GlowTurnsAndPulsesStartApart) {
    screen.refresh();
    frame();
    // The glow's turn includes the frame just run: 0.72 over 16 ms is 0.045 a millisecond. The
    // pulses still stand at their opposite ends, 0.95 and 1.2.
    EXPECT_FLOAT_EQ(screen.findChild("glow", true)->getTransform().getRotation(), 0.72f);
    EXPECT_FLOAT_EQ(screen.findChild("e1", true)->getTransform().getScale().x, 0.95f);
    EXPECT_FLOAT_EQ(screen.findChild("e2", true)->getTransform().getScale().x, 1.2f);
    frame(284);  // 300 ms in: a quarter period on
    // With this frame 316 ms have passed, yet the expected scales are the swapped extremes of the
    // 300 ms mark.
    frame();
    EXPECT_FLOAT_EQ(screen.findChild("e1", true)->getTransform().getScale().x, 1.2f);
    EXPECT_NEAR(screen.findChild("e2", true)->getTransform().getScale().x, 0.95f, 1e-5);
}

TEST_F(LayoutHint1Test, ComingBackWithoutAMessageShowsTheLastElement) {
    host.board.addMessage("HINT_ELEMENT", "steam");
    screen.refresh();
    // Unloading drops the picture but not the element's name, from which the second refresh makes
    // the picture again.
    screen.unloadResources();
    EXPECT_EQ(screen.getResultPicture(), nullptr);
    screen.refresh();
    EXPECT_EQ(screen.getElementName(), "steam");
    ASSERT_NE(screen.getResultPicture(), nullptr);
    EXPECT_TRUE(screen.handleCommand("back", {}));
    EXPECT_EQ(host.switches, std::vector<std::string>{"back"});
    EXPECT_FALSE(screen.handleCommand("", {}));
}

// The portrait screens declare "Hint1" with the bundled file, which has every part the screen uses.
TEST(SampleHint1LayoutTest, ThePortraitHintScreenIsDeclaredWithItsParts) {
    GroupsHost host;
    ScalerScope scaler{768, 1024};
    ObjectFactory::registerWidgets();
    ObjectFactory::registerLayouts();
    // Both files are put into the host before the layouts are read.
    for (const char* file : {"layouts.xml", "hint1.xml"}) {
        std::ifstream in(std::string(ZENTRI_DATA_DIR) + "/aspect/768x1024/" + file);
        ASSERT_TRUE(in.good()) << file;
        host.addFile(file, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    LayoutManager layouts;
    layouts.loadLayoutsXml("layouts.xml");
    auto* screen = dynamic_cast<LayoutHint1*>(layouts.acquire("Hint1"));
    ASSERT_NE(screen, nullptr);
    screen->refresh();
    EXPECT_NE(dynamic_cast<JImage*>(screen->findChild("result", true)), nullptr);
    EXPECT_NE(dynamic_cast<JImage*>(screen->findChild("glow", true)), nullptr);
    EXPECT_NE(dynamic_cast<Label*>(screen->findChild("whatif", true)), nullptr);
    EXPECT_NE(screen->findChild("e1", true), nullptr);
    EXPECT_NE(screen->findChild("e2", true), nullptr);
    auto* back = dynamic_cast<JButton*>(screen->findChild("back", true));
    ASSERT_NE(back, nullptr);
    // The screen unloads while the pointer is still good; after the release and the cleanup it
    // must not be used.
    screen->unloadResources();
    layouts.release("Hint1");
    layouts.unloadUnused();
}

}  // namespace
