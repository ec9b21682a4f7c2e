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
#include "platform/Device.h"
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
        // The episode whose progress it held, when it is one's save.
        const char* episode;
    };
    for (const Case& c : {Case{"profile.json", app_texts::kDamagedPlayers, ""},
                          Case{"Ann/config.txt", app_texts::kDamagedSettings, ""},
                          Case{"Ann/main_game_1_save.xml", app_texts::kDamagedEpisode, "main_game_1"},
                          Case{"Ann/quest_1_save.xml", app_texts::kDamagedEpisode, "quest_1"},
                          Case{"Ann/achievements_save.xml", app_texts::kDamagedAchievements, ""},
                          Case{"Ann/artifacts_save.txt", app_texts::kDamagedArtifacts, ""},
                          Case{"Ann/tutorials_save.xml", app_texts::kDamagedTutorials, ""},
                          Case{"Ann/opened_elements_save.xml", app_texts::kDamagedFound, ""}}) {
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
        if (*c.episode != '\0') {
            const std::string title = app->getLocalization()->getText(episodeTitleKey(c.episode));
            EXPECT_NE(told.find(title), std::string::npos) << told;
        }
        app->onFocusLost();
        gDevice->finishWrites();
        program.reset();
        app = nullptr;
    }
}

}  // namespace
