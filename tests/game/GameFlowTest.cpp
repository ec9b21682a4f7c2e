// The game flow over packages held in memory: loading, switching, resets, unlocks, new marks,
// reactions, hints, border marks, ghost elements, progress counts and locations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <atomic>
#include "FlowFixtures.h"
#include "foundation/Localization.h"

using namespace flowtest;

namespace {

// A -> B -> C by "next" (A and B reset "next", B and C inherit), a quest Q and a puzzle P.
std::vector<PackageSpec> chainWorld() {
    // A comes first in the returned list, and tests below rely on that as packages[0] and as the
    // package whose save keeps the remembered episode. It is also the one package marked unlocked,
    // so B, C, Q and P start locked.
    PackageSpec a{"A"};
    a.listAttributes = "next=\"B\" reset=\"next\" unlocked=\"1\"";
    a.properties = "<Property key=\"gameName\">EP_A</Property>";
    PackageSpec b{"B"};
    b.listAttributes = "next=\"C\" reset=\"next\" inherit_progress=\"A\"";
    b.elements = {"fire", "water", "earth", "air", "steam", "life", "stone"};
    b.reactions = {"earth+fire=stone", "water+stone=life"};
    b.properties =
        "<Property key=\"gameName\">EP_B</Property><Property key=\"unlockNotificationMsg\">MSG_B</Property>"
        "<Property key=\"unlockNotificationIcon\">icon_b.png</Property>";
    PackageSpec c{"C"};
    // C has no next and no reset, which ends the chain: next and reset lead forward from A to C,
    // while inherit_progress points back to the episode that hands its progress on.
    c.listAttributes = "inherit_progress=\"B\"";
    c.properties = "<Property key=\"adult\">1</Property>";
    PackageSpec q{"Q", "quest"};
    q.elements = {"fire", "water", "earth", "air", "lamp"};
    q.reactions = {"fire+air=lamp"};
    PackageSpec p{"P", "puzzle"};
    p.elements = {"fire", "water", "earth", "air", "key"};
    p.reactions = {"earth+earth=key"};
    return {a, b, c, q, p};
}

// The world is built for each test but not loaded. Tests call load() themselves, so they can first
// change the data it reads, as the test that erases the package list does.
class GameFlowTest : public ::testing::Test {
  protected:
    void SetUp() override { world_ = std::make_unique<FlowWorld>(chainWorld()); }
    void load() { world_->flow.load(); }
    // Opens an element in a game as though the player had made it, and saves.
    void give(const std::string& package, const std::string& element) {
        Game* game = world_->game(package);
        ASSERT_NE(game, nullptr);
        // The time 0 makes the element ready at once; a time ahead of the clock would make it a
        // ghost. The save matters because a switch to another package or a reload goes back to the
        // save file.
        game->openElement(element, 0, true);
        game->save();
    }

    std::unique_ptr<FlowWorld> world_;
};

// Loading picks no game, so switchToGame() has to follow before anything that needs a current one.
// It does write a save file for the five packages, with start elements such as fire opened.
TEST_F(GameFlowTest, LoadMakesOneGamePerPackageWithItsSaveFileAndNoCurrentGame) {
    load();
    GameFlow& flow = world_->flow;
    ASSERT_EQ(flow.getGames().size(), 5u);
    EXPECT_EQ(flow.getCurrentName(), "");
    EXPECT_EQ(flow.getCurrentGame(""), nullptr);
    EXPECT_EQ(flow.getCurrentGame("nothing"), nullptr);
    for (const char* name : {"A", "B", "C", "Q", "P"}) {
        Game* game = world_->game(name);
        ASSERT_NE(game, nullptr) << name;
        EXPECT_EQ(game->saveFileName, world_->savePath(name));
        EXPECT_EQ(world_->files.files.count(game->saveFileName), 1u) << name << " was not saved";
        EXPECT_EQ(game->openedMap.count("fire"), 1u) << name;
    }
    EXPECT_EQ(world_->game("Q")->getName(), "quest");
    // The records were started and saved once while loading; the unlock object was made once.
    EXPECT_EQ(world_->records.starts, 1);
    EXPECT_GE(world_->records.saves, 1);
    EXPECT_EQ(world_->goods.widgetsMade, 1);
    EXPECT_EQ(flow.getUnlockedGames(), (std::set<std::string>{"A"}));
}

// The counters trace the cycle: the first reload finds no games and starts nothing, load() starts
// the records once, and the second reload stops them and starts them again, which makes two starts
// and one stop. The widget count stays at 1 because the unlock object outlives an unload.
TEST_F(GameFlowTest, ReloadOfTheRegistryUnloadsAndLoadsAgainKeepingTheUnlockObject) {
    GameFlow& flow = world_->flow;
    flow.reload();  // nothing loaded yet: nothing happens
    EXPECT_TRUE(flow.getGames().empty());
    EXPECT_EQ(world_->records.starts, 0);

    load();
    flow.switchToGame("A");
    give("A", "steam");
    flow.reload();
    EXPECT_EQ(flow.getGames().size(), 5u);
    EXPECT_EQ(flow.getCurrentName(), "") << "a reload forgets the current game";
    EXPECT_TRUE(world_->isOpen("A", "steam")) << "the reloaded game reads its save";
    EXPECT_EQ(world_->records.starts, 2);
    EXPECT_EQ(world_->records.stops, 1);
    EXPECT_EQ(world_->shell.layoutUnloads, 1);
    EXPECT_EQ(world_->goods.widgetsMade, 1);

    flow.unload();
    EXPECT_TRUE(flow.getGames().empty());
    EXPECT_TRUE(flow.getPackageList().getPackageNames().empty());
    world_.reset();  // the flow deletes its unlock object
}

TEST_F(GameFlowTest, SwitchingReloadsAnotherPackagesSaveButNotTheCurrentOnes) {
    load();
    GameFlow& flow = world_->flow;
    flow.switchToGame("A");
    Game* a = world_->game("A");
    a->openElement("steam", 0, true);  // not saved: a reload would lose it
    flow.switchToGame("A");
    EXPECT_TRUE(world_->isOpen("A", "steam")) << "switching to the current package reloaded it";

    // The detour through Q is needed because a switch to the name already current leaves the game
    // as it is. Coming back reads A's file, which was written before steam was opened.
    flow.switchToGame("Q");
    flow.switchToGame("A");
    EXPECT_FALSE(world_->isOpen("A", "steam")) << "switching to another package reads its save";
}

// The name is kept as a property of A, not of B itself, and reaches A's save file in the same
// call.
TEST_F(GameFlowTest, SwitchingToAMainEpisodeRemembersItOnTheFirstPackage) {
    load();
    GameFlow& flow = world_->flow;
    flow.switchToGame("B");
    EXPECT_EQ(getString(*world_->game("A"), "initgame_params_episode_name", ""), "B");
    EXPECT_NE(world_->files.files[world_->savePath("A")].find("initgame_params_episode_name"),
              std::string::npos);
    EXPECT_EQ(flow.getProgressGroupName(), "B");
    flow.switchToGame("Q");  // a quest is not remembered
    EXPECT_EQ(flow.getProgressGroupName(), "B");

    // An unknown name is still taken as the current name with no game behind it, so callers have
    // to test currentGame() for null.
    flow.switchToGame("nothing");
    EXPECT_EQ(flow.getCurrentName(), "nothing");
    EXPECT_EQ(flow.currentGame(), nullptr);
}

// No switch happens here, so A carries no remembered name and the later fallbacks show. The first
// episode not completed is chosen: A, then B once A is completed. The setting is asked before the
// chain, so Q wins although it is a quest.
TEST_F(GameFlowTest, ProgressGroupNameFallsBackToTheSettingThenToTheFirstUnfinishedEpisode) {
    load();
    GameFlow& flow = world_->flow;
    EXPECT_EQ(flow.getProgressGroupName(), "A");
    world_->game("A")->completed = true;
    EXPECT_EQ(flow.getProgressGroupName(), "B");
    world_->game("B")->completed = true;
    world_->game("C")->completed = true;
    EXPECT_EQ(flow.getProgressGroupName(), "C") << "all completed: the last of the chain";
    world_->config.setString("initgame_params_episode_name", "Q");
    EXPECT_EQ(flow.getProgressGroupName(), "Q");
}

// Resetting A goes on to B and then to C, because A and B both have reset="next". Starting at B
// leaves A untouched, and an unknown name posts nothing. The senders are compared as a list of
// addresses, so the order of the resets is checked too.
TEST_F(GameFlowTest, ResetFollowsTheChainWhileEpisodesAskForIt) {
    const struct {
        const char* first;
        std::vector<std::string> reset;
    } cases[] = {{"A", {"A", "B", "C"}}, {"B", {"B", "C"}}, {"C", {"C"}}, {"nothing", {}}};
    load();
    for (const auto& c : cases) {
        FlowEvents events({event_names::kEventGameReset});
        world_->flow.resetCurrentGame(c.first);
        std::vector<const void*> expected;
        for (const std::string& name : c.reset) expected.push_back(world_->game(name));
        EXPECT_EQ(events.senders(event_names::kEventGameReset), expected) << c.first;
    }
}

TEST_F(GameFlowTest, ResetOfTheChainHandsOnTheProgressOfTheInheritedEpisode) {
    load();
    world_->flow.sendUnlockNotification("B", true);
    // The two elements answer different questions after the reset: steam can be open in B through
    // A's progress, while stone would stay only if B kept its own.
    give("A", "steam");
    give("B", "stone");
    world_->flow.resetCurrentGame("B");
    EXPECT_TRUE(world_->isOpen("B", "steam")) << "B inherits what A opened";
    EXPECT_FALSE(world_->isOpen("B", "stone")) << "B starts over";
    EXPECT_EQ(world_->game("B")->findElement("steam")->initial, 1u);
    EXPECT_TRUE(world_->isOpen("C", "fire"));
}

TEST_F(GameFlowTest, UnlockingNotifiesOnceAndOnlyWithTheEpisodesTexts) {
    load();
    GameFlow& flow = world_->flow;
    FlowEvents events({event_names::kEGameUnlocked});
    EXPECT_EQ(flow.sendUnlockNotification("nothing", false), nullptr);

    Game* b = flow.sendUnlockNotification("B", false);
    ASSERT_EQ(b, world_->game("B"));
    EXPECT_TRUE(b->unlocked);
    // The two marks have different lives: "new" is cleared later by clearNewFlag(), while
    // "sendUnlockNotification" stays and keeps a later unlock silent.
    EXPECT_EQ(getString(*b, "new", ""), "1");
    EXPECT_EQ(getString(*b, "sendUnlockNotification", ""), "1");
    EXPECT_EQ(world_->shell.notifications, (std::vector<std::string>{"MSG_B|EP_B|icon_b.png"}));
    EXPECT_EQ(events.count(event_names::kEGameUnlocked), 1);
    EXPECT_EQ(flow.getUnlockedGames(), (std::set<std::string>{"A", "B"}));

    // Already unlocked: nothing more; C has no message: unlocked without a notification.
    flow.sendUnlockNotification("B", false);
    flow.sendUnlockNotification("C", false);
    flow.sendUnlockNotification("A", false);
    EXPECT_EQ(world_->shell.notifications.size(), 1u);
    // The 2 events come from B and C; the repeated call for B and the call for A add none. A is in
    // the unlocked set through its list attribute, not through the unlocked member, which stays
    // false.
    EXPECT_EQ(events.count(event_names::kEGameUnlocked), 2);
    EXPECT_TRUE(world_->game("C")->unlocked);
    EXPECT_FALSE(world_->game("A")->unlocked) << "unlocked at start: left as it is";
}

TEST_F(GameFlowTest, SilentUnlockAndAnEarlierNotificationSendNothing) {
    load();
    world_->flow.sendUnlockNotification("B", true);
    EXPECT_TRUE(world_->game("B")->unlocked);
    EXPECT_TRUE(world_->shell.notifications.empty());
    // The mark is kept with the game's save: a later unlock of a reset game stays silent.
    world_->game("B")->unlocked = false;
    // Called with false, so a notification would be allowed; the mark left by the silent unlock
    // above holds it back.
    world_->flow.sendUnlockNotification("B", false);
    EXPECT_TRUE(world_->shell.notifications.empty());
}

TEST_F(GameFlowTest, FinishedGamesUnlockWhatTheirFinishConditionUnlocksWhenLoading) {
    std::vector<PackageSpec> packages = chainWorld();
    // One of the four unlock actions has an effect. The second names no package, "Unlock" with a
    // capital letter is not taken as the command, and the last names a package that does not
    // exist, so B joins the set and C does not.
    packages[0].actions =
        "<Condition class=\"initial\" id=\"check_finish\"><Action cmd=\"finish\"/>"
        "<Action cmd=\"unlock\" param=\"B\"/><Action cmd=\"unlock\"/><Action cmd=\"Unlock\" param=\"C\"/>"
        "<Action cmd=\"unlock\" param=\"nothing\"/></Condition>";
    FlowWorld world(packages);
    world.flow.load();
    EXPECT_EQ(world.flow.getUnlockedGames(), (std::set<std::string>{"A"}));
    // This call writes the completed flag to the save, so it is still there after the unload. The
    // unlock of B happens during the load that follows.
    world.game("A")->setCompleted(true);
    world.flow.unload();
    world.flow.load();
    EXPECT_EQ(world.flow.getUnlockedGames(), (std::set<std::string>{"A", "B"}));
    EXPECT_TRUE(world.shell.notifications.empty());
}

// clearNewFlag() works on one kind of game. No puzzle is marked new, so the first call posts
// nothing; B and C both change under "main", yet that makes one event and not two.
TEST_F(GameFlowTest, ClearingNewMarksSavesTheGamesAndPostsOnlyWhenOneChanged) {
    load();
    GameFlow& flow = world_->flow;
    flow.sendUnlockNotification("B", true);
    flow.sendUnlockNotification("C", true);
    FlowEvents events({event_names::kEChangeFlagNew});
    flow.clearNewFlag("puzzle");
    EXPECT_EQ(events.count(event_names::kEChangeFlagNew), 0);
    flow.clearNewFlag("main");
    EXPECT_EQ(events.count(event_names::kEChangeFlagNew), 1);
    EXPECT_EQ(getString(*world_->game("B"), "new", ""), "0");
    EXPECT_NE(world_->files.files[world_->savePath("C")].find("<Property key=\"new\">0</Property>"),
              std::string::npos);
    flow.clearNewFlag("main");
    EXPECT_EQ(events.count(event_names::kEChangeFlagNew), 1) << "nothing left to clear";
}

// An episode counts as adult when its package has the adult property and the setting is on, so C
// answers false and then true without a reload. Applying the filter also drops the current game,
// and a caller has to switch again before playing on.
TEST_F(GameFlowTest, AdultEpisodesAndTheFilterFollowTheKidsSafeSetting) {
    load();
    GameFlow& flow = world_->flow;
    EXPECT_FALSE(flow.isAdultEpisode("C"));
    world_->config.setBool("options_kids_safe", true);
    EXPECT_TRUE(flow.isAdultEpisode("C"));
    EXPECT_FALSE(flow.isAdultEpisode("A"));
    EXPECT_FALSE(flow.isAdultEpisode("nothing"));

    flow.switchToGame("A");
    flow.applyAdultFilter();
    EXPECT_EQ(flow.getCurrentName(), "");
    EXPECT_TRUE(world_->game("B")->getHideAdult());
    EXPECT_EQ(world_->records.filters, 2);
}

// The result is 0 with and without a current game, so it cannot tell whether a reaction took
// place. The test looks at the opened element and the save text instead.
TEST_F(GameFlowTest, ReactionsGoToTheCurrentGameAndAlwaysCostNothing) {
    load();
    GameFlow& flow = world_->flow;
    const ReactionSource pair = sources("fire+water");
    EXPECT_EQ(flow.react(pair, ReactionResult()), 0);
    EXPECT_FALSE(world_->isOpen("A", "steam"));

    flow.switchToGame("A");
    EXPECT_EQ(flow.react(pair, ReactionResult()), 0);
    EXPECT_TRUE(world_->isOpen("A", "steam"));
    EXPECT_NE(world_->files.files[world_->savePath("A")].find("steam"), std::string::npos);
    EXPECT_FALSE(world_->isOpen("B", "steam"));
}

TEST_F(GameFlowTest, HintsCountAndSpendTheHintPackOfTheirLevel) {
    load();
    GameFlow& flow = world_->flow;
    EXPECT_TRUE(flow.chooseHint().sources.names.empty()) << "no current game";
    world_->goods.goods.emplace("hint2", FakeCommodity(3));
    EXPECT_EQ(flow.getHintCount(2), 3u);
    EXPECT_EQ(flow.getHintCount(1), 0u);

    flow.switchToGame("A");
    EXPECT_FALSE(flow.chooseHint().sources.names.empty());
    FlowEvents events({event_names::kEventHintUse});
    // The pack is found by "hint" plus the level. Two uses at level 2 take hint2 from 3 to 1 and
    // raise HINT_USED to 2, with one event apiece; level 1 finds no pack and changes neither.
    flow.useHint(2);
    flow.useHint(2);
    flow.useHint(1);  // no such pack: only the sound
    EXPECT_EQ(flow.getHintCount(2), 1u);
    EXPECT_EQ(getString(*world_->game("A"), "HINT_USED", ""), "2");
    ASSERT_EQ(events.entries.size(), 2u);
    EXPECT_EQ(events.entries[0].payload, world_->goods.find("hint2"));
    EXPECT_EQ(events.entries[0].sender, &flow);
    EXPECT_EQ(world_->shell.sounds, (std::vector<std::string>{"hint", "hint", "hint"}));

    flow.switchToGame("Q");
    flow.useHint(2);
    EXPECT_FALSE(world_->game("Q")->hasProperty("HINT_USED")) << "only main games count hints";
}

// A mark is on while its time is not earlier than the clock: now still shows it, now - 1 does not.
// Either the plain key or its _buy twin is enough to turn the mark on.
TEST_F(GameFlowTest, BorderMarksShowUntilTheirExpiryTime) {
    load();
    GameFlow& flow = world_->flow;
    const uint32_t now = static_cast<uint32_t>(world_->host.clock);
    const struct {
        const char* key;
        uint32_t value;
        bool final;
        bool nonPaired;
    } cases[] = {
        {"initgame_params_final", now, true, false},
        {"initgame_params_final", now - 1, false, false},
        {"initgame_params_final_buy", now + 5, true, false},
        {"initgame_params_nonpaired", now, false, true},
        {"initgame_params_nonpaired_buy", now, false, true},
        {"initgame_params_nonpaired_buy", now - 1, false, false},
    };
    EXPECT_FALSE(flow.isFinalMarkOn());
    EXPECT_FALSE(flow.isNonPairedMarkOn());
    for (const auto& c : cases) {
        // The rows share one settings store, so the four keys are zeroed first; a time left by an
        // earlier row would keep its mark on.
        for (const char* key : {"initgame_params_final", "initgame_params_final_buy",
                                "initgame_params_nonpaired", "initgame_params_nonpaired_buy"})
            world_->config.setUInt(key, 0);
        world_->config.setUInt(c.key, c.value);
        EXPECT_EQ(flow.isFinalMarkOn(), c.final) << c.key << " " << c.value;
        EXPECT_EQ(flow.isNonPairedMarkOn(), c.nonPaired) << c.key << " " << c.value;
    }
}

TEST_F(GameFlowTest, GhostElementsAreBoughtWithEnoughManaOrUnlimitedMana) {
    load();
    GameFlow& flow = world_->flow;
    flow.switchToGame("A");
    Game* a = world_->game("A");
    a->openElement("steam", world_->host.clock + 3600, true);
    a->openElement("mud", world_->host.clock + 3600, true);
    EXPECT_FALSE(flow.buyGhostElement("steam", 5)) << "no mana commodity";
    // emplace returns an iterator and a flag, and first->second is the commodity inside the store.
    // The reference therefore sees what the flow spends and lets the test refill it.
    FakeCommodity& mana = world_->goods.goods.emplace("mana", FakeCommodity(5)).first->second;

    FlowEvents events({event_names::kEventElementOpened});
    ASSERT_TRUE(flow.buyGhostElement("steam", 5)) << "exactly the price";
    EXPECT_EQ(mana.held, 0u);
    EXPECT_TRUE(a->isElementReady("steam"));
    ASSERT_EQ(events.entries.size(), 1u);
    EXPECT_EQ(events.entries[0].sender, a);
    EXPECT_EQ(events.entries[0].payload, a->findElement("steam"));
    EXPECT_EQ(world_->config.getUInt("ghost_element_unlocks_count"), 1u);
    const std::string& saved = world_->files.files[world_->savePath("A")];
    // The text is cut from the opening of the steam tag up to its name attribute. The check sees
    // just the attributes written before name, so a writer that put ghost_time after it would fail
    // here.
    const size_t steam = saved.find("name=\"steam\"");
    ASSERT_NE(steam, std::string::npos);
    const std::string entry =
        saved.substr(saved.rfind("<Element", steam), steam - saved.rfind("<Element", steam));
    EXPECT_NE(entry.find("ghost_time=\"0\""), std::string::npos) << "the ready element was saved: " << entry;

    // Mana is at 0 now, so mud is bought on the strength of the unlimited setting alone. The
    // purchase still raises the unlock counter.
    world_->config.setBool("mana_unlimited_purchased", true);
    EXPECT_TRUE(flow.buyGhostElement("mud", 5));
    EXPECT_EQ(world_->config.getUInt("ghost_element_unlocks_count"), 2u);
    EXPECT_TRUE(world_->shell.boxes.empty());

    // An element the game does not hold takes no mana.
    mana.held = 9;
    EXPECT_FALSE(flow.buyGhostElement("life", 5));
    EXPECT_FALSE(flow.buyGhostElement("unknown", 5));
    EXPECT_EQ(mana.held, 9u);
}

TEST_F(GameFlowTest, TooLittleManaShowsABoxWhoseFirstButtonLeadsToTheBank) {
    load();
    GameFlow& flow = world_->flow;
    flow.switchToGame("A");
    world_->game("A")->openElement("steam", world_->host.clock + 3600, true);
    FakeCommodity& mana = world_->goods.goods.emplace("mana", FakeCommodity(4)).first->second;

    // With 4 held and a price of 5 both purchases fail and spend nothing. The shell's inApp flag
    // picks the box: a plain notice without it, an offer with a way to the shop with it.
    EXPECT_FALSE(flow.buyGhostElement("steam", 5));
    world_->shell.inApp = true;
    EXPECT_FALSE(flow.buyGhostElement("steam", 5));
    EXPECT_EQ(mana.used, 0u);
    EXPECT_FALSE(world_->game("A")->isElementReady("steam"));
    ASSERT_EQ(world_->shell.boxes.size(), 2u);
    const FakeShell::Box& plain = world_->shell.boxes[0];
    EXPECT_EQ(plain.message + "," + plain.first + "," + plain.second, "SHOP_NO_MANA,MESSAGEBOX_CANCEL,");
    const FakeShell::Box& bank = world_->shell.boxes[1];
    EXPECT_EQ(bank.message + "," + bank.first + "," + bank.second,
              "ENOUGH_MANA,MESSAGEBOX_YES,MESSAGEBOX_CANCEL");
    ASSERT_NE(bank.delegate, nullptr);
    // Results count the buttons from 1, so 2 is cancel and 1 is yes. Cancel goes first, while the
    // layout list is still empty and can show that nothing was opened.
    bank.delegate->onDialogResult(2);
    EXPECT_TRUE(world_->shell.layouts.empty());
    bank.delegate->onDialogResult(1);
    EXPECT_EQ(world_->shell.layouts, (std::vector<std::string>{"ShopMoney"}));
}

TEST_F(GameFlowTest, MainProgressCountsUnlockedEpisodesUpToTheNamedOneButTotalsTheWholeChain) {
    load();
    GameFlow& flow = world_->flow;
    give("A", "steam");
    flow.sendUnlockNotification("B", true);
    give("B", "stone");
    flow.sendUnlockNotification("C", true);
    give("C", "mud");
    // Names over A, B, C: fire water earth air steam mud life stone.
    const struct {
        const char* upTo;
        bool countStart;
        uint32_t opened, total;
    } cases[] = {
        {"", true, 7, 8}, {"B", true, 6, 8}, {"A", true, 5, 8}, {"", false, 3, 4}, {"B", false, 2, 4},
    };
    // Elements are counted by name over the chain, so fire, which the episodes share, counts once.
    // The 4 start elements and steam give 5 up to A, and stone makes 6 up to B. Without the start
    // elements 4 goes off both numbers, so up to B it is 2 of 4.
    for (const auto& c : cases) {
        EXPECT_EQ(flow.countOpenedElements(c.upTo, c.countStart), std::make_pair(c.opened, c.total))
            << "up to '" << c.upTo << "', start " << c.countStart;
    }
}

TEST_F(GameFlowTest, LockedEpisodesAddOnlyToTheTotal) {
    load();
    give("B", "stone");  // B is locked
    // The 4 are A's start elements; stone is opened and saved in B but stays out of the first
    // number.
    EXPECT_EQ(world_->flow.countOpenedElements("", true), std::make_pair(4u, 8u));
}

TEST_F(GameFlowTest, QuestAndPuzzleCountsAndTheSummary) {
    load();
    world_->flow.sendUnlockNotification("Q", true);
    world_->flow.sendUnlockNotification("P", true);
    give("Q", "lamp");
    give("A", "steam");
    // Q has its 4 start elements plus lamp, so 5 of 5; P lacks key, which leaves 4 of 5. The main
    // count of 5 is A's start elements plus steam, since B and C are locked.
    EXPECT_EQ(world_->flow.countQuestElements(), std::make_pair(5u, 5u));
    EXPECT_EQ(world_->flow.countPuzzleElements(), std::make_pair(4u, 5u));
    const GameFlow::ProgressSummary summary = world_->flow.getProgressSummary();
    EXPECT_EQ(summary.mainOpened, 5u);
    EXPECT_EQ(summary.questOpened, 5u);
    EXPECT_EQ(summary.puzzleOpened, 4u);
}

TEST_F(GameFlowTest, LockedQuestsAndPuzzlesAddOnlyToTheirTotals) {
    load();
    give("Q", "lamp");
    give("P", "key");
    struct Case {
        const char* unlocked;  // the package unlocked before counting, or none
        std::pair<uint32_t, uint32_t> quests;
        std::pair<uint32_t, uint32_t> puzzles;
    };
    // The rows build on each other: nothing is reloaded between them, so Q is still unlocked when
    // the row for P is counted. Another order would need other numbers.
    const Case cases[] = {{"", {0, 5}, {0, 5}}, {"Q", {5, 5}, {0, 5}}, {"P", {5, 5}, {5, 5}}};
    for (const Case& c : cases) {
        if (*c.unlocked != '\0') world_->flow.sendUnlockNotification(c.unlocked, true);
        EXPECT_EQ(world_->flow.countQuestElements(), c.quests) << "after unlocking '" << c.unlocked << "'";
        EXPECT_EQ(world_->flow.countPuzzleElements(), c.puzzles) << "after unlocking '" << c.unlocked << "'";
        const GameFlow::ProgressSummary summary = world_->flow.getProgressSummary();
        EXPECT_EQ(summary.questOpened, c.quests.first);
        EXPECT_EQ(summary.puzzleOpened, c.puzzles.first);
    }
}

TEST_F(GameFlowTest, NoPackageListMeansNoGamesAndHarmlessOperations) {
    world_->data.files.erase("data/zentri_alto.xml");
    load();
    GameFlow& flow = world_->flow;
    EXPECT_TRUE(flow.getGames().empty());
    flow.switchToGame("A");
    flow.resetCurrentGame("A");
    frames(flow, 2);
    EXPECT_EQ(flow.sendUnlockNotification("A", false), nullptr);
    EXPECT_EQ(flow.countOpenedElements("", true), std::make_pair(0u, 0u));
    EXPECT_EQ(flow.getProgressGroupName(), "");
    EXPECT_FALSE(flow.buyGhostElement("fire", 0));
}

// Adds a text table in memory to the flow fixture. gLocalization is a global, so it is swapped for
// the test and put back afterwards; otherwise it would go on pointing at a destroyed table.
class LocationsTest : public GameFlowTest {
  protected:
    // "SWITCHED_TO_EPISODE" as a translation gives it; the other texts as keys.
    void useTexts(const std::string& switched) {
        LocalizationHost host;
        const std::string xml = "<Localization><String name=\"SWITCHED_TO_EPISODE\">" + switched +
                                "</String><String name=\"EP_B\">Dreams</String></Localization>";
        // The callback holds its own copy of xml, since the local string ends with useTexts().
        // Returning false reports the other files as not there.
        host.readFile = [xml](const std::string& path, std::string& text) {
            if (path.find("interface.xml") == std::string::npos) return false;
            text = xml;
            return true;
        };
        localization_ = std::make_unique<Localization>(
            std::string(ZENTRI_FIXTURES_DIR) + "/localization/memory", "EN", host);
        CharacterSet glyphs;
        localization_->loadLanguage(glyphs, "EN");
        // Call useTexts() once per test: a second call would save this test's own table as the
        // previous one.
        previous_ = gLocalization;
        gLocalization = localization_.get();
    }
    void TearDown() override {
        // The check keeps a test that did not call useTexts() from overwriting the global with
        // null. TearDown runs before the members are destroyed, so localization_ is still alive at
        // the swap.
        if (localization_) gLocalization = previous_;
    }

    std::unique_ptr<Localization> localization_;
    Localization* previous_ = nullptr;
};

TEST_F(LocationsTest, TheNextLocationIsPostedAndTheSwitchIsToldWithTheTranslatedTemplate) {
    useTexts("Now in %s %n%d %x");
    load();
    GameFlow& flow = world_->flow;
    SimpleMessageQueue& board = world_->shell.board;
    flow.showLocation();
    EXPECT_FALSE(board.hasMessage("showLocation")) << "no current game";

    flow.switchToGame("A");
    // A posts its next episode, B. The shell is told both times, but the board keeps a single
    // message, so repeated requests do not pile up.
    flow.showLocation();
    flow.showLocation();
    EXPECT_EQ(world_->shell.firstShowPlanet, (std::vector<std::string>{"B", "B"}));
    flow.notifyEpisodeSwitched();  // the location B is not the current package: no box
    EXPECT_TRUE(world_->shell.boxes.empty());
    EXPECT_FALSE(board.hasMessage("showLocation")) << "one message only, now taken";

    flow.showLocation();
    flow.switchToGame("B");
    // The posted location and the current package are both B now, so the box is shown, and %s
    // takes the translation of B's gameName, EP_B, which is "Dreams". A plain printf call with
    // that one argument would be undefined, since %n and %d ask for arguments of their own.
    flow.notifyEpisodeSwitched();
    ASSERT_EQ(world_->shell.boxes.size(), 1u);
    // Conversions other than the one text are written as they stand.
    EXPECT_EQ(world_->shell.boxes[0].message, "Now in Dreams %n%d %x");
    EXPECT_EQ(world_->shell.boxes[0].first, "MESSAGEBOX_CONTINUE");
    EXPECT_EQ(world_->shell.boxes[0].second, "");

    flow.switchToGame("C");
    flow.showLocation();
    EXPECT_FALSE(board.hasMessage("showLocation")) << "C is the last of its chain";
}

// The first load runs on the splash's worker thread; the main thread takes over after joining it.
// A reload request of the registry that arrives meanwhile is ignored.
TEST(GameFlowConcurrency, FirstLoadOnAWorkerThenTheMainThreadPlays) {
    FlowWorld world(chainWorld(), false);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        world.flow.load();
        done = true;
    });
    while (!done) world.flow.reload();
    // The join comes before the first ASSERT, because leaving the test with a joinable thread
    // would end the process through std::terminate. After it the main thread sees what the worker
    // wrote.
    worker.join();
    ASSERT_EQ(world.flow.getGames().size(), 5u);
    // A reload may still run between the end of load() and done being set, so the number of starts
    // is not fixed. A complete reload adds one stop and one start, for example 2 starts and 1
    // stop, and keeps the difference at one.
    EXPECT_EQ(world.records.starts, world.records.stops + 1) << "a reload ran during the first load";
    world.flow.switchToGame("A");
    EXPECT_EQ(world.flow.react(sources("fire+water"), ReactionResult()), 0);
    EXPECT_TRUE(world.isOpen("A", "steam"));
}

}  // namespace
