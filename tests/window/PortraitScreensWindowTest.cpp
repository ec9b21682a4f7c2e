// The portrait game drawn for real in a 768 x 1024 window: a reaction made on the groups screen,
// its reaction screen and its result, and the hint bubble over the groups screen's hints button,
// each frame read back from the window. The pictures are
// written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder removed afterwards.
#include <cmath>

#include "InProcessWindow.h"
#include "app/ScreenState.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/hints/HintDialog.h"
#include "screens/reaction/LayoutReactionResultPortrait.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"

namespace fs = std::filesystem;

namespace {

using inprocess::colourCount;

constexpr int kWidth = 768;
constexpr int kHeight = 1024;

class PortraitScreensWindowTest : public inprocess::WindowTest {
  protected:
    PortraitScreensWindowTest() : WindowTest("portrait", kWidth, kHeight) {}
    // The program on the bundled data, playing the main game; its groups screen is on its way.
    void startProgram() {
        launch();
        if (HasFatalFailure()) return;
        playMainGame();
    }
    LayoutGroups* groups() const { return dynamic_cast<LayoutGroups*>(app->getCurrentLayout()); }
    ofPoint elementCentre(const std::string& element) const {
        const ElementImage* image = groups()->getLeftPane().elementImageByName(element);
        if (image == nullptr) image = groups()->getRightPane().elementImageByName(element);
        return image != nullptr ? centre(image->getRect()) : ofPoint(-1, -1);
    }
};

TEST_F(PortraitScreensWindowTest, TheGroupsTheReactionAndItsResultAreDrawn) {
    startProgram();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    const fs::path grid = shot("groups");
    GroupImage* primal = groups()->findGroupIcon("Primal");
    ASSERT_NE(primal, nullptr);
    tap(centre(primal->getRect()));
    frames(30);
    const fs::path pane = shot("groups_pane");
    tap(elementCentre("Fire"));
    frames(5);
    const fs::path selected = shot("groups_selected");
    const ofPoint fire = elementCentre("Fire");
    tap(elementCentre("Water"));
    ASSERT_TRUE(reach("Reaction"));
    const fs::path start = shot("reaction_start");
    frames(30);
    const fs::path reaction = shot("reaction");
    ASSERT_TRUE(reach("ReactionResult"));
    const fs::path resultFirst = shot("reaction_result_first");
    auto* screen = dynamic_cast<LayoutReactionResultPortrait*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->getPresentedResults().empty());
    const ofRectangle picture =
        inprocess::innerPart(inprocess::windowRect(screen->getPresentedResults().front().elementPicture));
    frames(60);
    const fs::path result = shot("reaction_result");
    // The new element's picture reads the same from the first frame on: neither the flash nor the
    // glitter around it covers it.
    ASSERT_GT(picture.width, 10.0f);
    EXPECT_LT(inprocess::pixelsThatDiffer(resultFirst, result, picture, kWidth, kHeight),
              static_cast<int>(picture.width * picture.height / 50));
    Widget* leave = app->getCurrentLayout()->findChild("back", false);
    ASSERT_NE(leave, nullptr);
    tap(centre(leave->getRect()));
    // Back leads through the planet, which shows the new element's news.
    fs::path planet;
    ASSERT_TRUE(fromThePlanetToTheGroups([&] { planet = shot("planet"); }));
    ASSERT_TRUE(reach("Groups"));
    frames(60);
    const fs::path back = shot("groups_after");
    GroupImage* weather = groups()->findGroupIcon("Weather");
    ASSERT_NE(weather, nullptr);
    const ofPoint newGroup = centre(weather->getRect());
    for (const fs::path& file : {grid, pane, selected, start, reaction, result, planet, back})
        EXPECT_GT(colourCount(file), 8u) << file;
    // The pane's picture where the pane puts it, the new element in the middle of its result, the
    // new group's icon where the grid puts it: each differs there from the screen without it.
    EXPECT_TRUE(differs(grid, pane, fire)) << fire.x << "," << fire.y;
    EXPECT_TRUE(differs(start, result, ofPoint(kWidth / 2, kHeight / 2)));
    EXPECT_TRUE(differs(grid, back, newGroup)) << newGroup.x << "," << newGroup.y;
}

TEST_F(PortraitScreensWindowTest, TheHintBubbleOpensOverTheHintsButton) {
    startProgram();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    const fs::path plain = shot("groups_hints");
    Widget* hints = groups()->findChild("hints", true);
    ASSERT_NE(hints, nullptr);
    const ofPoint button =
        hints->pointToWidget(groups(), ofPoint(hints->getBounds().width / 2, hints->getBounds().height / 2));
    tap(button);
    frames(10);
    const fs::path open = shot("groups_hint_bubble");
    HintDialog* bubble = groups()->getHintBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(groups()->isHintBubbleShown());
    // The tail's tip on the button's top edge; the bubble pushed back from the right edge.
    Widget* anchor = bubble->findChild("anchor", false);
    ASSERT_NE(anchor, nullptr);
    const ofPoint tip = anchor->pointToWidget(groups(), ofPoint(0, 0));
    const ofPoint top = hints->pointToWidget(groups(), ofPoint(0, 0));
    EXPECT_FLOAT_EQ(tip.y, top.y);
    const ofRectangle& r = bubble->getRect();
    EXPECT_LE(r.x + bubble->findChild("bkg", true)->getBounds().width, kWidth + 10.0f);
    // The first entry's button, teal over the dark backdrop: its use button while the start stock
    // holds hints, its shop button when none is left.
    Widget* first = bubble->findChild("1", false);
    ASSERT_NE(first, nullptr);
    Widget* use = first->findChild("use_enable", true);
    Widget* shop = first->findChild("use_disable", false);
    ASSERT_NE(use, nullptr);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(use->isVisible(), shop->isVisible());
    if (use->isVisible()) shop = use;
    const ofPoint shopCentre =
        shop->pointToWidget(groups(), ofPoint(shop->getBounds().width / 2, shop->getBounds().height / 2));
    EXPECT_TRUE(differs(plain, open, shopCentre)) << shopCentre.x << "," << shopCentre.y;
    // A tap beside it closes it again.
    tap(ofPoint(40, 100));
    frames(10);
    EXPECT_FALSE(groups()->isHintBubbleShown());
    const fs::path closed = shot("groups_hint_bubble_closed");
    EXPECT_FALSE(differs(plain, closed, shopCentre));
}

// The second hint opens the groups of a pair, one in each pane, and marks its two elements there,
// drawn wobbling and described as marked; a press on an element takes the marks off.
TEST_F(PortraitScreensWindowTest, ThePairHintMarksItsTwoElementsUntilOneIsPressed) {
    startProgram();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    ASSERT_TRUE(groups()->applyHint(2));
    for (int i = 0; i < 120 && groups()->getRightPane().elements.empty(); ++i) frames(1);
    frames(30);
    ASSERT_FALSE(groups()->isTransitionRunning());
    const fs::path marked = shot("groups_pair_marked");
    std::vector<ElementImage*> marks;
    for (const GroupPane* pane : {&groups()->getLeftPane(), &groups()->getRightPane()})
        for (const GroupPane::Entry& entry : pane->elements)
            if (entry.image->isMarked()) marks.push_back(entry.image.get());
    ASSERT_EQ(marks.size(), 2u) << describeScreen(*app);
    EXPECT_EQ(groups()->getLeftPane().elementImageByName(marks[0]->getElementName()), marks[0]);
    EXPECT_EQ(groups()->getRightPane().elementImageByName(marks[1]->getElementName()), marks[1]);
    EXPECT_TRUE(groups()->isElementMarked(1, marks[0]->getElementName()));
    EXPECT_TRUE(groups()->isElementMarked(2, marks[1]->getElementName()));
    // Wobbling as a selected element does, and listed as marked in the screen's description.
    frames(3);
    EXPECT_NE(std::fmod(marks[0]->getTransform().getRotation(), 360.0f), 0.0f);
    const std::string described = describeScreen(*app);
    EXPECT_NE(described.find("\nmarked "), std::string::npos) << described;
    tap(centre(marks[1]->getRect()));
    frames(3);
    for (const GroupPane* pane : {&groups()->getLeftPane(), &groups()->getRightPane()})
        for (const GroupPane::Entry& entry : pane->elements) EXPECT_FALSE(entry.image->isMarked()) << entry.name;
    EXPECT_EQ(describeScreen(*app).find("\nmarked "), std::string::npos);
    EXPECT_GT(colourCount(marked), 8u);
}

}  // namespace
