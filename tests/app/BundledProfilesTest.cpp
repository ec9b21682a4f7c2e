// The profile boxes of the bundled data, shown by the Application on the bundled data, headless: a
// second player is made by typed input, and the first player's progress stays where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/BundledDataFixture.h"
#include "app/LinuxZAApp.h"
#include "app/ProfileController.h"
#include "app/ProfileStore.h"
#include "app/ProfileTestSupport.h"
#include "app/SavedProgress.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "game/Game.h"
#include "game/GameFlow.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/EditWidget.h"
#include "ui/widgets/JButton.h"
#include "ui/widgets/Label.h"

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

class BundledProfilesTest : public BundledProgramTest {
  protected:
    BundledProfilesTest() : BundledProgramTest("profiles") { firstName.clear(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
        }
    }
    // Frames until the controller's box of that layout is up and shown.
    JMessageBox* waitForBox(ProfileController& controller, const std::string& layout) {
        for (int i = 0; i < 200; ++i) {
            auto* box = dynamic_cast<JMessageBox*>(controller.getBox());
            if (box != nullptr && box->getLayoutFile() == layout && box->isActive()) return box;
            frames(1);
        }
        return nullptr;
    }
    // The profile controller of the screen shown.
    ProfileController* controller() {
        return dynamic_cast<ProfileController*>(app->getCurrentLayout()->findChild("profiles", true));
    }
    // The player board, opened as the options screen's button opens it.
    JMessageBox* openBoard() {
        EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
        ProfileController* profiles = controller();
        return profiles != nullptr ? waitForBox(*profiles, ProfileController::kUserBoardLayout) : nullptr;
    }
    // A click on the box's button of that name; false when it has none.
    bool press(Widget* box, const std::string& name) {
        auto* button = dynamic_cast<JButton*>(box->findChild(name, true));
        if (button == nullptr) return false;
        button->click();
        frames(1);
        return true;
    }
    // The board's slot that shows the name, or null.
    static JButton* slotOf(JMessageBox* board, const std::string& name) {
        for (int i = 0;; ++i) {
            auto* slot = dynamic_cast<JButton*>(board->findChild("slot_" + std::to_string(i), true));
            if (slot == nullptr) return nullptr;
            auto* text = dynamic_cast<Label*>(slot->findChild("text", true));
            if (text != nullptr && text->getText() == name) return slot;
        }
    }
    // Frames until no box is up or leaving any more (a box's answer comes once it has gone).
    void settle() {
        const DialogManager& dialogs = app->getDialogManager();
        for (int i = 0;
             i < 300 && (dialogs.getCurrentDialog() != nullptr || dialogs.getPreviousDialog() != nullptr ||
                         dialogs.getState() != DialogManager::State::Idle);
             ++i)
            frames(1);
        frames(5);
    }
    // The board opened, the player chosen on it and applied; an empty text, or what failed.
    std::string choose(const std::string& name) {
        JMessageBox* board = openBoard();
        if (board == nullptr) return "no board";
        JButton* slot = slotOf(board, name);
        if (slot == nullptr) return "no slot shows " + name;
        slot->click();
        frames(1);
        if (!press(board, "middle")) return "no apply button";
        settle();
        ProfileStore& players = *app->getProfiles();
        if (players.getActive() == nullptr || players.getActive()->getName() != name)
            return name + " is not active";
        return "";
    }
    // One reaction of the current game, made as the groups screen makes it; its results.
    std::vector<std::string> react(const std::string& episode) {
        CommandDispatcher::instance()->send(Command("play_episode", {episode}, ""));
        frames(2);
        GameFlow& flow = app->getGameFlowRef();
        const LogicReactionInfo hint = flow.chooseHint();
        if (hint.sources.names.empty() || hint.results.names.empty()) return {};
        flow.react(hint.sources, hint.results);
        frames(2);
        return {hint.results.names.begin(), hint.results.names.end()};
    }
};

TEST_F(BundledProfilesTest, AfterSwitchingPlayersAndDeletingOneEverySaveGoesToTheActivePlayersFolder) {
    firstName = "Ann";
    startOnBundledData();
    ProfileStore& players = *app->getProfiles();
    ASSERT_EQ(players.getActive()->getName(), "Ann");

    // Bob is made on a free slot of the board.
    JMessageBox* board = openBoard();
    ASSERT_NE(board, nullptr);
    JButton* free = slotOf(board, "---");
    ASSERT_NE(free, nullptr);
    free->click();
    frames(1);
    JMessageBox* enter = waitForBox(*controller(), ProfileController::kEnterNameLayout);
    ASSERT_NE(enter, nullptr);
    auto* field = dynamic_cast<EditWidget*>(enter->findChild("edit", true));
    ASSERT_NE(field, nullptr);
    for (char c : std::string("Bob")) {
        field->keyPressed(c);
        field->keyReleased(c);
    }
    ASSERT_TRUE(press(enter, "middle"));
    ASSERT_NE(waitForBox(*controller(), ProfileController::kUserBoardLayout), nullptr);
    ASSERT_TRUE(press(controller()->getBox(), "middle"));
    settle();
    ASSERT_NE(players.findUser("Bob"), nullptr);

    // To Bob and back, then Bob is deleted from the board.
    ASSERT_EQ(choose("Bob"), "");
    ASSERT_EQ(choose("Ann"), "");
    board = openBoard();
    ASSERT_NE(board, nullptr);
    JButton* bob = slotOf(board, "Bob");
    ASSERT_NE(bob, nullptr);
    bob->click();
    frames(1);
    ASSERT_TRUE(press(bob, "del"));
    auto* confirm = waitForBox(*controller(), "");  // the default box
    ASSERT_NE(confirm, nullptr);
    ASSERT_TRUE(press(confirm, "left"));
    board = waitForBox(*controller(), ProfileController::kUserBoardLayout);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(press(board, "middle"));
    settle();
    ASSERT_EQ(players.findUser("Bob"), nullptr);
    ASSERT_EQ(players.getActive()->getName(), "Ann");
    EXPECT_EQ(app->getUserFolder(), (user / "Ann").string());

    // What Ann does next is saved in her folder: settings, a reaction, and all that a focus loss saves.
    Config& config = *app->getConfig();
    config.setString("options_language", "DE");
    config.setBool("options_sound", false);
    const std::vector<std::string> made = react("main_game_1");
    ASSERT_FALSE(made.empty());
    app->onFocusLost();
    gDevice->finishWrites();
    std::vector<std::string> loose;
    for (const auto& entry : fs::directory_iterator(user))
        if (!entry.is_directory() && entry.path().filename() != ProfileStore::kFileName)
            loose.push_back(entry.path().filename().string());
    EXPECT_EQ(loose, std::vector<std::string>{}) << "saves written beside the players' folders";

    // The next start finds all of it.
    startOnBundledData();
    ASSERT_NE(app->getProfiles()->getActive(), nullptr);
    EXPECT_EQ(app->getProfiles()->getActive()->getName(), "Ann");
    EXPECT_EQ(app->getConfig()->getString("options_language"), "DE");
    EXPECT_FALSE(app->getConfig()->getBool("options_sound"));
    std::set<std::string> opened;
    for (const std::string& e : openedElements(user / "Ann")) opened.insert(lower(e));
    for (const std::string& element : made)
        EXPECT_EQ(opened.count("main_game_1_save.xml: " + lower(element)), 1u) << element;
}

// The main menu greets the active player by name, and the welcome while nobody gave one.
TEST_F(BundledProfilesTest, TheMainMenuGreetsTheActivePlayer) {
    firstName = "Ann";
    startOnBundledData();
    ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
    auto* widget = dynamic_cast<UserName*>(app->getCurrentLayout()->findChild("user_name", true));
    ASSERT_NE(widget, nullptr) << "the main menu has no greeting";
    auto* greeting = dynamic_cast<Label*>(widget->findChild("txt", true));
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->getText(), "Hello, Ann!");
    app->getProfiles()->setActive("default");
    frames(2);
    // The welcome's key, which the label shows in the player's language.
    EXPECT_EQ(greeting->getText(), "USER_DEF_NAME");
}

TEST_F(BundledProfilesTest, ASecondPlayerIsMadeByTypingAndTheFirstKeepsItsProgress) {
    startOnBundledData();
    ProfileStore& players = *app->getProfiles();
    ASSERT_NE(players.getActive(), nullptr);
    ASSERT_EQ(players.getActive()->getName(), "default");
    ASSERT_TRUE(app->saveProgress());
    const fs::path first = user / "default" / "main_game_1_save.xml";
    ASSERT_TRUE(fs::exists(first));
    const auto firstWritten = fs::last_write_time(first);
    const auto firstSize = fs::file_size(first);

    // The main menu asks at the first start.
    auto* controller = dynamic_cast<ProfileController*>(app->getCurrentLayout()->findChild("profiles", true));
    ASSERT_NE(controller, nullptr);
    JMessageBox* enter = waitForBox(*controller, ProfileController::kEnterNameLayout);
    ASSERT_NE(enter, nullptr) << "the first start asks for a name";
    EXPECT_FALSE(enter->getCloseButton() != nullptr && enter->getCloseButton()->isVisible());
    auto* field = dynamic_cast<EditWidget*>(enter->findChild("edit", true));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getText(), "");
    for (char c : std::string("Ann")) {
        field->keyPressed(c);
        field->keyReleased(c);
    }
    field->keyPressed(EditWidget::kKeyReturn);
    field->keyReleased(EditWidget::kKeyReturn);
    for (int i = 0; i < 200 && players.getActive()->getName() != "Ann"; ++i) frames(1);

    ASSERT_EQ(players.getActive()->getName(), "Ann");
    EXPECT_EQ(app->getUserFolder(), (user / "Ann").string());
    EXPECT_TRUE(fs::is_directory(user / "Ann"));
    ASSERT_TRUE(app->saveProgress());
    EXPECT_TRUE(fs::exists(user / "Ann" / "main_game_1_save.xml"));
    EXPECT_EQ(fs::last_write_time(first), firstWritten);
    EXPECT_EQ(fs::file_size(first), firstSize);

    // Back to the first player through the board.
    EventDispatcher::instance()->sendEvent(event_names::kEUsers, nullptr, nullptr);
    JMessageBox* board = waitForBox(*controller, ProfileController::kUserBoardLayout);
    ASSERT_NE(board, nullptr);
    players.setActive("default");
    EXPECT_EQ(app->getUserFolder(), (user / "default").string());
    EXPECT_EQ(fs::file_size(first), firstSize);
}

}  // namespace

namespace {

// A player list damaged on disk (emptied, overwritten with random bytes, cut in half) leaves the
// player with their progress at the next start: the list is made again from the folders.
TEST_F(BundledProfilesTest, ADamagedPlayerListStillStartsWithThePlayersProgress) {
    firstName = "Ann";
    startOnBundledData();
    const std::vector<std::string> made = react("main_game_1");
    ASSERT_FALSE(made.empty());
    app->getConfig()->setString("options_language", "DE");
    app->onFocusLost();
    program.reset();
    app = nullptr;
    const fs::path list = user / ProfileStore::kFileName;
    const std::string whole = readText(list);
    ASSERT_GT(whole.size(), 40u);
    std::mt19937 random(11);
    std::string noise;
    for (int i = 0; i < 64; ++i) noise += static_cast<char>(random() & 0xFF);

    for (const auto& [what, damaged] : std::vector<std::pair<std::string, std::string>>{
             {"empty", ""}, {"random bytes", noise}, {"cut in half", whole.substr(0, whole.size() / 2)}}) {
        SCOPED_TRACE(what);
        for (const auto& entry : fs::directory_iterator(user))
            if (entry.path().extension() == ".damaged") fs::remove(entry.path());
        writeText(list, damaged);

        startOnBundledData();

        ProfileStore& players = *app->getProfiles();
        ASSERT_NE(players.getActive(), nullptr);
        EXPECT_EQ(players.getActive()->getName(), "Ann");
        EXPECT_EQ(app->getConfig()->getString("options_language"), "DE");
        Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
        ASSERT_NE(game, nullptr);
        for (const std::string& element : made) {
            Game::ElementInfo* info = game->findElement(element);
            EXPECT_TRUE(info != nullptr && info->isOpened()) << element;
        }
        frames(60);
        const Dialog* shown = app->getDialogManager().getCurrentDialog();
        EXPECT_FALSE(shown != nullptr && shown->getName() == "EnterName") << "the name is asked again";
        EXPECT_EQ(readText(user / "profile.json.damaged"), damaged);
        app->onFocusLost();
        gDevice->finishWrites();
        EXPECT_EQ(looseSaves(user), "");
        program.reset();
        app = nullptr;
        std::string rebuilt;
        ASSERT_TRUE(LinuxDevice().loadFile(list.string(), rebuilt));
        EXPECT_NE(rebuilt.find("\"active\" : \"Ann\""), std::string::npos) << rebuilt;
    }
}

}  // namespace
