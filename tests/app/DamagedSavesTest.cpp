// Each kind of save damaged on disk, read by the Application on the bundled data: the file is moved
// aside, and a box at the start tells the player which progress starts afresh and where the
// damaged copy lies.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/AppNames.h"
#include "app/BundledDataFixture.h"
#include "app/ProfileTestSupport.h"
#include "app/SetAsideNotice.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Localization.h"
#include "game/GameFlow.h"
#include "foundation/Config.h"
#include "platform/Device.h"
#include "platform/linux/LinuxDevice.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/widgets/Label.h"

namespace fs = std::filesystem;

namespace {

class DamagedSavesTest : public BundledProgramTest {
  protected:
    DamagedSavesTest() : BundledProgramTest("damaged") { firstName = "Ann"; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
    }
    // The messages of the boxes the start shows, in order; each is answered once it is up.
    std::vector<std::string> boxesShown() {
        std::vector<std::string> messages;
        DialogManager& dialogs = app->getDialogManager();
        for (int i = 0; i < 900; ++i) {
            frames(1);
            auto* box = dynamic_cast<JMessageBox*>(dialogs.getCurrentDialog());
            if (box == nullptr || dialogs.getState() != DialogManager::State::Idle) {
                if (box == nullptr && dialogs.getWaitingCount() == 0 && i > 120) break;
                continue;
            }
            messages.push_back(box->getMessage() != nullptr ? box->getMessage()->getText() : "");
            dialogs.advance();
        }
        return messages;
    }
    // The text of a key in the language shown, up to its first place for a value.
    std::string leadOf(const char* key) const {
        const std::string text = app->getLocalization()->getText(key);
        return text.substr(0, text.find('%'));
    }
};

TEST_F(DamagedSavesTest, EachSaveSetAsideIsNamedInABoxAtTheStart) {
    startOnBundledData();
    CommandDispatcher::instance()->send(Command("play_episode", {"main_game_1"}, ""));
    frames(2);
    GameFlow& flow = app->getGameFlowRef();
    const LogicReactionInfo hint = flow.chooseHint();
    ASSERT_FALSE(hint.results.names.empty());
    flow.react(hint.sources, hint.results);
    frames(2);
    app->onFocusLost();
    program.reset();
    app = nullptr;

    std::mt19937 random(3);
    std::string noise;
    for (int i = 0; i < 200; ++i) noise += static_cast<char>(random() & 0xFF);
    struct Case {
        const char* file;
        const char* told;
        // The text key of the episode or scene whose progress it held, when it is one's save.
        std::string title;
    };
    for (const Case& c : {Case{"profile.json", app_texts::kDamagedPlayers, ""},
                          Case{"Ann/config.txt", app_texts::kDamagedSettings, ""},
                          Case{"Ann/main_game_1_save.xml", app_texts::kDamagedEpisode, episodeTitleKey("main_game_1")},
                          Case{"Ann/quest_1_save.xml", app_texts::kDamagedEpisode, episodeTitleKey("quest_1")},
                          Case{"Ann/achievements_save.xml", app_texts::kDamagedAchievements, ""},
                          Case{"Ann/artifacts_save.txt", app_texts::kDamagedArtifacts, ""},
                          Case{"Ann/tutorials_save.xml", app_texts::kDamagedTutorials, ""},
                          Case{"Ann/opened_elements_save.xml", app_texts::kDamagedFound, ""},
                          Case{"Ann/hog_game_1_save.xml", app_texts::kDamagedHiddenObject, "HOG_GAME_1_NAME"},
                          Case{"Ann/hog_game_2_save.xml", app_texts::kDamagedHiddenObject, "HOG_GAME_2_NAME"},
                          Case{"Ann/notifications_save.xml", app_texts::kDamagedNotifications, ""},
                          Case{"Ann/purchases.xml", app_texts::kDamagedPurchases, ""},
                          Case{"Ann/auto_offers.xml", app_texts::kDamagedOffers, ""},
                          Case{"Ann/feature.xml", app_texts::kDamagedFeatured, ""}}) {
        SCOPED_TRACE(c.file);
        for (const auto& entry : fs::recursive_directory_iterator(user))
            if (entry.path().string().find(".damaged") != std::string::npos) fs::remove(entry.path());
        const fs::path file = user / c.file;
        writeText(file, noise);

        startOnBundledData();
        const std::vector<std::string> messages = boxesShown();
        const fs::path aside = file.string() + ".damaged";
        EXPECT_EQ(readText(aside), noise) << "the damaged copy is kept as it was";
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
        const std::string& told = messages.front();
        EXPECT_EQ(told.rfind(leadOf(c.told), 0), 0u) << told;
        EXPECT_NE(told.find(leadOf(app_texts::kDamagedKept) + aside.string()), std::string::npos) << told;
        if (!c.title.empty()) {
            const std::string title = app->getLocalization()->getText(c.title);
            EXPECT_NE(title, c.title);
            EXPECT_NE(told.find(title), std::string::npos) << told;
        }
        app->onFocusLost();
        gDevice->finishWrites();
        program.reset();
        app = nullptr;
    }
}

// The settings' box names what really went back: for a file that could not be read at all, the
// mana, the bought mana, the hints and the other goods by name, the tutorials seen and the options.
TEST_F(DamagedSavesTest, TheSettingsBoxNamesTheGoodsAndFlagsThatWentBack) {
    startOnBundledData();
    app->onFocusLost();
    gDevice->finishWrites();
    program.reset();
    app = nullptr;
    writeText(user / "Ann" / "config.txt", std::string(300, '\x07'));
    startOnBundledData();
    const std::vector<std::string> messages = boxesShown();
    ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
    const std::string& told = messages.front();
    Localization& texts = *app->getLocalization();
    EXPECT_EQ(told.rfind(leadOf(app_texts::kDamagedSettings), 0), 0u) << told;
    for (const char* key : {app_texts::kLostMana, app_texts::kLostBoughtMana, app_texts::kLostTutorials,
                            app_texts::kLostOptions, "COMMODITY_HINT1", "COMMODITY_HINT3", "COMMODITY_UNDO",
                            "COMMODITY_HOG_HINT"}) {
        const std::string text = texts.getText(key);
        const std::string named = text.substr(0, text.find('%'));
        EXPECT_NE(named, key);
        EXPECT_NE(told.find(named), std::string::npos) << key << ": " << told;
    }
    EXPECT_EQ(told.find('%'), std::string::npos) << told;
    EXPECT_EQ(told.find(texts.getText("COMMODITY_MANA") + ","), std::string::npos) << "mana is named once: " << told;
}

// A settings file cut short (its last line without its line end, or lines the game always writes
// missing) is set aside and told; what it still held is kept, and the box names what went back.
TEST_F(DamagedSavesTest, ASettingsFileCutShortKeepsWhatItHeldAndIsToldAsCut) {
    startOnBundledData();
    Config* config = app->getConfig();
    config->setUInt("initgame_params_mana", 4321);
    config->setUInt("initgame_params_mana_buy", 17);
    config->setString("options_language", "DE");
    app->onFocusLost();
    gDevice->finishWrites();
    program.reset();
    app = nullptr;
    const fs::path file = user / "Ann" / "config.txt";
    std::string whole;
    ASSERT_TRUE(LinuxDevice().loadFile(file.string(), whole));
    const size_t afterMana = whole.find('\n', whole.find("\ninitgame_params_mana_buy ") + 1) + 1;
    const size_t firstRun = whole.find("\nnotify_first_run_time ") + 1;
    ASSERT_GT(afterMana, 0u);
    ASSERT_GE(firstRun, afterMana);
    struct Case {
        const char* what;
        std::string text;
        bool optionsLost;  // the language was after the cut
    };
    for (const Case& c : {Case{"the last line cut", whole.substr(0, afterMana + 7), true},
                          Case{"cut at a line end", whole.substr(0, firstRun), true},
                          Case{"a line the game writes missing",
                               whole.substr(0, firstRun) + whole.substr(whole.find('\n', firstRun) + 1), false}}) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : fs::recursive_directory_iterator(user))
            if (entry.path().string().find(".damaged") != std::string::npos) fs::remove(entry.path());
        ASSERT_TRUE(LinuxDevice().saveFile(file.string(), c.text));
        startOnBundledData();
        const std::vector<std::string> messages = boxesShown();
        std::string aside;
        ASSERT_TRUE(LinuxDevice().loadFile(file.string() + ".damaged", aside));
        EXPECT_EQ(aside, c.text) << "the cut file is kept as it was";
        // What came before the cut is kept.
        EXPECT_EQ(app->getConfig()->getUInt("initgame_params_mana"), 4321u);
        EXPECT_EQ(app->getConfig()->getUInt("initgame_params_mana_buy"), 17u);
        EXPECT_EQ(app->getConfig()->getString("options_language") == "DE", !c.optionsLost);
        ASSERT_EQ(messages.size(), 1u) << ::testing::PrintToString(messages);
        const std::string& told = messages.front();
        EXPECT_EQ(told.rfind(leadOf(app_texts::kDamagedSettingsCut), 0), 0u) << told;
        EXPECT_EQ(told.find(app->getLocalization()->getText(app_texts::kLostMana)), std::string::npos) << told;
        EXPECT_EQ(told.find(app->getLocalization()->getText(app_texts::kLostOptions)) != std::string::npos, c.optionsLost)
            << told;
        app->onFocusLost();
        gDevice->finishWrites();
        program.reset();
        app = nullptr;
    }
}

}  // namespace
