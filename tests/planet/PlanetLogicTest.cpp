/*
 * Checks the planet's model on its own: how it builds elements from the layer description and the
 * games, which of them count as opened or new, how show times are saved and loaded, and how a
 * replay picks elements by angle. A test sets the fake host's files, games, clock or tick, builds
 * a model or calls it, then looks at the elements and at the number of save writes. An opened
 * element with a show time of zero is new; replay mode goes by marks instead.
 */
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "foundation/Random.h"
#include "planet/PlanetControl.h"
#include "planet/PlanetRandom.h"
#include "planet/PlanetWidget.h"
#include "planet/PlanetFixtures.h"

namespace planettest {
namespace {

const std::set<std::string> kKnown{"air", "earth", "fire", "steam", "water", "mud", "lava"};

class PlanetLogicTest : public PlanetTest {
  protected:
    void SetUp() override {
        PlanetTest::SetUp();
        // Fire is spelled with a capital and ghost belongs to no game, which lets the tests see
        // names folded to lower case and unknown layers dropped.
        host.files["/res/planet/planet.xml"] = layersXml({"Fire", "water", "earth", "air", "steam", "mud", "lava", "ghost"});
        host.starts = {"fire", "water", "earth", "air"};
        oneGame(kKnown, {"fire", "water", "earth", "air"});
    }
};

TEST_F(PlanetLogicTest, BuildsOneLowerCaseElementPerKnownLayerAndOpensTheStartElements) {
    host.clock = 4242;
    auto model = makeModel();
    std::vector<std::string> names;
    for (const auto& [name, element] : model->elements()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"air", "earth", "fire", "lava", "mud", "steam", "water"}));
    EXPECT_EQ(model->findElement("Fire"), nullptr);
    EXPECT_EQ(model->findElement("ghost"), nullptr);
    for (const char* start : {"fire", "water", "earth", "air"}) {
        const PlanetElement* element = model->findElement(start);
        ASSERT_NE(element, nullptr) << start;
        EXPECT_TRUE(element->opened && element->startElement) << start;
        EXPECT_EQ(element->showTime, 4242u) << start;
    }
    EXPECT_FALSE(model->findElement("steam")->opened);
    EXPECT_EQ(model->findElement("steam")->showTime, 0u);
    EXPECT_EQ(host.saveWrites, 0);
}

TEST_F(PlanetLogicTest, ReadsEveryTopLevelLayerAndStaysEmptyWithoutADescription) {
    auto model = makeModel();
    EXPECT_NE(model->findElement("lava"), nullptr);  // the seventh of eight top-level elements
    host.files.clear();
    PlanetLogic empty;
    EXPECT_TRUE(empty.elements().empty());
    EXPECT_EQ(empty.nextElementToPresent(), nullptr);
    host.files["/res/planet/planet.xml"] = "<Layer name=\"fire\" <<<";
    PlanetLogic broken;
    EXPECT_TRUE(broken.elements().empty());
}

TEST_F(PlanetLogicTest, SaveAndLoadKeepTheStampsAndIgnoreUnknownOrUpperCaseIds) {
    {
        auto model = makeModel();
        model->findElement("steam")->showTime = 77;
        ASSERT_TRUE(model->save());
    }
    const std::string saved = host.saves.at("/user/planet_save.xml");
    TiXmlDocument document;
    document.Parse(saved.c_str());
    ASSERT_NE(document.RootElement(), nullptr);
    EXPECT_STREQ(document.RootElement()->Value(), "Planet");
    EXPECT_NE(saved.find("<Element id=\"steam\">\n\t\t\t<showed>77</showed>"), std::string::npos) << saved;

    // Of the four entries only steam counts: MUD is not folded to lower case as layer names are, x
    // is no number and leaves lava at 0, and the last id names no element.
    host.saves["/user/planet_save.xml"] =
        "<Planet><Elements><Element id=\"steam\"><showed>99</showed></Element>"
        "<Element id=\"MUD\"><showed>5</showed></Element><Element id=\"lava\"><showed>x</showed></Element>"
        "<Element id=\"nothing\"><showed>3</showed></Element></Elements></Planet>";
    auto model = makeModel();
    EXPECT_EQ(model->findElement("steam")->showTime, 99u);
    EXPECT_EQ(model->findElement("mud")->showTime, 0u);
    EXPECT_EQ(model->findElement("lava")->showTime, 0u);
}

// A save that cannot be read is set aside, never read as empty and saved over.
TEST_F(PlanetLogicTest, ADamagedSaveIsSetAsideAndTheNextSaveLeavesItAlone) {
    const std::string path = "/user/planet_save.xml";
    // The four kinds are a file cut off in mid-element, bytes that are no XML, an empty file, and
    // a Planet root without its Elements part. The last one parses, so the loader has to check the
    // structure too.
    for (const std::string damaged : {std::string("<Planet><Elements><Element id=\"steam\"><showed>9"),
                                      std::string("\x01\xFFnoise<<"), std::string(), std::string("<Planet/>")}) {
        SCOPED_TRACE(damaged);
        host.saves.clear();
        host.saves[path] = damaged;
        auto model = makeModel();
        EXPECT_EQ(host.saves.count(path), 0u);
        ASSERT_EQ(host.saves.count(path + ".damaged"), 1u);
        EXPECT_EQ(host.saves.at(path + ".damaged"), damaged);
        EXPECT_EQ(model->findElement("steam")->showTime, 0u);
        // Saving now writes a new file under the old path. The copy set aside has to stay byte for
        // byte, or the player's data would be gone.
        ASSERT_TRUE(model->save());
        EXPECT_EQ(host.saves.at(path + ".damaged"), damaged);
    }
    // A whole save stays where it is.
    host.saves.clear();
    host.saves[path] = "<Planet><Elements/></Planet>";
    makeModel();
    EXPECT_EQ(host.saves.count(path + ".damaged"), 0u);
}

// Another player or another start builds the elements from that player's games and save: nothing
// of the one before stays.
TEST_F(PlanetLogicTest, AReloadBuildsTheElementsOfTheNextPlayer) {
    auto model = makeModel();
    // None of these three changes is saved, so a value still there after rebuild could only come
    // from the old elements.
    model->findElement("steam")->showTime = 77;
    model->findElement("mud")->opened = true;
    model->replayMode = true;
    host.saves["/user/planet_save.xml"] =
        "<Planet><Elements><Element id=\"lava\"><showed>99</showed></Element></Elements></Planet>";
    oneGame(kKnown, {"fire", "water", "earth", "air", "lava"});
    model->rebuild();
    EXPECT_EQ(model->findElement("steam")->showTime, 0u);
    EXPECT_FALSE(model->findElement("mud")->opened);
    EXPECT_TRUE(model->findElement("lava")->opened);
    EXPECT_EQ(model->findElement("lava")->showTime, 99u);
    EXPECT_FALSE(model->replayMode);
    EXPECT_EQ(model->elements().size(), 7u);
}

TEST_F(PlanetLogicTest, SyncFollowsTheUnlockedGamesUpToTheCurrentOne) {
    struct Case {
        std::string current;
        std::set<std::string> opened;
    } cases[] = {
        {"main_game_1", {"air", "earth", "fire", "water", "steam"}},
        {"main_game_2", {"air", "earth", "fire", "water", "steam", "lava"}},
    };
    for (const Case& c : cases) {
        // The quest game is locked, so mud stays closed in both cases although that game has
        // opened it. lava belongs to the game after main_game_1 and comes in only when main_game_2
        // is the current one.
        PlanetGameInfo main{"main_game_1", true, kKnown, {"fire", "water", "earth", "air", "steam"}};
        PlanetGameInfo quest{"quest_1", false, kKnown, {"mud"}};
        PlanetGameInfo next{"main_game_2", true, kKnown, {"lava"}};
        host.games = {main, quest, next};
        host.current = c.current;
        auto model = makeModel();
        const int before = host.saveWrites;
        model->syncShownElements(true);
        std::set<std::string> opened;
        for (const auto& [name, element] : model->elements())
            if (element->opened) opened.insert(name);
        EXPECT_EQ(opened, c.opened) << c.current;
        // Construction synced already: nothing new, so nothing is written.
        EXPECT_EQ(host.saveWrites, before) << c.current;
    }
}

TEST_F(PlanetLogicTest, SyncSavesOnlyWhenAFlagWasSetAndSavingIsOn) {
    auto model = makeModel();
    // This flag gets set without a write, as saving is off. The second call needs mud as well,
    // because steam is no longer a change by then and would cause no write.
    host.games[0].openedElements.insert("steam");
    model->syncShownElements(false);
    EXPECT_EQ(host.saveWrites, 0);
    host.games[0].openedElements.insert("mud");
    model->syncShownElements(true);
    EXPECT_EQ(host.saveWrites, 1);
    EXPECT_TRUE(model->findElement("mud")->opened);
}

TEST_F(PlanetLogicTest, GameResetTakesElementsBackExceptOnQuestScreens) {
    // Screen and package decide different things. On TreeQuests and QuestsMenu the elements stay;
    // the intro flag and the tutorials' file go only for the main game's package, on either of its
    // two screens.
    struct Case {
        const char* screen;
        const char* package;
        bool steamCleared;
        bool introCleared;
    } cases[] = {
        {"Planet", "main_game_1", true, true},
        {"TreeQuests", "main_game_1", false, true},
        {"QuestsMenu", "quest_1", false, false},
        {"Groups", "quest_1", true, false},
    };
    for (const Case& c : cases) {
        host.games[0].openedElements = {"fire", "water", "earth", "air", "steam"};
        host.settings.setBool("showed_intro", true);
        host.deleted.clear();
        auto model = makeModel();
        model->findElement("steam")->showTime = 50;
        model->findElement("steam")->replayMark = true;
        host.screen = c.screen;
        const int before = host.saveWrites;
        // Steam and Fire match in spite of their capitals, fire is kept as a start element, and
        // the unknown id is passed over.
        model->onGameReset(c.package, {"Steam", "Fire", "nothing"});
        const PlanetElement* steam = model->findElement("steam");
        EXPECT_EQ(!steam->opened && steam->showTime == 0 && !steam->replayMark, c.steamCleared) << c.screen;
        EXPECT_TRUE(model->findElement("fire")->opened) << "start elements stay";
        EXPECT_EQ(host.saveWrites - before, c.steamCleared ? 1 : 0) << c.screen;
        EXPECT_EQ(!host.settings.getBool("showed_intro"), c.introCleared) << c.screen;
        EXPECT_EQ(host.deleted == std::vector<std::string>{"/user/tutorials.xml"}, c.introCleared) << c.screen;
    }
}

TEST_F(PlanetLogicTest, PresentingCountingStampingAndTheCinema) {
    host.games[0].openedElements = {"fire", "water", "earth", "air", "steam", "mud"};
    host.clock = 500;
    auto model = makeModel();
    // New means opened and not yet stamped: steam and mud. The four start elements got their stamp
    // of 500 as the model was built.
    EXPECT_EQ(model->countNewElements(), 2);
    ASSERT_NE(model->nextElementToPresent(), nullptr);
    EXPECT_EQ(model->nextElementToPresent()->name, "mud");  // map order
    model->markAllPresented();
    EXPECT_EQ(model->countNewElements(), 0);
    EXPECT_EQ(model->findElement("steam")->showTime, 500u);
    EXPECT_EQ(model->nextElementToPresent(), nullptr);

    // The element only borrows this image. It lives on the stack and is destroyed before the
    // model, so the pointer is taken out again once the cinema check is over.
    PlanetImage image("steam");
    model->findElement("steam")->image = &image;
    model->restartCinema();
    EXPECT_EQ(model->countNewElements(), 2);
    EXPECT_FALSE(image.isVisible());
    EXPECT_EQ(model->findElement("fire")->showTime, 500u) << "start elements keep their stamp";
    model->findElement("steam")->image = nullptr;

    // Replay mode follows the marks, also of elements that are not opened.
    model->markAllPresented();
    // The opened elements were all stamped just before, so only a replay mark can supply a next
    // one, and lava carries it without being opened.
    model->replayMode = true;
    model->findElement("lava")->replayMark = true;
    ASSERT_NE(model->nextElementToPresent(), nullptr);
    EXPECT_EQ(model->nextElementToPresent()->name, "lava");
    model->findElement("lava")->showTime = 9;
    model->clearReplay();
    EXPECT_FALSE(model->findElement("lava")->replayMark);
    EXPECT_EQ(model->findElement("lava")->showTime, 0u);
    EXPECT_EQ(model->nextElementToPresent(), nullptr);
}

// The first draw after seeding with tick decides the limit: 2 + trunc(2 r), r in [-1, 1).
int limitFor(uint32_t tick) {
    PlanetRandom random;
    random.seed(tick);
    // A draw of 0 gives r = -1 and limit 0, 16384 gives r = 0 and limit 2, and 32767 gives r just
    // under 1 and limit 3. Limit 0 needs exactly the draw 0, since trunc cuts toward zero.
    const double r = static_cast<double>(random.next()) / 32768.0 * 2.0 - 1.0;
    return 2 + static_cast<int>(std::trunc(2.0 * r));
}

TEST_F(PlanetLogicTest, ReplayMarksAtMostTheLimitInsideTheSectorWithoutWrapping) {
    host.files["/res/planet/planet.xml"] = layersXml({"fire", "a1", "a2", "a3", "a4", "a5", "far", "wrap"});
    std::set<std::string> known{"fire", "a1", "a2", "a3", "a4", "a5", "far", "wrap"};
    oneGame(known, {"fire"});
    for (int wanted : {1, 2, 3}) {
        uint32_t tick = 0;
        int most = 0;
        for (int round = 0; round < 50; ++round) {
            // Each round moves on to a later tick whose first draw gives the wanted limit, so the
            // fifty rounds run with fifty different seeds.
            do ++tick; while (limitFor(tick) != wanted);
            auto model = makeModel();
            for (const char* name : {"a1", "a2", "a3", "a4", "a5"}) model->findElement(name)->angle = 8.0f;
            model->findElement("fire")->angle = 5.0f;
            model->findElement("far")->angle = 40.0f;
            // 355 is the same direction as -5, the sector's edge, yet angles are compared as plain
            // numbers and 355 lies above 15. fire sits in the middle of the sector but is a start
            // element.
            model->findElement("wrap")->angle = 355.0f;
            host.tick = tick;
            model->replayAround(365.0f);  // wrapped to 5: the sector is [-5, 15]
            int marked = 0;
            for (const auto& [name, element] : model->elements()) {
                if (!element->replayMark) continue;
                EXPECT_TRUE(name[0] == 'a') << name << " is outside the sector or excluded";
                EXPECT_EQ(element->showTime, 0u);
                ++marked;
            }
            // A single round may mark fewer than the limit, so the upper bound is checked per
            // round and the limit itself only on the best of the fifty.
            EXPECT_LE(marked, wanted);
            most = std::max(most, marked);
        }
        EXPECT_EQ(most, wanted) << "fifty draws of that limit reach it";
    }
}

TEST_F(PlanetLogicTest, ReplayLimitZeroMarksNothingAndOtherDrawsAreUntouched) {
    uint32_t tick = 0;
    while (limitFor(tick) != 0) ++tick;
    auto model = makeModel();
    model->findElement("steam")->angle = 5.0f;
    host.tick = tick;
    // The same seed is set twice: the first draw records what must come, and the second has the
    // replay in between. A replay that used this generator would shift the sequence.
    zentriSeed(5);
    const int expected = zentriRand();
    zentriSeed(5);
    model->replayAround(5.0f);
    EXPECT_FALSE(model->findElement("steam")->replayMark);
    EXPECT_EQ(zentriRand(), expected) << "the replay leaves the shared generator alone";
}

TEST_F(PlanetLogicTest, PolarAnglesRunClockwiseFromTheTop) {
    host.files["/res/planet/planet.xml"] = layersXml({"fire", "water", "earth", "air"});
    auto model = makeModel();
    Widget planet("Planet");
    // The planet's own centre is (100, 100). Each image is 20 by 20, so fire at (90, 0) has its
    // centre at (100, 10), straight above, and water at (180, 90) has it at (190, 100), to the
    // right. The planet's turn of 37 degrees and its scale of 1.5 must not show in the angles.
    planet.setRect({100.0f, 50.0f, 200.0f, 200.0f});
    planet.setRotation(37.0f);
    planet.setScale(1.5f);
    struct Case {
        const char* name;
        float x, y;
        float angle;
    } cases[] = {{"fire", 90, 0, 0.0f}, {"water", 180, 90, 90.0f}, {"earth", 90, 180, 180.0f}, {"air", 0, 90, 270.0f}};
    std::vector<std::unique_ptr<PlanetImage>> images;
    for (const Case& c : cases) {
        images.push_back(std::make_unique<PlanetImage>(c.name));
        images.back()->setRect({c.x, c.y, 20.0f, 20.0f});
        planet.addChild(images.back().get());
        model->findElement(c.name)->image = images.back().get();
    }
    PlanetControl control;
    control.setTarget(&planet);
    model->updateElementPolar(control);
    for (const Case& c : cases) EXPECT_NEAR(model->findElement(c.name)->angle, c.angle, 0.01f) << c.name;
    // The images are declared after the planet and the model and so die first; both let go of
    // their pointers here before that.
    for (auto& image : images) {
        planet.removeChild(image.get());
        model->findElement(image->getName())->image = nullptr;
    }
}

TEST_F(PlanetLogicTest, DestroyingTheModelWritesNothing) {
    {
        auto model = makeModel();
        model->findElement("steam")->showTime = 3;
        setPlanetModel(nullptr);
    }
    EXPECT_EQ(host.saveWrites, 0);
}

}  // namespace
}  // namespace planettest
