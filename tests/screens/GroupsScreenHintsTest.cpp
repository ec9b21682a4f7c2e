// Hints on the portrait groups screen: the element to show, the groups opened for the two sources,
// the reaction made for the player, the refusal without a hint reaction and the spending.
#include <gtest/gtest.h>

#include "GroupsScreenSupport.h"
#include "foundation/JsonDocument.h"

namespace {

using namespace groupstest;

// Starts each test in the grid with steam not yet made. The assertion in SetUp is fatal, so a test
// body does not run from another arrangement.
class GroupsScreenHintsTest : public GroupsScreenTest {
  protected:
    void SetUp() override {
        startEntered(steamGame());
        ASSERT_EQ(screen->getPaneMode(), LayoutGroups::kGrid);
    }
};

TEST_F(GroupsScreenHintsTest, FirstHintShowsTheNewResultOnItsScreen) {
    flowtest::FlowEvents events({"use_hint_1"});
    EXPECT_TRUE(screen->applyHint(1));
    EXPECT_EQ(host.board.popMessage("HINT_ELEMENT"), "steam");
    EXPECT_EQ(host.switches, std::vector<std::string>{"Hint1"});
    EXPECT_EQ(events.count("use_hint_1"), 1);
    // The first hint only reveals the result; it must not open the element in the game.
    EXPECT_FALSE(world->isOpen("main", "steam"));
}

TEST_F(GroupsScreenHintsTest, SecondHintOpensBothSourceGroups) {
    EXPECT_TRUE(screen->applyHint(2));
    // The groups open through transitions that take time, so the screen is settled several times
    // before both panes are checked.
    for (int i = 0; i < 3; ++i) settle();
    EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kTwoPanes);
    EXPECT_EQ(screen->getLeftPane().group(), "g_fire");
    EXPECT_EQ(screen->getRightPane().group(), "g_water");
    EXPECT_FALSE(world->isOpen("main", "steam"));
}

TEST_F(GroupsScreenHintsTest, ThirdHintMakesTheReactionOnceBothPanesShow) {
    EXPECT_TRUE(screen->applyHint(3));
    for (int i = 0; i < 3; ++i) settle();
    EXPECT_TRUE(world->isOpen("main", "steam"));
    EXPECT_EQ(host.switches, std::vector<std::string>{"Reaction"});
    // A hint has no tapped element that could lead the list, so the order is that of the sources.
    JsonDocument document(host.board.popMessage("REACTION_ELEMENTS"));
    // the first source first
    EXPECT_EQ(document.rootNode().find("elements").at(0).find("name").asString(), "fire");
    EXPECT_EQ(document.rootNode().find("elements").at(1).find("name").asString(), "water");
}

TEST_F(GroupsScreenHintsTest, NothingToHintIsRefusedWithABox) {
    // Making steam first uses up the only new result, so the second hint then has nothing to show:
    // it returns false and raises one box.
    screen->applyHint(3);
    for (int i = 0; i < 3; ++i) settle();
    ASSERT_TRUE(world->isOpen("main", "steam"));
    EXPECT_FALSE(screen->applyHint(2));
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].message, "HINT_NO_ELEMENTS_CANT_DO");
    EXPECT_EQ(host.messageBoxes[0].first, "DISMISS");
}

TEST_F(GroupsScreenHintsTest, ChosenHintGoesToTheShopOrIsSpent) {
    // no such good: skipped
    screen->onHintChosen(1);
    EXPECT_TRUE(host.switches.empty());
    // The good now exists but none is held, so the choice leads to the shop and no hint is
    // applied.
    world->goods.goods["hint1"] = flowtest::FakeCommodity(0);
    screen->onHintChosen(1);
    EXPECT_EQ(host.switches, std::vector<std::string>{"Shop"});
    // With two held, the same call applies the hint and uses up exactly one. The list of switches
    // still holds the earlier visit to the shop, hence the look at its last entry.
    world->goods.goods["hint1"].held = 2;
    screen->onHintChosen(1);
    EXPECT_EQ(host.switches.back(), "Hint1");
    EXPECT_EQ(world->goods.goods["hint1"].used, 1u);
}

}  // namespace

namespace {

using namespace groupstest;

class GroupsScreenSelectTest : public GroupsScreenTest {};

TEST_F(GroupsScreenSelectTest, SelectElementMessageOpensItsGroupAndSelectsIt) {
    GameSpec spec;
    spec.groups = {{"g_air", {"air"}}, {"g_fire", {"fire"}}, {"g_water", {"water"}}};
    start(spec);
    host.board.addMessage("SELECT_ELEMENT", "water");
    // The screen is already on show when the message is posted, so it is taken off and refreshed
    // to make it pick the message up.
    screen->unloadResources();
    screen->refresh();
    for (int i = 0; i < 4; ++i) settle();
    EXPECT_EQ(screen->getPaneMode(), LayoutGroups::kLeftPane);
    EXPECT_EQ(screen->getLeftPane().group(), "g_water");
    EXPECT_TRUE(screen->isElementSelected("water"));
    // The pending click has to be cleared once carried out, or it would remain set for a later
    // transition.
    EXPECT_TRUE(screen->pendingClick.empty());
}

}  // namespace
