/*
 * Drives the game manager from reading the list through unlocking, announcing and starting games,
 * then checks the level scene and the title controller built on top of it. Game files are placed
 * in the fake host first, because a manager reads them as soon as it is constructed. Opened
 * elements are simulated through the host's set, dialog answers are passed to the manager by hand,
 * and results are read from the boxes, history and screens the host recorded. Saves and settings
 * stay in the host, which lets a second manager stand for a later run.
 */
#include "HOGFixtures.h"
#include "app/HiddenObjectTitleMode.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGLayer.h"
#include "hog/HOGLevel.h"
#include "hog/HOGObject.h"
#include "ui/MemoryUiHost.h"
#include "ui/dialogs/JMessageBox.h"

namespace {

using hogtest::EventLog;
using hogtest::HOGTest;

// The default box with its centred button, answered with that button or closed.
std::unique_ptr<JMessageBox> answered(int result) {
    // This UI host lives only inside the function, so it is plugged in while the box loads its
    // layout and is answered, and the previous one is put back before the box is returned.
    MemoryUiHost ui;
    ui.files[JMessageBox::kDefaultLayout] = R"(<Dialog name="box" width="400" height="300">
  <Button name="middle" x="150" y="220" width="100" height="50"/>
  <Button name="close" x="360" y="0" width="40" height="40"/>
</Dialog>)";
    UiHost* previous = setUiHost(&ui);
    auto box = std::make_unique<JMessageBox>("");
    box->setButtonsMode(JMessageBox::kButtonsMiddle);
    box->refresh();
    if (result == JMessageBox::kMiddle)
        box->buttonClicked(box->getMiddleButton());
    else
        box->onCancel();
    setUiHost(previous);
    // Confirms that the simulated click or cancel really left the wanted result, since the manager
    // tests depend on it.
    EXPECT_EQ(box->getResult(), result);
    return box;
}

class HOGManagerTest : public HOGTest {
  protected:
    void SetUp() override {
        // The base set-up comes first so that the factory names and the global host are ready
        // before any manager is built.
        HOGTest::SetUp();
        // Two locked games; "b" without an id (read second: hog_game_2), one open game.
        addGame("a", "id=\"hog_game_1\"",
                "<Unlocked>0</Unlocked><UnlockedElements>fire</UnlockedElements>"
                "<MBoxNotice><Msg>PLAY_A</Msg></MBoxNotice>",
                "", "");
        addGame("b", "", "<Unlocked>0</Unlocked><UnlockedElements>fire</UnlockedElements>"
                "<MBoxNotice><File>box_b.xml</File><Msg>PLAY_B</Msg></MBoxNotice>", "", "");
        addGame("c", "id=\"open\"", "", "", "");
        // Repeats the id of "a" but without the locked flag, so a test can tell which of the two
        // descriptions was kept.
        addGame("d", "id=\"hog_game_1\"", "", "", "");
        // "missing" has no description file; the list must survive such an entry.
        setList({"a", "b", "c", "d", "missing"});
    }
};

TEST_F(HOGManagerTest, TheListIsReadOnceByIdAndTheSmallestIsCurrent) {
    HOGGameMng manager;
    // Five entries give three games: "d" repeats an id and "missing" cannot be read, which leaves
    // hog_game_1, hog_game_2 and open.
    EXPECT_EQ(manager.getGames().size(), 3u);
    ASSERT_NE(manager.getGame("hog_game_2"), nullptr);
    // The first description of a repeated id stays.
    EXPECT_FALSE(manager.getGame("hog_game_1")->isUnlocked());
    // Ids compare as text, so "hog_game_1" comes before "hog_game_2" and "open".
    EXPECT_EQ(manager.getCurrentGameId(), "hog_game_1");
    EXPECT_EQ(manager.getGame(""), nullptr);
    EXPECT_EQ(manager.getGame("nothing"), nullptr);
}

TEST_F(HOGManagerTest, AMissingOrBrokenListLeavesNoGames) {
    // Three ways to have no list: an empty file, XML cut off in its first tag, and no file at all,
    // for which the null entry stands.
    for (const char* list : std::initializer_list<const char*>{"", "<Games", nullptr}) {
        if (list == nullptr)
            host.files.erase("/root/data/hog/hog.xml");
        else
            host.files["/root/data/hog/hog.xml"] = list;
        HOGGameMng manager;
        EXPECT_TRUE(manager.getGames().empty());
        EXPECT_EQ(manager.getCurrentGameId(), "");
        // Starting an unknown id must do nothing, even with no games loaded.
        manager.startGame("hog_game_1");
        EXPECT_TRUE(host.screens.empty());
    }
}

TEST_F(HOGManagerTest, ReadyGamesUnlockInIdOrderAndAreAnnouncedOneAfterAnother) {
    HOGGameMng manager;
    manager.init();
    // Nothing is opened yet, so init must neither unlock a game nor write a save.
    EXPECT_EQ(host.saveWrites, 0);
    EXPECT_TRUE(manager.getPendingList().empty());
    host.opened = {"fire"};
    // After init the manager listens for this event; it now finds "fire" opened, unlocks both
    // locked games and shows the first box.
    EventDispatcher::instance()->sendEvent("e_layout_groups_will_appear", nullptr, nullptr);
    EXPECT_EQ(host.saveWrites, 3);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], "|PLAY_A|MESSAGEBOX_PLAY");
    // The game whose box is up has left the pending list, while the second one still waits there.
    EXPECT_EQ(manager.getPlayBoxGameId(), "hog_game_1");
    EXPECT_TRUE(manager.isPlayPending("hog_game_2"));
    EXPECT_EQ(host.settings.getInt("hog_game_1_new"), 1);
    // Closed without the button: the next game's box.
    manager.onDialogResult(answered(JMessageBox::kClose).get(), 0);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1], "box_b.xml|PLAY_B|MESSAGEBOX_PLAY");
    EXPECT_TRUE(manager.getPendingList().empty());
    EXPECT_TRUE(host.screens.empty());
    // The play button starts the game behind a new history.
    manager.onDialogResult(answered(JMessageBox::kMiddle).get(), 0);
    // The history is replaced along with the screen change, so the menus behind the game are the
    // same wherever the box appeared.
    EXPECT_EQ(host.history, (std::vector<std::string>{"MainMenu", "PlayMenu", "HOGMenu"}));
    EXPECT_EQ(host.screens, (std::vector<std::string>{"HOG|crossfade"}));
    EXPECT_EQ(manager.getCurrentGameId(), "hog_game_2");
    EXPECT_EQ(manager.getPlayBoxGameId(), "");
    manager.stopListening();
}

TEST_F(HOGManagerTest, PlayingTheFirstBoxDropsTheOtherAnnouncements) {
    HOGGameMng manager;
    host.opened = {"fire"};
    // Called directly, this unlocks and queues the games but shows no box; that takes playPending
    // or showNextPlayBox.
    manager.unlockReadyGames();
    EXPECT_EQ(manager.getPendingList(), (std::vector<std::string>{"hog_game_1", "hog_game_2"}));
    manager.playPending("nothing");
    EXPECT_TRUE(host.boxes.empty());
    // A pending game can be announced out of turn, and it leaves the queue as its box is shown.
    manager.playPending("hog_game_2");
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_FALSE(manager.isPlayPending("hog_game_2"));
    manager.onDialogResult(answered(JMessageBox::kMiddle).get(), 0);
    // hog_game_1 was still waiting, but pressing play empties the queue, so showNextPlayBox below
    // finds nothing and the box count stays at one.
    EXPECT_TRUE(manager.getPendingList().empty());
    EXPECT_EQ(manager.getCurrentGameId(), "hog_game_2");
    manager.showNextPlayBox();
    EXPECT_EQ(host.boxes.size(), 1u);
}

TEST_F(HOGManagerTest, ALockedGameIsOfferedForSaleAndNeverStarted) {
    HOGGameMng manager;
    struct Listener : EventListener {
        bool onEvent(Event* event) override {
            // The id of the game on offer travels in the event's JSON document under "game"; the
            // cast skips events of other types.
            if (auto* json = dynamic_cast<JEvent*>(event)) game = json->document()->find("game").asString();
            return false;
        }
        std::string game;
    } listener;
    EventDispatcher::instance()->addListener("e_buy_hog_game", &listener);
    manager.startGame("hog_game_1");
    EXPECT_EQ(listener.game, "hog_game_1");
    EXPECT_TRUE(host.screens.empty());
    // "open" has no Unlocked element in its description and counts as unlocked, so it goes
    // straight to the game screen without an offer.
    manager.startGame("open");
    EXPECT_EQ(host.screens, (std::vector<std::string>{"HOG|crossfade"}));
    EXPECT_EQ(manager.getCurrentGameId(), "open");
    // The listener lives on this test's stack while the dispatcher is shared, so it must be
    // removed before the test returns.
    EventDispatcher::instance()->removeListenerFromAll(&listener);
}

TEST_F(HOGManagerTest, AReloadKeepsIdsSavesAndTheUnlockedState) {
    HOGGameMng manager;
    host.opened = {"fire"};
    manager.unlockReadyGames();
    manager.startGame("open");
    // A reload drops the pending list and puts the current game back to the smallest id, although
    // "open" was started just before; ids and the unlocked state, in contrast, survive.
    manager.reload();
    // Renumbering would have made the description without an id "hog_game_3".
    EXPECT_NE(manager.getGame("hog_game_2"), nullptr);
    EXPECT_EQ(manager.getGame("hog_game_2")->getSaveFile(), "hog_game_2_save.xml");
    EXPECT_TRUE(manager.getGame("hog_game_2")->isUnlocked());
    EXPECT_EQ(manager.getCurrentGameId(), "hog_game_1");
    EXPECT_TRUE(manager.getPendingList().empty());
    // A second manager (the next run) reads the same games back.
    HOGGameMng next;
    // "fire" is still opened, yet games that are already unlocked according to their saves are not
    // queued for a second announcement.
    next.init();
    EXPECT_TRUE(next.getGame("hog_game_1")->isUnlocked());
    EXPECT_TRUE(next.getPendingList().empty());
    EXPECT_EQ(host.settings.getInt("hog_game_1_new"), 1);
}

// The program's manager outlives a run; each run's start reads the games as that run's files have
// them, the scene's objects too.
TEST_F(HOGManagerTest, AStartReadsTheGamesAsTheFilesNowHaveThem) {
    HOGGameMng manager;
    ASSERT_NE(manager.getGame("open"), nullptr);
    EXPECT_TRUE(manager.getGame("open")->getTappableObjects().empty());
    // Overwrites the files under a live manager: "c" gains three items and the list shrinks to
    // that one game. Until init runs, the manager still holds what it read at construction.
    addGame("c", "id=\"open\"", "", "", items(3, 0, 0, nullptr));
    setList({"c"});
    manager.init();
    EXPECT_EQ(manager.getGames().size(), 1u);
    ASSERT_NE(manager.getGame("open"), nullptr);
    EXPECT_EQ(manager.getGame("open")->getTappableObjects().size(), 3u);
    EXPECT_EQ(manager.getGame("hog_game_1"), nullptr);
    manager.stopListening();
}

TEST_F(HOGTest, TheLevelShowsTheHuntsLayersAndTheScenery) {
    std::string layers = "<Layer name=\"sky\"/>";
    // "tree" has no class and "front" is an item without a Clicker; both are expected as scenery,
    // outside the hunt's choice among the six clickable items.
    std::string objects = items(6, 0, 0, &layers) + "<Object name=\"tree\"/>";
    layers += "<Layer name=\"tree\"/><Layer name=\"front\"/>";
    objects += "<Object class=\"hog_item\" name=\"front\"/>";
    auto game = readGame(addGame("g", "id=\"g\"", "<Scenario id=\"s\" objects=\"2\" of=\"3\" mode=\"1\"/>", layers,
                                 objects));
    ASSERT_NE(game, nullptr);
    auto level = std::make_unique<HOGLevel>();
    level->setup(game.get());
    EXPECT_EQ(game->getVisitedCount(), 1);
    EXPECT_EQ(host.saveWrites, 1);
    HOGTask* task = game->getTask();
    ASSERT_TRUE(task->isActive());
    std::set<std::string> shown;
    // Starting from 0 and comparing strictly requires z orders of at least 1 that rise from child
    // to child, so no two layers share a depth.
    int previous = 0;
    for (Widget* child : level->getChildren()) {
        shown.insert(child->getName());
        const int z = std::stoi(getString(*child, "zOrder", "0"));
        EXPECT_LT(previous, z);
        previous = z;
    }
    std::set<std::string> expected = {"sky", "tree", "front"};
    // Which items are picked is random, so the expected names come from the task itself. Three
    // scenery layers plus three of the six items, hunted or decorating, make the six shown.
    for (const HOGItemObject* item : task->getTargets()) expected.insert(item->getName());
    for (const HOGItemObject* item : task->getDecorations()) expected.insert(item->getName());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(shown.size(), 6u);
    // A found target without a fly picture stays out of the next level; the layers come back free.
    HOGItemObject* found = task->getTargets()[0];
    task->markFound(found);
    level->deactivate();
    // Setup wrote the save once, and deactivating the level writes it again with the found target.
    EXPECT_EQ(host.saveWrites, 2);
    level.reset();
    for (HOGLayer* layer : game->getLayers()) EXPECT_EQ(layer->getParent(), nullptr);
    auto second = std::make_unique<HOGLevel>();
    second->setup(game.get());
    // One fewer than before: the same selection is shown again without the target marked found.
    EXPECT_EQ(second->getChildren().size(), 5u);
    EXPECT_EQ(second->findChild(found->getName(), false), nullptr);
    second.reset();
}

}  // namespace

namespace {

TEST_F(HOGManagerTest, TheTitleControllerAndThePromotionGateReachTheManager) {
    HOGGameMng manager;
    HiddenObjectTitleMode mode(&manager);
    mode.start();
    EXPECT_EQ(mode.requiredElements("hog_game_1"), (std::vector<std::string>{"fire"}));
    EXPECT_FALSE(mode.requiredElements("nothing").has_value());
    // Both outputs start with values the game does not have, so the checks after the successful
    // read prove that they were filled in.
    bool unlocked = true;
    int32_t visited = -1;
    EXPECT_FALSE(mode.readGame("nothing", unlocked, visited));
    ASSERT_TRUE(mode.readGame("hog_game_1", unlocked, visited));
    EXPECT_FALSE(unlocked);
    EXPECT_EQ(visited, 0);
    host.opened = {"fire"};
    mode.unlockReadyGames();
    EXPECT_TRUE(mode.isNewlyUnlocked("hog_game_1"));
    // Taking the mark clears it, so a game is reported as newly unlocked once.
    mode.takeNewlyUnlocked("hog_game_1");
    EXPECT_FALSE(mode.isNewlyUnlocked("hog_game_1"));
    EXPECT_EQ(host.boxes, (std::vector<std::string>{"|PLAY_A|MESSAGEBOX_PLAY"}));
    // The gate reads the save again: what was written is what it sees.
    host.saves["/user/hog_game_1_save.xml"] = "<Game><Unlocked>1</Unlocked><VisitedCount>3</VisitedCount></Game>";
    ASSERT_TRUE(mode.readGame("hog_game_1", unlocked, visited));
    EXPECT_TRUE(unlocked);
    EXPECT_EQ(visited, 3);
    mode.stopListening();
    // The PLAY_A entry is cleared first, so any box found below could only come from the event,
    // which must no longer reach the manager.
    host.boxes.clear();
    EventDispatcher::instance()->sendEvent("e_layout_groups_will_appear", nullptr, nullptr);
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
