// The conversion at the start of the real program on the bundled data, headless: a fresh profile
// and a profile of the 1.6.x releases.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/BundledDataFixture.h"
#include "app/BundledSetUp.h"
#include "app/LinuxZAApp.h"
#include "app/ProfileStore.h"
#include "foundation/Config.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScreenScaler.h"
#include "platform/FileAccess.h"
#include "platform/linux/LinuxDevice.h"
#include "sound/SoundManager.h"

namespace fs = std::filesystem;

namespace {

class BundledConversionTest : public BundledProgramTest {
  protected:
    BundledConversionTest() : BundledProgramTest("conversion") {}
    void frame() {
        double dt = 16.0;
        app->update(dt);
    }
    GameFlow& flow() { return app->getGameFlowRef(); }
    int saveVersion(Game& game) {
        game.saveVersion = -1;
        return game.getSaveVersion();
    }
    // The episode actions that wait for a screen are taken as the player going on.
    void goOn() {
        double dt = 16.0;
        flow().update(dt);
        for (int guard = 0; guard < 20 && flow().getPendingAction() != nullptr; ++guard) {
            flow().confirmPendingAction();
            flow().update(dt);
        }
    }
    // Reacts pairs of ready elements that open something new until the package is left or done.
    int play(const std::string& package, int limit) {
        int made = 0;
        for (bool progress = true; progress && made < limit && flow().getCurrentName() == package;) {
            progress = false;
            const Game::ReactionSet reactions = flow().currentGame()->getAvailableReactions();
            for (const LogicReactionInfo& reaction : reactions) {
                if (made >= limit || flow().getCurrentName() != package) break;
                Game* game = flow().currentGame();
                bool ready = true;
                for (const std::string& name : reaction.sources.names)
                    ready = ready && game->isElementReady(name);
                bool fresh = false;
                for (const std::string& name : reaction.results.names)
                    fresh |= game->openedMap.count(name) == 0;
                if (!ready || !fresh) continue;
                flow().react(reaction.sources, reaction.results);
                ++made;
                progress = true;
                goOn();
            }
        }
        return made;
    }

};

TEST_F(BundledConversionTest, AFreshProfileReportsProgressAndUnlocksTheNextEpisodeByPlay) {
    startOnBundledData();
    ASSERT_FALSE(flow().getGames().empty());
    for (const auto& [name, game] : flow().getGames()) EXPECT_EQ(saveVersion(*game), 2) << name;

    flow().switchToGame("main_game_1");
    goOn();
    Game* first = flow().getCurrentGame("main_game_1");
    ASSERT_GT(play("main_game_1", 5), 0);
    const std::pair<uint32_t, uint32_t> progress = first->getProgress(false, false);
    EXPECT_GT(progress.first, 0u) << "the played episode reports its progress";
    EXPECT_GT(progress.second, progress.first);

    play("main_game_1", 100000);
    EXPECT_TRUE(first->completed);
    EXPECT_EQ(*first->findProperty("game_status"), "half_way") << "the progress condition was met";
    EXPECT_EQ(flow().getUnlockedGames().count("main_game_2"), 1u);

    // The next start finds the next episode open.
    startOnBundledData();
    EXPECT_EQ(flow().getUnlockedGames().count("main_game_2"), 1u);
    EXPECT_EQ(flow().getProgressGroupName(), "main_game_2");
    EXPECT_TRUE(flow().getCurrentGame("main_game_1")->completed);
}

// A player chosen after the start gets the same conversion as the first one, and the first one's
// progress stays as it was.
TEST_F(BundledConversionTest, AnOldProfileChosenLaterIsTakenOverToo) {
    std::string old;
    ASSERT_TRUE(fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/convert/config_16x.txt", old));
    startOnBundledData();
    ASSERT_FALSE(flow().getCurrentGame("main_game_1")->completed);
    EXPECT_EQ(app->getConfig()->getString("options_sound"), "1");
    fs::create_directories(user / "bob");
    std::ofstream(user / "bob" / "config.txt", std::ios::binary) << old;

    ProfileStore& players = *app->getProfiles();
    players.addUser("bob");
    players.setActive("bob");

    EXPECT_EQ(app->getUserFolder(), (user / "bob").string());
    EXPECT_EQ(app->getConfig()->getString("options_sound"), "0");
    EXPECT_EQ(app->getConfig()->getString("options_pin_code"), "1234");
    EXPECT_FALSE(app->getSoundManager()->soundOn);
    EXPECT_TRUE(flow().getCurrentGame("main_game_1")->completed);

    players.setActive("default");
    EXPECT_EQ(app->getConfig()->getString("options_sound"), "1");
    EXPECT_TRUE(app->getSoundManager()->soundOn);
    EXPECT_FALSE(flow().getCurrentGame("main_game_1")->completed);
}

TEST_F(BundledConversionTest, AnOldProfileIsTakenOverAtTheStart) {
    std::string old;
    ASSERT_TRUE(fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/convert/config_16x.txt", old));
    // The first profile's folder holds the saves.
    fs::create_directories(user / "default");
    std::ofstream(user / "default" / "config.txt", std::ios::binary) << old;
    startOnBundledData();
    Config* config = app->getConfig();
    EXPECT_EQ(config->getString("options_sound"), "0");
    EXPECT_EQ(config->getString("options_pin_code"), "1234");
    ASSERT_NE(app->getSoundManager(), nullptr);
    EXPECT_FALSE(app->getSoundManager()->soundOn);
    EXPECT_TRUE(flow().getCurrentGame("main_game_1")->completed);
    EXPECT_EQ(flow().getUnlockedGames().count("main_game_3"), 1u);
    for (const auto& [name, game] : flow().getGames()) EXPECT_EQ(saveVersion(*game), 2) << name;

    startOnBundledData();
    EXPECT_EQ(app->getConfig()->getPendingOldText(), "");
    EXPECT_FALSE(app->getConfig()->hasKey("max_episode"));
    EXPECT_EQ(app->getConfig()->getString("options_sound"), "0");
}

// A start that ends after set-up but before the conversion (closed behind the splash, or a crash)
// leaves the older release's file as it was, and the next start converts it.
TEST_F(BundledConversionTest, AnOldProfileLeftBeforeItsConversionIsConvertedByTheNextStart) {
    std::string old;
    ASSERT_TRUE(fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/convert/config_16x.txt", old));
    fs::create_directories(user / "default");
    std::ofstream(user / "default" / "config.txt", std::ios::binary) << old;

    setUpOnBundledData(program, app, user.string());
    app->onFocusLost();  // as the window's close
    program.reset();
    std::string kept;
    ASSERT_TRUE(LinuxDevice().loadFile((user / "default" / "config.txt").string(), kept));
    EXPECT_EQ(kept, old);

    startOnBundledData();
    Config* config = app->getConfig();
    EXPECT_EQ(config->getPendingOldText(), "");
    EXPECT_EQ(config->getString("options_sound"), "0");
    EXPECT_EQ(config->getString("options_pin_code"), "1234");
    EXPECT_EQ(config->getString("tap_points"), "7");
    EXPECT_FALSE(app->getSoundManager()->soundOn);
    EXPECT_TRUE(flow().getCurrentGame("main_game_1")->completed);
    EXPECT_EQ(flow().getUnlockedGames().count("main_game_3"), 1u);
    EXPECT_GE(config->getUInt("social_net_session_number"), 1u);

    // The converted settings took the file's place.
    startOnBundledData();
    EXPECT_FALSE(app->getConfig()->hasKey("max_episode"));
    EXPECT_EQ(app->getConfig()->getString("options_pin_code"), "1234");
    EXPECT_TRUE(flow().getCurrentGame("main_game_1")->completed);
}

}  // namespace
