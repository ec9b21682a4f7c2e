// The menus played in a real 1366 x 768 window with real X11 input (xdotool): the main menu, the
// play menu and the start of the first episode; the profile screens reached from the options; the
// language switched from the options and back. A picture of every step is written to
// ZENTRI_TEST_SHOT_FOLDER when it is set, else to program-shots/menus beside the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/AppGlutWindow.h"
#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "app/ProfileStore.h"
#include "app/ProgramEntry.h"
#include "game/Game.h"
#include "InProcessWindow.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofAppRunner.h"
#include "ui/dialogs/WaitScreen.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"
#include "ui/widgets/Label.h"

// X11 last: its macros clash with names above.
#include <GL/glew.h>
#include <GL/glx.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;

bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

// One step of a walk through the menus: once ready answers true (and the screen has been still for
// a moment), act runs; the walk fails when a step is not ready within its frames.
struct Step {
    std::string what;
    std::function<bool()> ready;
    std::function<void()> act;
    int limit = 900;
};

// The real program in this process, in a window of its own, walked through steps.
class MenusWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(run("command -v xdotool >/dev/null"))
            << "xdotool is needed (scripts/install-deps installs it)";
        user = fs::temp_directory_path() / ("zentri-menus-window-" + std::to_string(getpid()));
        fs::remove_all(user);
        fs::create_directories(user);
        setenv("XDG_DATA_HOME", user.c_str(), 1);
        const char* kept = std::getenv("ZENTRI_TEST_SHOT_FOLDER");
        shots = kept != nullptr && *kept != '\0' ? fs::path(kept)
                                                 : fs::current_path() / "program-shots" / "menus";
        fs::create_directories(shots);
        previousFolder = fs::current_path();
        fs::current_path(ZENTRI_SOURCE_DIR);
    }
    void TearDown() override {
        fs::current_path(previousFolder);
        fs::remove_all(user);
        unsetenv("XDG_DATA_HOME");
    }

    // Runs the program until the steps are done or one is not ready in time; the steps not done.
    std::vector<std::string> walk(std::vector<Step> steps) {
        AppGlutWindow window;
        auto* program = new LinuxZAApp();
        ofSetupOpenGL(&window, kWidth, kHeight, 0);
        window.setSettings(program->core().getConfig());
        program->windowWidth = kWidth;
        program->windowHeight = kHeight;
        announceScreenSize(ScreenScaler::instance(), kWidth, kHeight);
        program->gameType = 4;
        size_t next = 0;
        int waited = 0;
        int still = 0;
        std::vector<std::string> missed;
        running = &window;
        window.setFrameObserver([&](int frame) {
            windowId = std::to_string(static_cast<unsigned long>(glXGetCurrentDrawable()));
            frameSize = window.getWindowSize();
            app = dynamic_cast<Application*>(&program->core());
            if (app == nullptr || frame < 5) return;
            const bool settled =
                app->hasStarted() && !app->getNavigation().isBusy() && !program->isSplashShowing();
            still = settled ? still + 1 : 0;
            if (next >= steps.size()) {
                window.leaveMainLoop();
                return;
            }
            Step& step = steps[next];
            if (still >= 20 && step.ready()) {
                step.act();
                ++next;
                waited = 0;
                still = 0;
                return;
            }
            if (++waited > step.limit) {
                for (size_t i = next; i < steps.size(); ++i) missed.push_back(steps[i].what);
                window.leaveMainLoop();
            }
        });
        ofRunApp(program);
        ofSetupOpenGL(nullptr, 0, 0, 0);
        app = nullptr;
        running = nullptr;
        return missed;
    }

    // --- what the steps use --------------------------------------------------------------------------

    std::string screen() const { return app->getNavigation().currentName(); }
    bool on(const std::string& name) const { return screen() == name; }
    Layout* layout() const { return app->getCurrentLayout(); }

    // The shown widget of that name: in the open dialogs first (the top one first), then the screen.
    Widget* find(const std::string& name) const {
        const auto& dialogs = app->getOpenDialogs();
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if (Widget* dialog = it->get()) {
                if (Widget* found = dialog->findChild(name, true)) return found;
            }
        }
        Layout* current = layout();
        if (current == nullptr) return nullptr;
        const std::vector<Dialog*> own = current->getOpenDialogs();
        for (auto it = own.rbegin(); it != own.rend(); ++it) {
            if (Widget* found = (*it)->findChild(name, true)) return found;
        }
        return current->findChild(name, true);
    }
    bool dialogOpen(const std::string& name) const {
        for (const WidgetRef& ref : app->getOpenDialogs())
            if (ref.get() != nullptr && ref->getName() == name) return true;
        Layout* current = layout();
        if (current != nullptr)
            for (Dialog* dialog : current->getOpenDialogs())
                if (dialog->getName() == name) return true;
        return false;
    }

    // Clicks the middle of the widget where the window shows it.
    void click(Widget* widget) {
        ASSERT_NE(widget, nullptr);
        ofRectangle rect = widget->getRect();
        for (Widget* up = widget->getParent(); up != nullptr; up = up->getParent()) {
            rect.x += up->getRect().x;
            rect.y += up->getRect().y;
        }
        const ofRectangle pixels = ScreenScaler::instance().designToScreenRect(rect);
        const int x = static_cast<int>(pixels.x + pixels.width / 2);
        const int y = static_cast<int>(pixels.y + pixels.height / 2);
        EXPECT_TRUE(run("xdotool mousemove --window " + windowId + " " + std::to_string(x) + " " +
                        std::to_string(y) + " click 1"));
    }
    void click(const std::string& name) {
        Widget* widget = find(name);
        EXPECT_NE(widget, nullptr) << name << " on " << screen();
        if (widget != nullptr) click(widget);
    }
    void type(const std::string& text) { EXPECT_TRUE(run("xdotool type --delay 40 '" + text + "'")); }
    // Also checks that the picture of the frame, drawn or skipped as nothing changed, is the one
    // drawing every frame would show: the same frame drawn again at once.
    void shot(const std::string& name) {
        const int w = static_cast<int>(frameSize.x);
        const int h = static_cast<int>(frameSize.y);
        const bool skipped = running != nullptr && !running->wasFrameDrawn();
        const bool partial = running != nullptr && running->wasFramePartial();
        if (running != nullptr) running->drawSkippedFrame();
        const fs::path file = shots / (name + ".png");
        EXPECT_TRUE(saveFrameAsPng(w, h, file.string())) << file;
        const fs::path direct = shots / (name + "-every-frame.png");
        glViewport(0, 0, w, h);
        glClearColor(ofBgColorPtr()[0], ofBgColorPtr()[1], ofBgColorPtr()[2], ofBgColorPtr()[3]);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ofSetupScreen(w, h);
        app->draw();
        flushQuadBatch();
        EXPECT_TRUE(saveFrameAsPng(w, h, direct.string())) << direct;
        EXPECT_EQ(inprocess::pixelsThatDiffer(file, direct, ofRectangle(0, 0, frameSize.x, frameSize.y), w, h), 0)
            << name << (skipped ? " (a skipped frame)" : partial ? " (a frame drawn in part)" : " (a drawn frame)");
        if (skipped || partial) ++savedShots;
    }
    // The text a label shows now.
    std::string textOf(const std::string& name) const {
        const auto* label = dynamic_cast<const Label*>(find(name));
        return label != nullptr ? label->getWrappedText() : std::string();
    }
    std::string activeProfile() const {
        ProfileStore* store = app->getProfiles();
        return store != nullptr && store->getActive() != nullptr ? store->getActive()->getName()
                                                                 : std::string();
    }
    uint32_t openedIn(const std::string& package) const {
        Game* game = app->getGameFlowRef().getCurrentGame(package);
        return game != nullptr ? game->getProgress(false, false).first : 0;
    }

    fs::path user;
    fs::path shots;
    fs::path previousFolder;
    Application* app = nullptr;
    std::string windowId;
    ofPoint frameSize;
    // The window of the walk in progress.
    ofAppGlutWindow* running = nullptr;
    // Shots of frames skipped or drawn only in part.
    int savedShots = 0;
};

TEST_F(MenusWindowTest, FromTheMainMenuThroughThePlayMenuToTheFirstEpisode) {
    std::string game;
    std::vector<std::string> tiles;
    const auto missed = walk({
        // The first start asks the first player's name on the main menu.
        {"the first name", [&] { return on("MainMenu") && dialogOpen("EnterName"); },
         [&] {
             shot("1_first_name");
             click("edit");
             type("Ada");
         }},
        {"the first name typed", [&] { return textOf("edit") == "Ada"; }, [&] { click("middle"); }},
        {"the main menu",
         [&] { return on("MainMenu") && !dialogOpen("EnterName") && activeProfile() == "Ada"; },
         [&] {
             shot("1_main_menu");
             click("play");
         }},
        {"the play menu", [&] { return on("PlayMenu"); },
         [&] {
             shot("1_play_menu");
             if (Widget* episodes = find("episodes"))
                 for (Widget* tile : episodes->getChildren()) tiles.push_back(tile->getName());
             Widget* first = find("episodes") != nullptr ? find("episodes")->getChildren().front() : nullptr;
             ASSERT_NE(first, nullptr);
             click(first->findChild("play", true));
         }},
        {"the episode's start", [&] { return on("Teaser"); },
         [&] {
             shot("1_teaser");
             game = app->getGameFlowRef().getCurrentName();
             click("continue");
         }},
        {"the game's screen", [&] { return on("Groups"); }, [&] { shot("1_groups"); }},
    });
    EXPECT_TRUE(missed.empty()) << "not reached: " << missed.front();
    ASSERT_FALSE(tiles.empty());
    EXPECT_EQ(tiles.front(), "main_game_1") << "the first tile is the first main episode";
    EXPECT_EQ(game, "main_game_1");
    // The screens stood still long enough for pictures of frames not drawn whole.
    EXPECT_GT(savedShots, 0);
}

TEST_F(MenusWindowTest, ASecondPlayerIsMadeByTypingAndTheFirstKeepsItsProgress) {
    uint32_t firstOpened = 0;
    uint32_t secondOpened = 0;
    uint32_t firstAgain = 0;
    std::string second;
    const auto missed = walk({
        // The first start asks the first player's name on the main menu.
        {"the first name", [&] { return on("MainMenu") && dialogOpen("EnterName"); },
         [&] {
             shot("2_first_name");
             click("edit");
             type("Ada");
         }},
        {"the first name typed", [&] { return textOf("edit") == "Ada"; }, [&] { click("middle"); }},
        {"the first player", [&] { return activeProfile() == "Ada" && !dialogOpen("EnterName"); },
         [&] { click("options"); }},
        {"the options, asking nothing", [&] { return on("Options") && !dialogOpen("EnterName"); },
         [&] {
             // Some progress of the first player.
             Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
             ASSERT_NE(game, nullptr);
             game->openElement("Gust", 0, false);
             game->save();
             firstOpened = openedIn("main_game_1");
             click("users");
         }},
        {"the players", [&] { return dialogOpen("UserBoard"); },
         [&] {
             shot("2_players");
             click("slot_1");
         }},
        {"a new name", [&] { return dialogOpen("EnterName"); },
         [&] {
             click("edit");
             type("Bea");
         }},
        {"the new name typed", [&] { return textOf("edit") == "Bea"; },
         [&] {
             shot("2_second_name");
             click("middle");
         }},
        {"the players again", [&] { return dialogOpen("UserBoard") && !dialogOpen("EnterName"); },
         [&] { click("slot_1"); }},
        {"the second chosen", [&] { return dialogOpen("UserBoard"); },
         [&] {
             shot("2_second_chosen");
             click("middle");
         }},
        {"the second player", [&] { return activeProfile() == "Bea" && !dialogOpen("UserBoard"); },
         [&] {
             second = activeProfile();
             secondOpened = openedIn("main_game_1");
             click("users");
         }},
        {"the players a third time", [&] { return dialogOpen("UserBoard"); }, [&] { click("slot_0"); }},
        {"the first chosen", [&] { return dialogOpen("UserBoard"); }, [&] { click("middle"); }},
        {"the first player again", [&] { return activeProfile() == "Ada" && !dialogOpen("UserBoard"); },
         [&] {
             shot("2_first_again");
             firstAgain = openedIn("main_game_1");
         }},
    });
    EXPECT_TRUE(missed.empty()) << "not reached: " << missed.front();
    EXPECT_EQ(second, "Bea");
    EXPECT_GT(firstOpened, 0u);
    EXPECT_LT(secondOpened, firstOpened) << "the new player starts afresh";
    EXPECT_EQ(firstAgain, firstOpened) << "the first player's progress is kept";
}

TEST_F(MenusWindowTest, TheLanguageSwitchesToGermanAndBack) {
    std::string english;
    std::string german;
    std::string englishAgain;
    const auto missed = walk({
        // The first start asks the first player's name on the main menu.
        {"the first name", [&] { return on("MainMenu") && dialogOpen("EnterName"); },
         [&] {
             click("edit");
             type("Ada");
         }},
        {"the first name typed", [&] { return textOf("edit") == "Ada"; }, [&] { click("middle"); }},
        {"the first player", [&] { return activeProfile() == "Ada" && !dialogOpen("EnterName"); },
         [&] { click("options"); }},
        {"the options without a box", [&] { return on("Options") && !dialogOpen("EnterName"); },
         [&] {
             english = textOf("language_label");
             shot("3_options_english");
             click("lang_de");
         }},
        {"German", [&] { return WaitScreen::current() == nullptr && textOf("language_label") != english; },
         [&] {
             german = textOf("language_label");
             shot("3_options_german");
             click("lang_en");
         }},
        {"English again",
         [&] { return WaitScreen::current() == nullptr && textOf("language_label") != german; },
         [&] {
             englishAgain = textOf("language_label");
             shot("3_options_english_again");
         }},
    });
    EXPECT_TRUE(missed.empty()) << "not reached: " << missed.front();
    EXPECT_EQ(english, "Language");
    EXPECT_EQ(german, "Sprache");
    EXPECT_EQ(englishAgain, "Language");
}

}  // namespace
