// The hint bubble of the portrait groups screen: opened over the "hints" button and kept inside the
// screen, closed by a second "show_hints", a release, the back key or the kill event, and a hint
// chosen in it carried out by the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GroupsScreenSupport.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "ui/widgets/JButton.h"

namespace {

using namespace groupstest;

// A bubble 300 wide whose anchor (the tail's tip) is at the middle of its bottom edge; one entry
// "1" with its use button at (20, 20) of the entry, the entry at (0, 40) of the bubble.
constexpr char kBubble[] =
    "<HintDialog width=\"300\" height=\"200\">"
    "<Widget name=\"anchor\" x=\"150\" y=\"200\"/>"
    "<Image name=\"bkg\" width=\"300\" height=\"180\"/>"
    "<Image name=\"bkg_tail\" x=\"140\" y=\"180\" width=\"20\" height=\"20\"/>"
    "<StaticHintItem name=\"1\" x=\"0\" y=\"40\" width=\"300\" height=\"60\">"
    "<Button name=\"use_enable\" x=\"20\" y=\"20\" width=\"40\" height=\"30\"/>"
    "<Button name=\"use_disable\" x=\"20\" y=\"20\" width=\"40\" height=\"30\"><Text name=\"text\"/></Button>"
    "<Text name=\"remain\" x=\"100\" width=\"30\" height=\"20\"/>"
    "</StaticHintItem></HintDialog>";

class Clicks : public JButtonDelegate {
  public:
    void buttonClicked(JButton* button) override { names.push_back(button->getName()); }
    std::vector<std::string> names;
};

class Listener : public EventListener {
  public:
    explicit Listener(const char* name) { EventDispatcher::instance()->addListener(name, this); }
    ~Listener() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event*) override {
        ++count;
        return false;
    }
    int count = 0;
};

class GroupsScreenHintBubbleTest : public GroupsScreenTest {
  protected:
    void SetUp() override {
        host.addFile("hint/hint.xml", kBubble);
        startEntered(steamGame());
        ASSERT_EQ(screen->getPaneMode(), LayoutGroups::kGrid);
    }
    // The toolbar's "hints" button at that x, its top edge at y 900.
    JButton* addHintsButton(float x) {
        auto* toolbar = new Widget("toolbar");
        toolbar->setRect({0, 900, 768, 124});
        toolbar->setOwned(true);
        screen->addChild(toolbar);
        auto* hints = new JButton("hints");
        hints->setRect({x, 0, 80, 80});
        hints->setOwned(true);
        toolbar->addChild(hints);
        return hints;
    }
    void tap(const ofPoint& p) {
        screen->touchDown(p);
        screen->touchUp(p);
    }
};

TEST_F(GroupsScreenHintBubbleTest, TheBubbleSitsOverTheButtonAndStaysInsideTheScreen) {
    struct Case {
        float buttonX;
        float bubbleX;
        float tailX;  // in the bubble
    };
    const Case cases[] = {
        {300, 190, 140},  // the anchor on the button's top centre (340, 900)
        {20, -10, 70},    // pushed back to 10 past the left edge, the tail under the button
        {600, 478, 162},  // at the right edge: design width - width of bkg + 10
    };
    for (const Case& c : cases) {
        if (Widget* old = screen->findChild("toolbar", false)) screen->removeChild(old);
        addHintsButton(c.buttonX);
        ASSERT_TRUE(screen->handleCommand("show_hints", {}));
        HintDialog* bubble = screen->getHintBubble();
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getParent(), screen.get()) << c.buttonX;
        EXPECT_EQ(bubble->getDelegate(), screen.get());
        EXPECT_FLOAT_EQ(bubble->getPosition().x, c.bubbleX) << c.buttonX;
        EXPECT_FLOAT_EQ(bubble->getPosition().y, 700) << c.buttonX;
        EXPECT_FLOAT_EQ(bubble->findChild("bkg_tail", true)->getPosition().x, c.tailX) << c.buttonX;
        EXPECT_FLOAT_EQ(bubble->findChild("bkg_tail", true)->getPosition().y, 180) << c.buttonX;
        screen->toggleHintBubble();
        EXPECT_FALSE(screen->isHintBubbleShown());
        // the tail goes back to its place for the next show
        bubble->findChild("bkg_tail", true)->setPositionXY(140, 180);
    }
}

TEST_F(GroupsScreenHintBubbleTest, ASecondShowHintsHidesTheSameBubbleAndPostsTheHideEvent) {
    addHintsButton(300);
    Listener hidden(event_names::kEDialogHide);
    Listener opened(event_names::kEventOpenHintDialog);
    screen->handleCommand("show_hints", {});
    HintDialog* bubble = screen->getHintBubble();
    EXPECT_EQ(opened.count, 1);
    screen->handleCommand("show_hints", {});
    EXPECT_FALSE(screen->isHintBubbleShown());
    EXPECT_EQ(hidden.count, 1);
    screen->handleCommand("show_hints", {});
    EXPECT_EQ(screen->getHintBubble(), bubble);
    EXPECT_TRUE(screen->isHintBubbleShown());
    EXPECT_EQ(opened.count, 2);
}

TEST_F(GroupsScreenHintBubbleTest, AHintChosenInTheBubbleIsCarriedOutAndSpent) {
    addHintsButton(300);
    world->goods.goods["hint1"] = flowtest::FakeCommodity(2);
    screen->handleCommand("show_hints", {});
    frames(1);
    // the use button of entry "1": bubble (190, 700) + entry (0, 40) + button (20, 20)
    tap({225, 775});
    EXPECT_EQ(host.switches, std::vector<std::string>{"Hint1"});
    EXPECT_EQ(host.board.popMessage("HINT_ELEMENT"), "steam");
    EXPECT_EQ(world->goods.goods["hint1"].used, 1u);
    EXPECT_FALSE(screen->isHintBubbleShown()) << "a release closes the bubble";
}

TEST_F(GroupsScreenHintBubbleTest, WithNoHintLeftTheChoiceLeadsToTheShop) {
    addHintsButton(300);
    world->goods.goods["hint1"] = flowtest::FakeCommodity(0);
    screen->handleCommand("show_hints", {});
    frames(1);
    // the empty entry shows its use_disable button in the same place; it asks the shop for the hint
    tap({225, 775});
    EXPECT_EQ(host.switches, std::vector<std::string>{"Shop"});
    EXPECT_EQ(host.board.popMessage("q_scroll_to_element"),
              R"({"scrollID":"scroll_field","itemID":"hint1"})");
    EXPECT_EQ(world->goods.goods["hint1"].used, 0u);
}

TEST_F(GroupsScreenHintBubbleTest, ATapElsewhereOnlyClosesTheBubble) {
    addHintsButton(300);
    screen->handleCommand("show_hints", {});
    const ofRectangle icon = iconRect("g_air");
    tap({icon.x + icon.width / 2, icon.y + icon.height / 2});
    EXPECT_FALSE(screen->isHintBubbleShown());
    settle();
    EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kGrid) << "the tap opened no group";
}

TEST_F(GroupsScreenHintBubbleTest, TheKillEventHidesTheBubbleAlsoAfterTheScreenCameBack) {
    addHintsButton(300);
    screen->handleCommand("show_hints", {});
    screen->handleCommand("show_hints", {});
    // the screen is left and shown again; its bubble is shown anew
    screen->unloadResources();
    screen->refresh();
    settle();
    screen->handleCommand("show_hints", {});
    ASSERT_TRUE(screen->isHintBubbleShown());
    Listener later(event_names::kEventKillHintDialog);
    EventDispatcher::instance()->sendEvent(event_names::kEventKillHintDialog, nullptr, nullptr);
    EXPECT_FALSE(screen->isHintBubbleShown());
}

TEST_F(GroupsScreenHintBubbleTest, TheBackKeyInTheGridClosesTheBubbleAndPressesPause) {
    addHintsButton(300);
    Clicks clicks;
    auto* pause = new JButton("pause");
    pause->setRect({10, 10, 50, 50});
    pause->setOwned(true);
    pause->setDelegate(&clicks);
    screen->findChild("toolbar", false)->addChild(pause);
    screen->handleCommand("show_hints", {});
    screen->onBackKey();
    EXPECT_FALSE(screen->isHintBubbleShown());
    EXPECT_EQ(clicks.names, std::vector<std::string>{"pause"});
}

}  // namespace
