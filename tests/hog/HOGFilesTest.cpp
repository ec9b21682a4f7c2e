/*
 * Checks how hidden-object games are built from XML descriptions, and how their progress is
 * written to a save and read back. Each game is read from files that the fixture's host holds in
 * memory; layers and objects are then matched by name, and scenarios supply the hunts that the
 * game's task runs. Loading is a separate step after reading: it lays the saved state over a game
 * that already has its description. Much of the file feeds in damaged or incomplete input and
 * checks which values are kept, bounded or dropped. Path resolution is tested on its own, without
 * a game.
 */
#include <tinyxml.h>

#include "HOGFixtures.h"
#include "hog/HOGGameMng.h"
#include "hog/HOGLayer.h"
#include "hog/HOGObject.h"

namespace {

using hogtest::EventLog;
using hogtest::HOGTest;

// A save name given in the description wins. Otherwise it is made from the id, with "hog_" in
// front unless the id already contains it, even in the middle: "park" becomes "hog_park_save.xml"
// but "xhog_y" stays "xhog_y_save.xml".
TEST_F(HOGTest, IdsAndSaveNamesFollowTheDescription) {
    struct Case {
        const char* attributes;
        const char* saveFile;
        const char* id;
        const char* save;
    } cases[] = {
        {"", "", "hog_game_1", "hog_game_1_save.xml"},
        {"id=\"park\"", "", "park", "hog_park_save.xml"},
        {"id=\"xhog_y\"", "", "xhog_y", "xhog_y_save.xml"},
        {"id=\"park\"", "<SaveFile>mine.xml</SaveFile>", "park", "mine.xml"},
    };
    for (const Case& c : cases) {
        // Default ids are numbered by a counter shared between games. Without the reset, the first
        // case would get "hog_game_1" only if no other test had made an unnamed game before it.
        HOGGame::resetDefaultIds();
        auto game = readGame(addGame("g", c.attributes, c.saveFile, "", ""));
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getId(), c.id) << c.attributes;
        EXPECT_EQ(game->getSaveFile(), c.save) << c.attributes;
        EXPECT_EQ(game->getSavePath(), std::string("/user/") + c.save);
    }
}

TEST_F(HOGTest, DescriptionFieldsAreRead) {
    auto game = readGame(addGame("g", "id=\"g\"",
                                 "<Info><Name>N</Name><Desc>D</Desc></Info><Unlocked>0</Unlocked>"
                                 "<UnlockedElements> fire, water;;earth </UnlockedElements>"
                                 "<MBoxNotice><File>box.xml</File><Msg>M</Msg><Reward>0</Reward></MBoxNotice>"
                                 "<Properties><Property key=\"info_bkg\">pic.png</Property></Properties>",
                                 "", ""));
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getName(), "N");
    EXPECT_EQ(game->getDescription(), "D");
    EXPECT_FALSE(game->isUnlocked());
    // Spaces, commas and semicolons all separate names, and the empty pieces between them are
    // dropped, so ";;" adds no nameless element that could never be opened.
    EXPECT_EQ(game->getRequiredElements(), (std::vector<std::string>{"fire", "water", "earth"}));
    EXPECT_EQ(game->getNoticeBox().file, "box.xml");
    EXPECT_EQ(game->getNoticeBox().msg, "M");
    EXPECT_FALSE(game->getNoticeBox().reward);
    // The description has no completion box, so this is the default: a box gives its reward unless
    // told not to, as the notice box is by its 0.
    EXPECT_TRUE(game->getCompletionBox().reward);
    EXPECT_EQ(game->getVisualFile(), "/root/data/resolution/1024x768/hog/g/visual.xml");
    EXPECT_EQ(getString(*game, "info_bkg", ""), "pic.png");
}

// Unclosed XML, an empty file, a file that does not exist and an empty path all end in a null
// game, so callers must test the result before using it.
TEST_F(HOGTest, UnreadableDescriptionsGiveNoGame) {
    host.files["/bad.xml"] = "<Game";
    host.files["/empty.xml"] = "";
    for (const char* path : {"/bad.xml", "/empty.xml", "/missing.xml", ""}) EXPECT_EQ(readGame(path), nullptr) << path;
}

// A relative path starts at the folder of the layer file, ".." climbs one folder, and a leading
// "/" starts at the root. ".png" is added only when the last part has no extension: the dot in
// "dir.v2/pic" belongs to a folder and does not count. A path without a file name, or without a
// base to resolve against, gives an empty result.
TEST(HOGPaths, LayerPathsResolveAgainstTheLayerFile) {
    struct Case {
        const char* base;
        const char* relative;
        const char* path;
    } cases[] = {
        {"/hog/park/visual.xml", "./bench", "hog/park/bench.png"},
        {"/hog/park/visual.xml", "../common/chest", "hog/common/chest.png"},
        {"/hog/park/visual.xml", "/common/chest.jpg", "common/chest.jpg"},
        {"/hog/park/visual.xml", "dir.v2/pic", "hog/park/dir.v2/pic.png"},
        {"/hog/park/visual.xml", "", ""},
        {"", "./bench", ""},
        {"/hog/park/visual.xml", "./", ""},
    };
    for (const Case& c : cases) {
        // The resolved path is taken from the data root: a leading "/" may or may not be kept.
        std::string path = resolveLayerPath(c.base, c.relative);
        if (!path.empty() && path.front() == '/') path.erase(0, 1);
        EXPECT_EQ(path, c.path) << c.base << " + " << c.relative;
    }
}

// The data root is cut off first, then a "resolution" folder together with the image set below it.
// That second cut needs a folder named like a size, such as 683x384, so "resolution/hog" is left
// whole. A path outside the data root only gains a leading "/".
TEST(HOGPaths, BasePathIsBelowTheImageSetOrTheDataRoot) {
    struct Case {
        const char* visual;
        const char* base;
    } cases[] = {
        {"/root/data/resolution/1024x768/hog/park/visual.xml", "/hog/park/visual.xml"},
        {"/root/data/resolution/683x384/hog/g/visual.xml", "/hog/g/visual.xml"},
        {"/root/data/hog/park/visual.xml", "/hog/park/visual.xml"},
        {"/root/data/resolution/hog/visual.xml", "/resolution/hog/visual.xml"},
        {"/root/data/resolution/", "/resolution/"},
        {"hog/visual.xml", "/hog/visual.xml"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HOGGame::layerBasePath(c.visual, "/root/data/"), c.base) << c.visual;
}

// Numbering starts at 100 and goes up by 10 for each layer that is kept. The two rejected layers
// between "a" and "b" use up no number, so "b" gets 110 and not 130.
TEST_F(HOGTest, LayersTakeZOrdersInFileOrderAndOtherClassesAreSkipped) {
    auto game = readGame(addGame("g", "id=\"g\"", "",
                                 "<Layer name=\"a\" path=\"./a\"/><Layer class=\"JImage\" name=\"no\"/>"
                                 "<Layer class=\"no_such_class\" name=\"none\"/>"
                                 "<Layer class=\"hogBaseLayer\" name=\"b\" visible=\"0\"/><Layer name=\"c\"/>",
                                 ""));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getLayers().size(), 3u);
    const char* names[] = {"a", "b", "c"};
    const char* orders[] = {"100", "110", "120"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(game->getLayers()[i]->getName(), names[i]);
        EXPECT_EQ(getString(*game->getLayers()[i], "zOrder", ""), orders[i]);
        EXPECT_FALSE(game->getLayers()[i]->isOwned());
    }
    EXPECT_FALSE(game->getLayers()[1]->isVisible());
    // Hiding a layer also clears the lowest bit of its flags, so the two must agree.
    EXPECT_EQ(game->getLayers()[1]->getFlags() & 1u, 0u);
    // A layer that names no class becomes an image layer, and its mask path is its picture's path
    // resolved against the layer file.
    auto* image = dynamic_cast<HOGImageLayer*>(game->getLayers()[0]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getMaskPath(), "/hog/g/a.png");
}

// An object is tied to the layer of the same name. Names are unique within a map: the second "key"
// is dropped and the first one stays. The object of a foreign class reaches neither map, which
// leaves one entry in each.
TEST_F(HOGTest, ObjectsLinkTheirLayersAndLandInTheirMaps) {
    auto game = readGame(addGame("g", "id=\"g\"", "",
                                 "<Layer name=\"key\" path=\"./key\"/><Layer name=\"tree\" path=\"./tree\"/>",
                                 "<Object class=\"hog_item\" name=\"key\"><Clicker/><Fly file=\"f.png\"/>"
                                 "<World>HOG_KEY</World><Contours file=\"k.png\"/><Reaction>;fire,,water;?</Reaction></Object>"
                                 "<Object class=\"hog_item\" name=\"key\"><Clicker/></Object>"
                                 "<Object name=\"tree\"/><Object class=\"JImage\" name=\"odd\"/>"));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getTappableObjects().size(), 1u);
    ASSERT_EQ(game->getPlainObjects().size(), 1u);
    auto* key = dynamic_cast<HOGItemObject*>(HOGGame::findObject(game->getTappableObjects(), "key"));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getWorldText(), "HOG_KEY");
    EXPECT_EQ(key->getContoursFile(), "k.png");
    EXPECT_EQ(key->getFlyFile(), "f.png");
    // Empty pieces between separators vanish, but "?" is kept as an entry like the others.
    EXPECT_EQ(key->getReaction(), (std::vector<std::string>{"fire", "water", "?"}));
    // The dropped second "key" leaves the layer linked to the first.
    EXPECT_EQ(game->findLayer("key")->getLinkedObject(), key);
    EXPECT_EQ(game->findLayer("tree")->getLinkedObject(), HOGGame::findObject(game->getPlainObjects(), "tree"));
    // An empty name finds nothing rather than some first or nameless object.
    EXPECT_EQ(HOGGame::findObject(game->getTappableObjects(), ""), nullptr);
}

TEST_F(HOGTest, SaveAndLoadRoundTripEveryPart) {
    std::string layers;
    // This call also fills in the layers, so it has to finish before they are handed to addGame
    // below.
    const std::string objects = items(6, 6, 6, &layers) + "<Object name=\"tree\"/>";
    const std::string body =
        "<Scenario id=\"s1\" objects=\"2\" of=\"4\" mode=\"1\"/><Scenario id=\"s2\" objects=\"3\" mode=\"2\"/>";
    const std::string path = addGame("g", "id=\"g\"", body, layers + "<Layer name=\"tree\"/>", objects);
    auto game = readGame(path);
    ASSERT_NE(game, nullptr);
    HOGTask* task = game->getTask();
    // The scenario asks for two objects, so the hunt has targets 0 and 1. One is marked found and
    // the other put on the board, to give the save two different item states to carry.
    task->start();
    ASSERT_TRUE(task->isActive());
    task->markFound(task->getTargets()[0]);
    task->getTargets()[1]->setOnBoard(true);
    game->getScenarios()[1]->setComplete(true);
    HOGGame::findObject(game->getPlainObjects(), "tree")->setState(5);
    game->setVisitedCount(4);
    game->save();
    const std::string first = host.saves.at("/user/hog_g_save.xml");

    // A second game from the same description starts without progress, so whatever matches the
    // first one after the load must have come through the save.
    auto again = readGame(path);
    again->load();
    HOGTask* loaded = again->getTask();
    EXPECT_TRUE(loaded->isActive());
    EXPECT_EQ(loaded->getScenarioId(), "s1");
    EXPECT_EQ(loaded->getMode(), task->getMode());
    ASSERT_EQ(loaded->getTargets().size(), task->getTargets().size());
    for (size_t i = 0; i < task->getTargets().size(); ++i)
        EXPECT_EQ(loaded->getTargets()[i]->getName(), task->getTargets()[i]->getName());
    ASSERT_EQ(loaded->getDecorations().size(), task->getDecorations().size());
    EXPECT_EQ(loaded->getFound(), 1);
    EXPECT_EQ(loaded->getTotal(), 2);
    EXPECT_TRUE(loaded->getTargets()[0]->isFound());
    EXPECT_TRUE(loaded->getTargets()[1]->isOnBoard());
    EXPECT_TRUE(again->getScenarios()[1]->isComplete());
    EXPECT_FALSE(again->getScenarios()[0]->isComplete());
    EXPECT_TRUE(HOGGame::findObject(again->getPlainObjects(), "tree")->isFound());
    EXPECT_EQ(again->getVisitedCount(), 4);
    // Saving the loaded game must give the same text byte for byte. This also catches a part that
    // is written but not read back, even where no line above looks at it.
    EXPECT_EQ(again->saveText(), first);
}

TEST_F(HOGTest, LoadingToleratesMissingAndStrangeParts) {
    std::string layers;
    const std::string path = addGame("g", "id=\"g\"", "<Unlocked>0</Unlocked><Scenario id=\"s1\" objects=\"1\"/>",
                                     layers, items(3, 0, 0, &layers));
    // Items that the game does not know are skipped: the first save lists two, only "item_01"
    // exists, and the total becomes 1. In the second case the hunt is dropped along with its count
    // and items, yet the unknown scenario id is still reported.
    struct Case {
        const char* save;
        bool unlocked;
        bool active;
        int total;
        const char* scenario;
    } cases[] = {
        // Without "second" the total is the number of targets read.
        {"<Game><Unlocked>1</Unlocked><Task active=\"1\" scenario=\"s1\"><Active><Item>item_01</Item>"
         "<Item>nothing</Item></Active></Task></Game>", true, true, 1, "s1"},
        // A running hunt of a scenario the game has not got is dropped.
        {"<Game><Task active=\"1\" scenario=\"gone\" count=\"3\"><Active><Item>item_01</Item></Active></Task></Game>",
         false, false, 0, "gone"},
        // No flag: the description's stays.
        {"<Game><VisitedCount>2</VisitedCount></Game>", false, false, 0, ""},
    };
    for (const Case& c : cases) {
        auto game = readGame(path);
        host.saves["/user/hog_g_save.xml"] = c.save;
        game->load();
        EXPECT_EQ(game->isUnlocked(), c.unlocked) << c.save;
        EXPECT_EQ(game->getTask()->isActive(), c.active) << c.save;
        EXPECT_EQ(game->getTask()->getTotal(), c.total) << c.save;
        EXPECT_EQ(game->getTask()->getScenarioId(), c.scenario) << c.save;
        // The id alone is no proof of a scenario: after the second save it reads "gone" while the
        // pointer is null.
        if (!c.active) EXPECT_EQ(game->getTask()->getScenario(), nullptr);
    }
    // A saved scenario id that names no scenario starts again with the first.
    auto game = readGame(path);
    host.saves["/user/hog_g_save.xml"] = "<Game><Task active=\"0\" scenario=\"gone\" count=\"9\"/></Game>";
    game->load();
    // Starting falls back to "s1", and the saved count of 9 must not carry over, because it
    // belonged to a scenario that is not there.
    game->getTask()->start();
    EXPECT_TRUE(game->getTask()->isActive());
    EXPECT_EQ(game->getTask()->getScenarioId(), "s1");
    EXPECT_EQ(game->getTask()->getHuntsDone(), 0);
    // A text that does not parse changes nothing.
    EXPECT_FALSE(game->loadText("<Game"));
    EXPECT_TRUE(game->getTask()->isActive());
}

// Scenario "a" runs twice, so an idle task may have 0 to 2 hunts done, but a running one only 0 or
// 1, since the hunt in progress is still to be counted. A saved 2147483647 thus becomes 2 when
// idle and 1 when running, and negative counts become 0. Progress is bounded too: with one target
// read, a total of 99 becomes 1, and the number found may not pass the total.
TEST_F(HOGTest, DamagedCountsAreBoundedOnLoadAndTheHuntsGoOn) {
    std::string layers;
    const std::string objects = items(4, 0, 0, &layers);
    const std::string path = addGame("g", "id=\"g\"",
                                     "<Scenario id=\"a\" objects=\"1\" repeat=\"2\" mode=\"1\"/>"
                                     "<Scenario id=\"b\" objects=\"1\" mode=\"1\"/>",
                                     layers, objects);
    const std::string hunt = "<Active><Item>item_01</Item></Active>";
    struct Case {
        const char* label;
        std::string task;
        int32_t huntsDone, found, total;
        // The scenario of the hunt after this one ends.
        const char* next;
    } cases[] = {
        {"running, at the limit", "active=\"1\" scenario=\"a\" count=\"2147483647\">" + hunt, 1, 0, 1, "b"},
        {"running, below zero", "active=\"1\" scenario=\"a\" count=\"-2147483648\">" + hunt, 0, 0, 1, "a"},
        {"running, wild progress",
         "active=\"1\" scenario=\"a\" count=\"1\">" + hunt + "<Progress first=\"2147483647\" second=\"99\"/>", 1, 1, 1,
         "b"},
        {"running, negative progress",
         "active=\"1\" scenario=\"a\" count=\"0\">" + hunt + "<Progress first=\"-3\" second=\"-7\"/>", 0, 0, 0, "a"},
        {"idle, at the limit", "active=\"0\" scenario=\"a\" count=\"2147483647\">", 2, 0, 0, "b"},
        {"idle, below zero", "active=\"0\" scenario=\"a\" count=\"-9\">", 0, 0, 0, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto game = readGame(path);
        host.saves["/user/hog_g_save.xml"] = "<Game><Task " + c.task + "</Task></Game>";
        game->load();
        HOGTask* task = game->getTask();
        EXPECT_EQ(task->getHuntsDone(), c.huntsDone);
        EXPECT_EQ(task->getFound(), c.found);
        EXPECT_EQ(task->getTotal(), c.total);
        if (task->isActive()) {
            // The loop walks a copy of the targets, so a change that marking makes to the task's
            // own list cannot upset the iteration.
            for (HOGItemObject* target : std::vector<HOGItemObject*>(task->getTargets())) task->markFound(target);
            task->complete();
        }
        // Finishing a hunt adds to the count. Had the largest 32-bit value been loaded unbounded,
        // that addition would overflow.
        EXPECT_GE(task->getHuntsDone(), 0);
        task->start();
        ASSERT_TRUE(task->isActive());
        EXPECT_EQ(task->getScenarioId(), c.next);
    }
}

// The "new" mark lives in the settings under the game's id: 0 before the first unlock, 1 while the
// game is new, and 2 once the mark is reset. It never goes back from 2, so locking and unlocking
// again does not present the game as new a second time.
TEST_F(HOGTest, UnlockingNeedsEveryRequiredElementAndMarksNewOnce) {
    EventLog log({"e_hog_game_unlocked", "e_hog_game_locked", "e_hog_reset_flag_new_game"});
    auto game = readGame(addGame("g", "id=\"g\"", "<Unlocked>0</Unlocked><UnlockedElements>fire water</UnlockedElements>",
                                 "", ""));
    host.opened = {"fire"};
    EXPECT_FALSE(game->tryUnlock());
    EXPECT_FALSE(game->isUnlocked());
    EXPECT_EQ(host.settings.getInt("g_new"), 0);
    EXPECT_TRUE(log.seen.empty());
    host.opened.insert("water");
    EXPECT_TRUE(game->tryUnlock());
    // Everything needed is open, but the game is unlocked already, so the call reports no change
    // and sends no second event.
    EXPECT_FALSE(game->tryUnlock());
    EXPECT_EQ(host.settings.getInt("g_new"), 1);
    EXPECT_TRUE(game->isNew());
    game->resetNew();
    EXPECT_EQ(host.settings.getInt("g_new"), 2);
    game->resetNew();
    game->setUnlocked(false);
    game->setUnlocked(true);
    EXPECT_EQ(host.settings.getInt("g_new"), 2);
    EXPECT_FALSE(game->isNew());
    // Four events in order, each with the game as its sender. The second resetNew is absent
    // because the mark was already 2.
    const std::vector<std::pair<std::string, const void*>> expected = {
        {"e_hog_game_unlocked", game.get()}, {"e_hog_reset_flag_new_game", game.get()},
        {"e_hog_game_locked", game.get()}, {"e_hog_game_unlocked", game.get()}};
    EXPECT_EQ(log.seen, expected);
}

// The next scenario after the last one is the last itself, while an unknown or empty id gives
// null, so callers have to handle both. The current scenario is the first that is not complete,
// and once all are complete it stays at the last instead of becoming null.
TEST_F(HOGTest, ScenarioLookupsFollowDescriptionOrder) {
    auto game = readGame(addGame("g", "id=\"g\"", "<Scenario id=\"a\"/><Scenario id=\"b\"/><Scenario id=\"c\"/>", "", ""));
    const auto& s = game->getScenarios();
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(game->getNextScenario("a"), s[1]);
    EXPECT_EQ(game->getNextScenario("c"), s[2]);
    EXPECT_EQ(game->getNextScenario("x"), nullptr);
    EXPECT_EQ(game->getNextScenario(""), nullptr);
    EXPECT_EQ(game->getCurrentScenario(), s[0]);
    s[0]->setComplete(true);
    EXPECT_EQ(game->getCurrentScenario(), s[1]);
    s[1]->setComplete(true);
    s[2]->setComplete(true);
    EXPECT_EQ(game->getCurrentScenario(), s[2]);
}

}  // namespace
