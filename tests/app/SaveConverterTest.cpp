// The conversion of older saves over a game flow in memory: golden files of the 1.6.x releases
// (settings, found elements, mini-game states) and game saves of save versions -1, 0 and 1.
#include "app/SaveConverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/SaveConverterZA16xTo2x.h"
#include "foundation/Config.h"
#include "foundation/KeyValueText.h"
#include "game/Conditions.h"
#include "game/FlowFixtures.h"
#include "game/OpenedElementsRecords.h"
#include "platform/FileAccess.h"

using namespace flowtest;

namespace {

// A missing fixture fails the test by name, but the helper still returns, so later checks may fail
// as a consequence.
std::string golden(const std::string& name) {
    std::string text;
    EXPECT_TRUE(fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/convert/" + name, text)) << name;
    return text;
}

// The configuration store's files: the data file is empty, the user file lives in the world's
// save files.
class WorldConfigFiles : public ConfigFiles {
  public:
    // Keeps a reference into a world, so the object has to be replaced together with that world;
    // makeWorld() does so.
    explicit WorldConfigFiles(FakeFiles& files) : files_(files) {}
    // Succeeds with an empty text for any path. The settings therefore come from the registered
    // defaults and the user file alone.
    bool readFile(const std::string&, std::string& text) override {
        text.clear();
        return true;
    }
    bool loadFile(const std::string& path, std::string& text) override { return files_.loadFile(path, text); }
    bool saveFile(const std::string& path, const std::string& text) override {
        return files_.saveFile(path, text);
    }
    bool renameFile(const std::string& from, const std::string& to) override {
        // A missing source fails and changes nothing; an existing target is overwritten.
        auto it = files_.files.find(from);
        if (it == files_.files.end()) return false;
        files_.files[to] = it->second;
        files_.files.erase(from);
        return true;
    }

  private:
    FakeFiles& files_;
};

// attributes go into the package's entry in the list, while actions hold the Condition elements of
// the episode.
PackageSpec package(const std::string& name, const std::string& type, const std::string& attributes,
                    const std::string& actions = "") {
    PackageSpec spec(name, type);
    spec.listAttributes = attributes;
    spec.actions = actions;
    return spec;
}

// Four main episodes in a row, two quests and the two mini-games.
std::vector<PackageSpec> oldPlayerWorld() {
    // Progress is inherited along the row: the fourth episode from the third, the third from the
    // second, the second from the first. The order of the Action elements matters, because the
    // tests address them by index.
    std::vector<PackageSpec> packages;
    packages.push_back(
        package("main_game_1", "main", "next=\"main_game_2\" unlocked=\"1\"",
                "<Condition class=\"all_elements\" id=\"check_finish\">"
                "<Action cmd=\"unlock\" param=\"main_game_2\"/><Action cmd=\"unlock\"/>"
                "<Action cmd=\"next_episode\" param=\"main_game_2\"/></Condition>"
                "<Condition class=\"initial\" id=\"intro\"><Action cmd=\"show_teaser\" param=\"intro\"/>"
                "<Action cmd=\"open_element\" param=\"mud\"/><Action cmd=\"show_layout\" "
                "param=\"Shop\"/></Condition>"));
    packages.push_back(package("main_game_2", "main", "next=\"main_game_3\" inherit_progress=\"main_game_1\"",
                               "<Condition class=\"all_elements\" id=\"check_finish\">"
                               "<Action cmd=\"unlock\" param=\"main_game_3\"/></Condition>"));
    // These eight are more than the start elements, so the tests can tell finds of the player
    // (stone, life) from what the first episode hands over (mud).
    packages.back().elements = {"fire", "water", "earth", "air", "steam", "mud", "stone", "life"};
    packages.push_back(package("main_game_3", "main", "next=\"main_game_4\" inherit_progress=\"main_game_2\"",
                               "<Condition class=\"initial\" id=\"welcome\"><Action cmd=\"show_layout\" "
                               "param=\"Shop\"/><Action cmd=\"open_element\" param=\"steam\"/></Condition>"));
    packages.push_back(package("main_game_4", "main", "inherit_progress=\"main_game_3\""));
    packages.push_back(package("quest_1", "quest", ""));
    // The found elements of this quest are compared with these five; quest_2 has no old file at
    // all and serves as the counterpart.
    packages.back().elements = {"fire", "water", "earth", "air", "lamp"};
    packages.push_back(package("quest_2", "quest", ""));
    packages.push_back(package("bejoined", "bejoined", ""));
    packages.push_back(package("matchtrix", "matchtrix", ""));
    return packages;
}

class SaveConverterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Conditions::registerFactories();
        registerGameClasses();
        makeWorld(oldPlayerWorld());
    }

    void makeWorld(const std::vector<PackageSpec>& packages) {
        // Acts as a restart of the game: the files of the old world are copied before that world
        // is destroyed and are put into the new one. With no world, as after world_.reset(), the
        // new one starts without files.
        previous_ = world_ ? world_->files.files : std::map<std::string, std::string>{};
        world_ = std::make_unique<FlowWorld>(packages);
        world_->files.files = previous_;
        // The stocks start at zero in every new world and are not carried over like the files, so
        // any amount found later was given during that run.
        for (const char* good : {"hint1", "hint2", "mana"})
            world_->goods.goods.emplace(good, FakeCommodity(0));
        // Built anew because it refers to the files of the world that was just replaced.
        configFiles_ = std::make_unique<WorldConfigFiles>(world_->files);
    }

    std::string userPath(const std::string& name) { return world_->shell.userRoot + name; }
    void putUserFile(const std::string& name, const std::string& text) {
        world_->files.files[userPath(name)] = text;
    }
    std::string userFile(const std::string& name) {
        // A missing file and an empty one both give an empty string.
        auto it = world_->files.files.find(userPath(name));
        return it == world_->files.files.end() ? std::string() : it->second;
    }

    // The start of the game: the settings, the game flow, then the conversion.
    void start(const std::string& gameId = "ZentriAlto") {
        // The two halves can also be called alone, for tests that compare the files between
        // loading and converting.
        load();
        convert(gameId);
    }
    void load() {
        Config& config = world_->config;
        // The defaults, the file access, the path and the check are all put in place before
        // config.load(), which works with them. The game flow is loaded last, when the settings
        // are known.
        Config::registerDefaults(config, ConfigDeviceInfo{"2.1.0", "ZentriAlto"});
        config.setFiles(configFiles_.get());
        config.setUserFilePath([this] { return userPath("config.txt"); });
        // Must be set before loading: it decides whether the user file is held back as old text or
        // read into the live settings.
        config.setConversionCheck(saveConversionCheck());
        config.load();
        world_->flow.load();
    }
    void convert(const std::string& gameId = "ZentriAlto") {
        Config& config = world_->config;
        SaveConversionContext context;
        context.config = &config;
        context.flow = &world_->flow;
        context.goods = &world_->goods;
        context.loadUserFile = [this](const std::string& name, std::string& text) {
            // Notes the name before the attempt, so a test can see which old files were asked for,
            // whether they exist or not.
            reads_.push_back(name);
            return world_->files.loadFile(userPath(name), text);
        };
        context.applySound = [this](bool sound, bool voice, bool music) {
            // Collects the switches in call order, so the tests can check the values as well as
            // how often they were applied.
            switches_.push_back({sound, voice, music});
        };
        convertSaves(context, gameId, false);
    }

    int saveVersion(const std::string& package) {
        Game* game = world_->game(package);
        // Overwrites the field first, so a number left in the game object cannot pass for the one
        // that was saved. The game object is changed by asking.
        game->saveVersion = -1;
        return game->getSaveVersion();
    }
    uint32_t free(const std::string& good) { return world_->goods.goods.at(good).free; }
    bool isInitial(const std::string& package, const std::string& element) {
        const Game::ElementInfo* info = world_->game(package)->findElement(element);
        // An element with initial 1 was given to the player, any other was found. The answer is
        // also false for an element the game does not know, so isOpen() is needed to show that an
        // element was found.
        return info != nullptr && info->initial == 1;
    }
    ConditionAction& action(const std::string& package, const std::string& condition, size_t index) {
        // The index follows the order of the Action elements: "check_finish" 2 in main_game_1 is
        // next_episode. An unknown condition or index throws.
        return world_->game(package)->episode->conditions.at(condition)->actions.at(index);
    }
    // The 1.6.x profile with the given settings text and every old file.
    void oldProfile(const std::string& config) {
        // Stores the files under the names the old release used. A test that needs other contents
        // overwrites them afterwards.
        putUserFile("config.txt", config);
        for (const char* name :
             {"found_elements_save.txt", "found_elements_save_q1.txt", "tetrix_save.txt", "match_save.txt"})
            putUserFile(name, golden(name));
    }

    std::unique_ptr<FlowWorld> world_;
    std::unique_ptr<WorldConfigFiles> configFiles_;
    std::map<std::string, std::string> previous_;
    std::vector<std::tuple<bool, bool, bool>> switches_;
    std::vector<std::string> reads_;
};

TEST_F(SaveConverterTest, TheOldSettingsAreHeldBackOnlyWhenTheyAreThoseOfTheOldRelease) {
    // The three episode and princess keys without a version line make up the old settings.
    const std::string old = "max_episode 1\nhas_save_princess 0\npassed_save_princess 0\nsound 0\n";
    struct Case {
        std::string text;
        std::string gameId;
        bool heldBack;
    };
    // Starting from a text that is held back, the other cases change one thing: a version line is
    // added, passed_save_princess is missing, the game is another one, or the text is empty.
    const Case cases[] = {
        {old, "ZentriAlto", true},
        {old + "version 1.6.2\n", "ZentriAlto", false},
        {"max_episode 1\nhas_save_princess 0\nsound 0\n", "ZentriAlto", false},
        {old, "ZentriBrio", false},
        {"", "ZentriAlto", false},
    };
    for (const Case& c : cases) {
        // Filled from the user's text alone, without defaults, so a key is present only if the
        // text itself has it.
        Config userOnly;
        userOnly.readFile(c.text, true);
        EXPECT_EQ(needsSaveConversion(c.gameId, userOnly), c.heldBack) << c.gameId << ": " << c.text;
    }
    EXPECT_FALSE(isZA16xConfig(nullptr));

    putUserFile("config.txt", old);
    Config& config = world_->config;
    config.setFiles(configFiles_.get());
    config.setUserFilePath([this] { return userPath("config.txt"); });
    config.setConversionCheck(saveConversionCheck());
    config.load();
    // The held-back text is the file as it was, byte for byte, ready for the conversion to read
    // later.
    EXPECT_EQ(config.getPendingOldText(), old);
    EXPECT_FALSE(config.hasKey("sound")) << "held-back keys never reach the live settings";
}

TEST_F(SaveConverterTest, AnOldProfileIsTakenOverWhole) {
    oldProfile(golden("config_16x.txt"));
    start();
    Config& config = world_->config;

    // Options under their new names, applied at once.
    const std::pair<const char*, const char*> options[] = {
        {"options_sound", "0"},       {"options_voice", "1"},     {"options_music", "0"},
        {"options_pin_code", "1234"}, {"options_kids_safe", "1"}, {"tap_points", "7"}};
    for (const auto& [key, value] : options) EXPECT_EQ(config.getString(key), value) << key;
    // One entry in the list means the switches were applied once, with the values of the three
    // options above: sound off, voice on, music off.
    EXPECT_EQ(switches_, (std::vector<std::tuple<bool, bool, bool>>{{false, true, false}}));
    // The old text is given up once it is converted; the file on disk then carries the new version
    // and no old keys.
    EXPECT_EQ(config.getPendingOldText(), "");
    const std::string written = userFile("config.txt");
    EXPECT_NE(written.find("version 2.1.0\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("max_episode"), std::string::npos) << written;

    // Extras: five extra hints give two of each, the fan pass 500 mana.
    EXPECT_EQ(free("hint1"), 2u);
    EXPECT_EQ(free("hint2"), 2u);
    EXPECT_EQ(free("mana"), 500u);
    // The extras count as gifts and not as purchases.
    EXPECT_EQ(world_->goods.goods.at("mana").bought, 0u);

    // Episodes: the first completed with every element, the second holds the found elements, the
    // third is open and empty, the fourth (beyond max_episode) locked.
    Game* first = world_->game("main_game_1");
    EXPECT_TRUE(first->completed);
    // Being completed is not enough: the opened elements must cover the whole set, because the
    // second episode inherits from here.
    EXPECT_EQ(first->openedMap.size(), first->allElements.size());
    EXPECT_TRUE(action("main_game_1", "check_finish", 0).completed);
    EXPECT_TRUE(action("main_game_1", "check_finish", 1).completed);
    EXPECT_TRUE(action("main_game_1", "check_finish", 2).completed) << "next_episode is marked done";
    EXPECT_TRUE(action("main_game_1", "intro", 0).completed) << "the teaser";
    EXPECT_TRUE(action("main_game_1", "intro", 1).completed) << "open_element";
    EXPECT_TRUE(action("main_game_1", "intro", 2).completed) << "show_layout";
    Game* second = world_->game("main_game_2");
    EXPECT_FALSE(second->completed);
    EXPECT_TRUE(world_->isOpen("main_game_2", "stone"));
    EXPECT_TRUE(world_->isOpen("main_game_2", "life"));
    // Stone came from the player's own list of finds, so it is open without being marked as given.
    EXPECT_FALSE(isInitial("main_game_2", "stone"));
    EXPECT_TRUE(isInitial("main_game_2", "mud")) << "taken over from the first episode";
    EXPECT_FALSE(world_->game("main_game_3")->completed);
    EXPECT_FALSE(world_->isOpen("main_game_3", "stone"));
    EXPECT_TRUE(world_->isOpen("main_game_3", "steam")) << "its start action";
    EXPECT_TRUE(action("main_game_3", "welcome", 0).completed);
    // main_game_4 is missing because it lies beyond max_episode, and quest_2 because no old file
    // speaks for it.
    EXPECT_EQ(world_->flow.getUnlockedGames(),
              (std::set<std::string>{"main_game_1", "main_game_2", "main_game_3", "quest_1", "bejoined",
                                     "matchtrix"}));

    // The quest whose file lists every element is completed; the quest without a file is not.
    EXPECT_TRUE(world_->game("quest_1")->completed);
    EXPECT_FALSE(world_->game("quest_2")->completed);

    // The mini-games' states, once.
    Game* matchtrix = world_->game("matchtrix");
    EXPECT_EQ(*matchtrix->findProperty("converter"), "1.0");
    // The property holds a key and value text of its own, so it is parsed before the keys are
    // compared. The new key level repeats the old curLevel, 4.
    const KeyValueText state(*matchtrix->findProperty("userData"));
    EXPECT_EQ(state.getString("version", ""), "3");
    EXPECT_EQ(state.getString("level", ""), "4");
    EXPECT_EQ(state.getString("score", ""), "900");
    EXPECT_EQ(state.getString("curLevel", ""), "4") << "the old keys stay";
    EXPECT_EQ(state.getString("field", ""), "0,1,2");
    Game* bejoined = world_->game("bejoined");
    // Taken over as it stands, with its line feed and its carriage return.
    EXPECT_EQ(*bejoined->findProperty("userData"), "grid=1,23\n4\r5");
    EXPECT_EQ(*bejoined->findProperty("converter"), "1.0");

    // Every game save ends at save version 2 and keeps all of it when read again.
    for (const auto& [name, game] : world_->flow.getGames()) EXPECT_EQ(saveVersion(name), 2) << name;
    // Looks into the stored file, since the checks above see just the game object in memory.
    EXPECT_NE(userFile("matchtrix_save.xml").find("<Property key=\"converter\">1.0</Property>"),
              std::string::npos);
}

TEST_F(SaveConverterTest, ASecondStartConvertsNothing) {
    oldProfile(golden("config_16x.txt"));
    start();
    // Taken after the first conversion, for comparison with what the second start finds.
    const std::map<std::string, std::string> afterFirst = world_->files.files;

    makeWorld(oldPlayerWorld());
    // The list belongs to the fixture and survives makeWorld(), so the entry of the first start
    // has to go.
    switches_.clear();
    // Even with the old files still there and the mini-game files changed.
    putUserFile("match_save.txt", "changed");
    load();
    // A second snapshot after loading separates the two steps: whatever differs from it later was
    // done by the conversion.
    const std::map<std::string, std::string> loaded = world_->files.files;
    // The changed match_save.txt replaces a file that already existed, so the number of files
    // stays the same.
    EXPECT_EQ(loaded.size(), afterFirst.size());
    for (const auto& [path, text] : afterFirst) {
        if (path.find("_save.xml") == std::string::npos) continue;
        Game probe;
        // The saves are not compared as a whole here: each must parse, and its version attribute
        // must stand at the same place as after the first start.
        EXPECT_TRUE(probe.load(loaded.at(path))) << path;
        EXPECT_EQ(loaded.at(path).find("save_version=\"2\""), text.find("save_version=\"2\"")) << path;
    }
    convert();
    EXPECT_EQ(world_->files.files, loaded) << "the conversion changed files";
    // The new world began with empty stocks, so a sum of zero shows that the extras were not given
    // again.
    EXPECT_EQ(free("hint1") + free("hint2") + free("mana"), 0u);
    EXPECT_TRUE(switches_.empty());
    EXPECT_EQ(*world_->game("bejoined")->findProperty("userData"), "grid=1,23\n4\r5");
}

TEST_F(SaveConverterTest, GameSavesOfEachVersionEndAtVersionTwo) {
    struct Case {
        const char* fixture;
        const char* package;
        std::set<std::string> opened;
        std::set<std::string> initial;
    };
    // The two sets show what each version keeps. Version 0 has stone as its own find, so it is
    // open but not initial, while mud from the parent is in both sets. Versions 1 and 2 lack mud,
    // because nothing is taken over from the parent any more.
    const Case cases[] = {
        // No progress of this release: the start elements and the parent's elements, given.
        {"save_version_minus1.xml",
         "main_game_2",
         {"fire", "water", "earth", "air", "mud"},
         {"fire", "water", "earth", "air", "mud"}},
        // An older save: its own finds stay found.
        {"save_version_0.xml",
         "main_game_2",
         {"fire", "water", "earth", "air", "mud", "stone"},
         {"fire", "water", "earth", "air", "mud"}},
        // Half converted: read and written again, nothing opened.
        {"save_version_1.xml",
         "main_game_2",
         {"fire", "water", "earth", "air", "steam"},
         {"fire", "water", "earth", "air"}},
        // Current: left alone.
        {"save_version_2.xml",
         "main_game_2",
         {"fire", "water", "earth", "air", "steam"},
         {"fire", "water", "earth", "air"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Dropping the world first keeps the files of the previous case from being carried into
        // this one.
        world_.reset();
        makeWorld(oldPlayerWorld());
        world_->files.files.clear();
        // The parent episode has found "mud".
        putUserFile("main_game_1_save.xml", golden("save_version_2.xml"));
        // Turns the fixture into a parent whose find differs from the steam in the episode's own
        // saves, so the origin of an element can be told. The fixture must contain "steam", as
        // replace() throws when the search finds nothing.
        world_->files.files[userPath("main_game_1_save.xml")].replace(
            world_->files.files[userPath("main_game_1_save.xml")].find("steam"), 5, "mud");
        putUserFile(std::string(c.package) + "_save.xml", golden(c.fixture));
        const std::string before = userFile(std::string(c.package) + "_save.xml");
        start();
        Game* game = world_->game(c.package);
        std::set<std::string> opened;
        std::set<std::string> initial;
        // Every initial element is also counted as opened, so the second set is part of the first.
        for (const auto& [name, element] : game->openedMap) {
            opened.insert(name);
            if (element->initial == 1) initial.insert(name);
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(initial, c.initial);
        EXPECT_EQ(saveVersion(c.package), 2);
        if (std::string(c.fixture) == "save_version_2.xml") {
            EXPECT_EQ(userFile(std::string(c.package) + "_save.xml").find("save_version=\"2\""),
                      before.find("save_version=\"2\""));
        }
        // A new run converts nothing more.
        makeWorld(oldPlayerWorld());
        // Loading and converting are run separately here, so that the comparison covers the
        // conversion alone.
        load();
        const std::string loaded = userFile(std::string(c.package) + "_save.xml");
        convert();
        EXPECT_EQ(userFile(std::string(c.package) + "_save.xml"), loaded);
    }
}

TEST_F(SaveConverterTest, ADamagedOldSaveIsSetAsideAndTheGameStartsClean) {
    const std::string damaged = golden("save_damaged.xml");
    putUserFile("main_game_1_save.xml", damaged);
    start();
    // The unreadable text is moved to a file of its own, unchanged, so a new save does not
    // overwrite what the player had.
    EXPECT_EQ(world_->files.files.at(userPath("main_game_1_save.xml.damaged")), damaged);
    Game* game = world_->game("main_game_1");
    // Four opened elements and no stone show that nothing was picked up from the readable part of
    // the damaged text.
    EXPECT_EQ(game->openedMap.size(), 4u);
    EXPECT_FALSE(world_->isOpen("main_game_1", "stone"));
    EXPECT_EQ(saveVersion("main_game_1"), 2);
    EXPECT_NE(game->getProgress(false, false), std::make_pair(0u, 1u)) << "a converted game reports progress";
}

TEST_F(SaveConverterTest, ExtraHintsGiveHalfOfThemToEachHintAtLeastOne) {
    // Five hints give two to each kind, as the half is rounded down. One hint would give none, so
    // the minimum of one applies, and it applies to -3 as well. Zero, an absent key and a text
    // that is no number give nothing.
    const std::pair<const char*, uint32_t> cases[] = {{"1", 1}, {"5", 2},  {"0", 0},
                                                      {"", 0},  {"-3", 1}, {"x", 0}};
    for (const auto& [hints, each] : cases) {
        world_.reset();
        makeWorld(oldPlayerWorld());
        world_->files.files.clear();
        std::string config = "max_episode 0\nhas_save_princess 0\npassed_save_princess 0\n";
        // The empty case leaves the line out, which stands for a profile that never had the key.
        if (*hints != '\0') config += std::string("extra_hints ") + hints + "\n";
        putUserFile("config.txt", config);
        start();
        EXPECT_EQ(free("hint1"), each) << "extra_hints " << hints;
        EXPECT_EQ(free("hint2"), each) << "extra_hints " << hints;
        EXPECT_EQ(free("mana"), 0u);
    }
}

TEST_F(SaveConverterTest, TheFoundElementsAreReadOnlyForAReachedEpisode) {
    // With max_episode 3, episode 0 lies before the first and 4 beyond the last reached, so the
    // file is not even asked for. Episodes 1 and 3 are within the range.
    const std::pair<const char*, bool> cases[] = {{"0", false}, {"4", false}, {"3", true}, {"1", true}};
    for (const auto& [episode, read] : cases) {
        world_.reset();
        makeWorld(oldPlayerWorld());
        world_->files.files.clear();
        oldProfile(
            std::string("max_episode 3\nhas_save_princess 0\npassed_save_princess 0\nhas_games 0\nepisode ") +
            episode + "\n");
        // The list grows across the cases, so without this the reads of an earlier case would
        // count for this one.
        reads_.clear();
        start();
        const bool wasRead =
            std::find(reads_.begin(), reads_.end(), "found_elements_save.txt") != reads_.end();
        EXPECT_EQ(wasRead, read) << "episode " << episode;
        // Even episode 1, which lies below max_episode, is not completed: for the current episode
        // the list of finds decides.
        if (read) EXPECT_FALSE(world_->game(std::string("main_game_") + episode)->completed) << episode;
        // has_games 0: the mini-game files are ignored.
        EXPECT_EQ(world_->game("matchtrix")->findProperty("userData"), nullptr);
    }
}

TEST_F(SaveConverterTest, AFoundElementsFileWithEveryElementCompletesItsEpisode) {
    putUserFile("config.txt", "max_episode 2\nepisode 2\nhas_save_princess 0\npassed_save_princess 0\n");
    // These are exactly the eight elements of main_game_2 in the package list.
    putUserFile("found_elements_save.txt", "fire\nwater\nearth\nair\nsteam\nmud\nstone\nlife\n");
    start();
    EXPECT_TRUE(world_->game("main_game_2")->completed);
    EXPECT_TRUE(action("main_game_2", "check_finish", 0).completed);
    // The third episode lies beyond max_episode 2, so it is open because the completed second
    // episode unlocks it.
    EXPECT_EQ(world_->flow.getUnlockedGames().count("main_game_3"), 1u);
}

TEST_F(SaveConverterTest, AMiniGameStateIsTakenOverOnce) {
    // This save already carries the converter property, which marks the state as taken over;
    // matchtrix has no save and still needs its conversion.
    putUserFile("bejoined_save.xml",
                "<Save save_version=\"2\"><Properties><Property key=\"converter\">1.0</Property>"
                "<Property key=\"userData\">mine</Property></Properties></Save>");
    oldProfile("max_episode 0\nhas_save_princess 0\npassed_save_princess 0\nhas_games 1\n");
    start();
    // The old mini-game file exists as well, but the player's newer state wins over it.
    EXPECT_EQ(*world_->game("bejoined")->findProperty("userData"), "mine");
    EXPECT_NE(world_->game("matchtrix")->findProperty("userData"), nullptr);
}

TEST_F(SaveConverterTest, AKidsSafeSwitchWithoutPinIsTurnedOff) {
    struct Case {
        const char* config;
        bool kidsSafe;
    };
    // The version line makes these current settings, so nothing is held back and the correction
    // has to work without an old profile. A pin code of -1 counts as no pin.
    const Case cases[] = {{"version 2.1.0\noptions_pin_code -1\noptions_kids_safe 1\n", false},
                          {"version 2.1.0\noptions_pin_code 1234\noptions_kids_safe 1\n", true},
                          {"version 2.1.0\noptions_pin_code -1\noptions_kids_safe 0\n", false}};
    for (const Case& c : cases) {
        world_.reset();
        makeWorld(oldPlayerWorld());
        world_->files.files.clear();
        putUserFile("config.txt", c.config);
        start();
        EXPECT_EQ(world_->config.getBool("options_kids_safe"), c.kidsSafe) << c.config;
        // Checks the stored file besides the live settings: the switch must be off there too, or
        // it would return at the next start.
        EXPECT_EQ(userFile("config.txt").find("options_kids_safe 1") != std::string::npos, c.kidsSafe)
            << c.config;
    }
}

TEST_F(SaveConverterTest, InheritingPackagesInALoopAreConvertedOnce) {
    // Each package names the other as its source of progress. A conversion that followed these
    // links without remembering where it had been would not come to an end.
    makeWorld({package("a", "main", "unlocked=\"1\" inherit_progress=\"b\""),
               package("b", "main", "inherit_progress=\"a\"")});
    start();
    EXPECT_EQ(saveVersion("a"), 2);
    EXPECT_EQ(saveVersion("b"), 2);
}

// The seasonal episodes: handed over once to a player who finished the first main episodes.
class SeasonalConverterTest : public SaveConverterTest {
  protected:
    // Repeats the registrations instead of calling the base version, which would build the world
    // of the old player.
    void SetUp() override {
        Conditions::registerFactories();
        registerGameClasses();
        std::vector<PackageSpec> packages;
        for (const char* name : {"main_game_1", "main_game_2"}) {
            packages.push_back(package(name, "main", ""));
            // Both main episodes know Snow and Ice, the elements that the seasonal step hands
            // over.
            packages.back().elements = {"fire", "water", "earth", "air", "Snow", "Ice"};
        }
        packages.push_back(package("snow", "main", ""));
        packages.push_back(package("xmastree", "main", ""));
        packages.push_back(package("firework", "main", ""));
        makeWorld(packages);
        // The saves are already at version 2, so the changes seen by the tests come from the
        // seasonal step and not from the version conversion. They are stored after makeWorld(),
        // because they belong to the new world's files.
        putUserFile("main_game_1_save.xml", "<Save completed=\"1\" save_version=\"2\"/>");
        putUserFile("main_game_2_save.xml",
                    "<Save completed=\"1\" save_version=\"2\"><ElementList>"
                    "<Element name=\"Snow\" count=\"1\"/></ElementList></Save>");
    }
    // The player's records of opened elements, which learn what the games open.
    void keepRecords() {
        // The records point to the files of the current world, so they must be set up again after
        // makeWorld(). Call this before start(), so that they learn about Snow while the games are
        // loaded.
        ProgressServices progress;
        progress.files = &world_->files;
        progress.userFilePath = [this](const std::string& name) { return userPath(name); };
        world_->flow.setOpenedElements(std::make_unique<OpenedElementsRecords>(progress));
    }
    uint32_t count(const std::string& element) {
        // The element must belong to main_game_2, since the result of the search is used
        // unchecked.
        return world_->game("main_game_2")->findElement(element)->count;
    }
    bool unlocked(const std::string& name) { return world_->flow.getUnlockedGames().count(name) != 0; }
    // Runs the converter directly in the same world, without loading the settings or the games
    // again.
    void runAgain(bool restore) {
        SaveConversionContext context;
        context.config = &world_->config;
        context.flow = &world_->flow;
        // Goes through the object factory by name, so this also fails when the converter class is
        // not registered.
        std::unique_ptr<SaveConverterCommon> converter(
            ObjectFactory::instance()->create<SaveConverterCommon>("ZentriAltoSaveConverter"));
        ASSERT_NE(converter, nullptr);
        converter->setContext(context);
        // Has to come before the conversion: it is what lets the step run although the done flag
        // is already set.
        if (restore) converter->onRestore();
        converter->convertGameSaves();
        converter->finish();
    }
};

TEST_F(SeasonalConverterTest, CompletedMainEpisodesReceiveTheSeasonalContentOnce) {
    keepRecords();
    start();
    EXPECT_TRUE(world_->config.getBool(ZASaveConverter::kDoneFlag));
    for (const char* name : {"snow", "xmastree", "firework"}) EXPECT_TRUE(unlocked(name)) << name;
    EXPECT_TRUE(world_->isOpen("main_game_2", "Ice"));
    EXPECT_EQ(count("Snow"), 1u) << "known to the player: no extra count";
    EXPECT_EQ(count("Ice"), 1u);

    // Once: a game locked again stays locked, until a restore runs the step again.
    Game* snow = world_->game("snow");
    // Locked by hand and saved, to have something that a second run of the step would visibly
    // undo.
    snow->unlocked = false;
    snow->save();
    runAgain(false);
    EXPECT_FALSE(unlocked("snow"));
    runAgain(true);
    EXPECT_TRUE(unlocked("snow"));
    EXPECT_TRUE(world_->config.getBool(ZASaveConverter::kDoneFlag));
    // The step ran again for the restore, yet the count did not grow a second time.
    EXPECT_EQ(count("Snow"), 1u);
}

TEST_F(SeasonalConverterTest, AnElementUnknownToThePlayerCountsOnceMore) {
    start();  // the world's records know nothing
    // The save has a count of 1 for Snow. Without keepRecords() the element looks new to the
    // player, so the step adds one and the count becomes 2.
    EXPECT_EQ(count("Snow"), 2u);
    EXPECT_EQ(count("Ice"), 1u) << "opened for the first time";
}

TEST_F(SeasonalConverterTest, WithoutBothSeasonalGamesTheStepWaits) {
    std::vector<PackageSpec> packages;
    packages.push_back(package("main_game_1", "main", ""));
    packages.push_back(package("snow", "main", ""));
    // The completed save of main_game_1 is carried over from SetUp(), so the missing seasonal
    // packages hold the step back, not a lack of progress.
    makeWorld(packages);
    start();
    // The flag stays unset when nothing was handed over, so the step is not counted as done.
    EXPECT_FALSE(world_->config.getBool(ZASaveConverter::kDoneFlag));
    EXPECT_FALSE(unlocked("snow"));
}

}  // namespace
