// The profile boxes of the bundled data, shown by the Application on the bundled data, headless: a
// second player is made by typed input, and the first player's progress stays where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <ostream>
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
#include "hog/HOGGame.h"
#include "hog/HOGGameMng.h"
#include "planet/PlanetLogic.h"
#include "shop/InAppManager.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"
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
    // The board opened and the slot showing the name clicked; null when either is missing.
    JButton* pick(const std::string& name, JMessageBox*& board) {
        board = openBoard();
        JButton* slot = board != nullptr ? slotOf(board, name) : nullptr;
        if (slot == nullptr) return nullptr;
        slot->click();
        frames(1);
        return slot;
    }
    // The board opened, the player chosen on it and applied; an empty text, or what failed.
    std::string choose(const std::string& name) {
        JMessageBox* board = nullptr;
        if (pick(name, board) == nullptr) return "no board slot shows " + name;
        if (!press(board, "middle")) return "no apply button";
        settle();
        ProfileStore& players = *app->getProfiles();
        if (players.getActive() == nullptr || players.getActive()->getName() != name)
            return name + " is not active";
        return "";
    }
    // A player made on a free slot of the board, the board then applied; an empty text, or what failed.
    std::string addPlayer(const std::string& name) {
        JMessageBox* board = openBoard();
        if (board == nullptr) return "no board";
        JButton* free = slotOf(board, "---");
        if (free == nullptr) return "no free slot";
        free->click();
        frames(1);
        JMessageBox* enter = waitForBox(*controller(), ProfileController::kEnterNameLayout);
        auto* field = enter != nullptr ? dynamic_cast<EditWidget*>(enter->findChild("edit", true)) : nullptr;
        if (field == nullptr) return "no name field";
        for (char c : name) {
            field->keyPressed(c);
            field->keyReleased(c);
        }
        if (!press(enter, "middle")) return "no apply button on the name box";
        if (waitForBox(*controller(), ProfileController::kUserBoardLayout) == nullptr) return "no board after the name";
        if (!press(controller()->getBox(), "middle")) return "no apply button on the board";
        settle();
        return app->getProfiles()->findUser(name) != nullptr ? "" : name + " was not made";
    }
    // The player chosen on the board, deleted and the deletion confirmed, until the board is back;
    // an empty text, or what failed.
    std::string confirmDeletion(const std::string& name) {
        JMessageBox* board = nullptr;
        JButton* slot = pick(name, board);
        if (slot == nullptr) return "no board slot shows " + name;
        if (!press(slot, "del")) return "no delete button";
        auto* confirm = waitForBox(*controller(), "");  // the default box
        if (confirm == nullptr || !press(confirm, "left")) return "no confirmation";
        if (waitForBox(*controller(), ProfileController::kUserBoardLayout) == nullptr) return "no board after the deletion";
        return "";
    }
    // The active player deleted on the board and the board applied; an empty text, or what failed.
    std::string deleteActivePlayer() {
        const std::string deleted = confirmDeletion(app->getProfiles()->getActive()->getName());
        if (!deleted.empty()) return deleted;
        if (!press(controller()->getBox(), "middle")) return "no apply button after the deletion";
        settle();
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
    const auto namedAt = fs::file_time_type::clock::now();

    // Bob is made on a free slot of the board.
    ASSERT_EQ(addPlayer("Bob"), "");
    ASSERT_NE(players.findUser("Bob"), nullptr);

    // To Bob and back, then Bob is deleted from the board.
    ASSERT_EQ(choose("Bob"), "");
    ASSERT_EQ(choose("Ann"), "");
    ASSERT_EQ(confirmDeletion("Bob"), "");
    JMessageBox* board = dynamic_cast<JMessageBox*>(controller()->getBox());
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

    // A purchase while Ann plays is filed in her folder, like every save of the shop, purchases,
    // offers, actions, notifications, statistics, banners, planet, missions and hidden-object games
    // (the mini-games keep their states in the games' saves): no path is fixed before the player
    // is known.
    InAppManager* inApp = currentInAppManager();
    ASSERT_NE(inApp, nullptr);
    inApp->onStorePurchaseResult("mana200", "receipt-of-ann", true, "");
    frames(3);
    app->onFocusLost();
    gDevice->finishWrites();
    EXPECT_TRUE(fs::exists(user / "Ann" / "purchases.xml"));
    const auto playerSave = [](const std::string& name) {
        static const std::set<std::string> kNames = {
            "purchases.xml", "xsollo.xml",        "auto_offers.xml", "auto_action.xml",  "notifications_save.xml",
            "statistics.xml", "feature.xml",      "planet_save.xml", "mission_save.xml", "config.txt"};
        const bool hiddenObject = name.rfind("hog_", 0) == 0 && name.size() > 9 &&
                                  name.compare(name.size() - 9, 9, "_save.xml") == 0;
        return kNames.count(name) != 0 || hiddenObject;
    };
    std::vector<std::string> elsewhere;
    for (const auto& entry : fs::recursive_directory_iterator(user)) {
        if (!entry.is_regular_file() || !playerSave(entry.path().filename().string())) continue;
        if (entry.path().parent_path() == user / "Ann") continue;
        // The first folder holds what was written before the name was given, never after.
        if (entry.path().parent_path() == user / "default" &&
            fs::last_write_time(entry.path()) < namedAt)
            continue;
        elsewhere.push_back(fs::relative(entry.path(), user).string());
    }
    EXPECT_EQ(elsewhere, std::vector<std::string>{}) << "saves of the player outside the player's folder";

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

// The planet is the active player's: what Ann made is not on Bob's planet, and it is on hers again
// when she comes back.
TEST_F(BundledProfilesTest, ThePlanetShowsTheActivePlayersElements) {
    firstName = "Ann";
    startOnBundledData();
    std::vector<std::string> onThePlanet;
    for (const std::string& element : react("main_game_1"))
        if (planetModel().findElement(lower(element)) != nullptr) onThePlanet.push_back(lower(element));
    ASSERT_FALSE(onThePlanet.empty()) << "the reaction made nothing the planet shows";
    const auto opened = [&] {
        std::vector<bool> flags;
        for (const std::string& element : onThePlanet) flags.push_back(planetModel().findElement(element)->opened);
        return flags;
    };
    // Whether the planet presents one of them next.
    const auto presentsOne = [&] {
        const PlanetElement* next = planetModel().nextElementToPresent();
        return next != nullptr && std::find(onThePlanet.begin(), onThePlanet.end(), next->name) != onThePlanet.end();
    };
    EXPECT_EQ(opened(), std::vector<bool>(onThePlanet.size(), true));
    EXPECT_TRUE(presentsOne());

    // Players are changed on the main menu.
    app->gotoLayout("MainMenu", "");
    for (int i = 0; i < 600 && (app->getNavigation().currentName() != "MainMenu" || app->getNavigation().isBusy()); ++i)
        frames(1);
    settle();
    ASSERT_EQ(addPlayer("Bob"), "");
    ASSERT_EQ(choose("Bob"), "");
    EXPECT_EQ(opened(), std::vector<bool>(onThePlanet.size(), false));
    EXPECT_FALSE(presentsOne());

    ASSERT_EQ(choose("Ann"), "");
    EXPECT_EQ(opened(), std::vector<bool>(onThePlanet.size(), true));
    for (const std::string& element : onThePlanet)
        EXPECT_EQ(planetModel().findElement(element)->showTime, 0u) << element << " is still news for Ann";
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

namespace {

// A screen that keeps what the player did and saves it as it goes: how it is opened, and its name.
struct KeptScreen {
    const char* what;
    const char* episode;  // played through "play_episode"; empty: the screen is asked for by name
    const char* screen;
};

std::ostream& operator<<(std::ostream& out, const KeptScreen& kept) {
    return out << kept.what;
}

class KeptScreensTest : public BundledProfilesTest, public ::testing::WithParamInterface<KeptScreen> {
  protected:
    bool reach(const std::string& name) {
        for (int i = 0; i < 600; ++i) {
            if (app->getNavigation().currentName() == name && !app->getNavigation().isBusy()) return true;
            frames(1);
        }
        return false;
    }
    // The screen opened and played a while, then left for the main menu, where it is kept.
    void visitAndLeave() {
        const KeptScreen& kept = GetParam();
        if (*kept.episode != '\0') {
            CommandDispatcher::instance()->send(Command("play_episode", {kept.episode}, ""));
            // The main game's screens and the puzzle's come through the game's own screen.
            const std::string screen = kept.screen;
            if (screen == "Groups" || screen == "puzzle")
                CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
        } else if (std::string(kept.screen) == "HOG") {
            HOGGame* scene = HOGGameMng::instance()->getGame("hog_game_1");
            ASSERT_NE(scene, nullptr);
            scene->setUnlocked(true);
            HOGGameMng::instance()->startGame("hog_game_1");
        } else {
            CommandDispatcher::instance()->send(Command("layout", {kept.screen}, ""));
        }
        ASSERT_TRUE(reach(kept.screen)) << app->getNavigation().currentName();
        frames(120);
        CommandDispatcher::instance()->send(Command("layout", {"MainMenu"}, ""));
        ASSERT_TRUE(reach("MainMenu")) << app->getNavigation().currentName();
        settle();
        ASSERT_TRUE(app->getLayoutManager()->isCreated(kept.screen)) << "the screen is not kept";
        ASSERT_EQ(app->getLayoutManager()->refCount(kept.screen), 0u);
    }
    // Every save file directly in the folder with its text, as the device reads it back.
    static std::map<std::string, std::string> savesIn(const fs::path& folder) {
        gDevice->finishWrites();
        std::map<std::string, std::string> saves;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            std::string text;
            if (entry.is_regular_file() && LinuxDevice().loadFile(entry.path().string(), text))
                saves[entry.path().filename().string()] = text;
        }
        return saves;
    }
    std::string playerList() {
        gDevice->finishWrites();
        std::string text;
        LinuxDevice().loadFile((user / ProfileStore::kFileName).string(), text);
        return text;
    }
};

// Visited, left, and then the player changed or deleted: the kept screen saves while its player's
// data is still there, the change is written, and a deleted player stays deleted after a restart.
TEST_P(KeptScreensTest, APlayerChangeAfterTheScreenWasKeptSavesAndForgetsNobody) {
    firstName = "Ann";
    startOnBundledData();
    ASSERT_EQ(addPlayer("Bob"), "");
    const auto before = savesIn(user / "Ann");
    ASSERT_NO_FATAL_FAILURE(visitAndLeave());
    const auto visited = savesIn(user / "Ann");

    ASSERT_EQ(choose("Bob"), "");
    EXPECT_FALSE(app->getLayoutManager()->isCreated(GetParam().screen)) << "the kept screen outlived its player";
    // What the visit saved stays Ann's: none of it turns up in the new player's folder.
    for (const auto& [name, text] : savesIn(user / "Bob")) {
        const auto ann = visited.find(name);
        const auto earlier = before.find(name);
        const bool madeByTheVisit = ann != visited.end() && (earlier == before.end() || earlier->second != ann->second);
        EXPECT_FALSE(madeByTheVisit && ann->second == text) << name << " of Ann's visit was saved for Bob";
    }
    EXPECT_NE(playerList().find("\"active\" : \"Bob\""), std::string::npos) << playerList();

    ASSERT_NO_FATAL_FAILURE(visitAndLeave());
    ASSERT_EQ(deleteActivePlayer(), "");
    ASSERT_NE(app->getProfiles()->getActive(), nullptr);
    const std::string after = app->getProfiles()->getActive()->getName();
    EXPECT_NE(after, "Bob");
    EXPECT_EQ(app->getProfiles()->findUser("Bob"), nullptr);
    EXPECT_NE(app->getProfiles()->findUser("Ann"), nullptr);
    frames(60);
    app->onFocusLost();
    gDevice->finishWrites();
    EXPECT_FALSE(fs::exists(user / "Bob")) << "the deleted player's folder came back";
    EXPECT_EQ(playerList().find("Bob"), std::string::npos) << playerList();
    EXPECT_EQ(looseSaves(user), "");

    startOnBundledData();
    ASSERT_NE(app->getProfiles()->getActive(), nullptr);
    EXPECT_EQ(app->getProfiles()->getActive()->getName(), after);
    EXPECT_EQ(app->getProfiles()->findUser("Bob"), nullptr);
    EXPECT_FALSE(fs::exists(user / "Bob"));
}

INSTANTIATE_TEST_SUITE_P(EveryScreenThatKeepsState, KeptScreensTest,
                         ::testing::Values(KeptScreen{"FallingBlocks", "matchtrix", "matchtrix"},
                                           KeptScreen{"MatchGame", "bejoined", "bejoined"},
                                           KeptScreen{"HiddenObjectScene", "", "HOG"},
                                           KeptScreen{"Planet", "", "Planet"},
                                           KeptScreen{"Puzzle", "puzzle_1", "puzzle"},
                                           KeptScreen{"Quest", "quest_1", "Groups"}),
                         [](const ::testing::TestParamInfo<KeptScreen>& info) { return std::string(info.param.what); });

// Deleting a player who is not the active one is written at once: the next start does not list
// them again with an empty folder.
TEST_F(BundledProfilesTest, APlayerDeletedWhileAnotherPlaysIsGoneAtTheNextStart) {
    firstName = "Ann";
    startOnBundledData();
    ASSERT_EQ(addPlayer("Bob"), "");
    ASSERT_EQ(addPlayer("Cid"), "");
    ASSERT_EQ(choose("Bob"), "");
    ASSERT_EQ(choose("Ann"), "");
    ASSERT_EQ(confirmDeletion("Bob"), "");
    // The program ends here without the board's answer.
    program.reset();
    app = nullptr;

    startOnBundledData();
    ASSERT_NE(app->getProfiles()->getActive(), nullptr);
    EXPECT_EQ(app->getProfiles()->getActive()->getName(), "Ann");
    EXPECT_EQ(app->getProfiles()->findUser("Bob"), nullptr) << "the deleted player came back";
    EXPECT_NE(app->getProfiles()->findUser("Cid"), nullptr);
    EXPECT_FALSE(fs::exists(user / "Bob"));
}

}  // namespace
