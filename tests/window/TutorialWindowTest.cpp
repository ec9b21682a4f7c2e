// A fresh profile's first screen of play drawn for real in a 768 x 1024 window: the create
// tutorial's first arrow beside the group to open, read back from the window. The pictures are
// written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder removed afterwards.
#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <FreeImage.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "app/ProgramEntry.h"
#include "foundation/CommandDispatcher.h"
#include "game/Game.h"
#include "game/LogicEpisode.h"
#include "graphics/ScreenScaler.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/tutorials/MainGameTutorials.h"
#include "screens/widgets/GroupImage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1024;

void ensureTutorialWindow() {
    static bool made = false;
    if (made) return;
    made = true;
    // Another test of this program may have set the kit up already.
    if (glutGet(GLUT_INIT_STATE) != 0) {
        glutInitWindowSize(kWidth, kHeight);
        glutCreateWindow("tutorial");
        return;
    }
    int argc = 1;
    char name[] = "test_window";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("tutorial");
    glewInit();
}

// The colour of the picture at p (y counted from the top).
RGBQUAD pixelAt(const fs::path& file, const ofPoint& p) {
    RGBQUAD pixel{};
    FIBITMAP* image = FreeImage_Load(FIF_PNG, file.c_str(), PNG_DEFAULT);
    if (image == nullptr) return pixel;
    FreeImage_GetPixelColor(image, static_cast<unsigned>(p.x), static_cast<unsigned>(kHeight - 1 - int(p.y)),
                            &pixel);
    FreeImage_Unload(image);
    return pixel;
}

int distance(const RGBQUAD& a, const RGBQUAD& b) {
    return std::abs(a.rgbRed - b.rgbRed) + std::abs(a.rgbGreen - b.rgbGreen) +
           std::abs(a.rgbBlue - b.rgbBlue);
}

class TutorialWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureTutorialWindow();
        saved = ScreenScaler::instance();
        ScreenScaler::instance().screenWidth = kWidth;
        ScreenScaler::instance().screenHeight = kHeight;
        ScreenScaler::instance().contentScale = 1.0f;
        user = fs::temp_directory_path() / ("zentri-tutorial-window-" + std::to_string(getpid()));
        fs::remove_all(user);
        fs::create_directories(user);
        const char* kept = std::getenv("ZENTRI_TEST_SHOT_FOLDER");
        shots = kept != nullptr && *kept != '\0' ? fs::path(kept) : user / "shots";
        fs::create_directories(shots);
        previousFolder = fs::current_path();
        fs::current_path(ZENTRI_SOURCE_DIR);
    }
    void TearDown() override {
        program.reset();
        ScreenScaler::instance() = saved;
        fs::current_path(previousFolder);
        fs::remove_all(user);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
            draw();
        }
    }
    void draw() {
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetupScreen(kWidth, kHeight);
        app->draw();
        flushQuadBatch();
        glFinish();
    }
    bool reach(const std::string& name, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (app->getNavigation().currentName() == name && !app->getNavigation().isBusy()) return true;
            frames(1);
        }
        return false;
    }
    fs::path shot(const std::string& name) {
        draw();
        const fs::path file = shots / (name + ".png");
        EXPECT_TRUE(saveFrameAsPng(kWidth, kHeight, file.string())) << file;
        return file;
    }
    TutorialCreateLava* tutorial() {
        Game* game = app->getGameFlowRef().getCurrentGame("main_game_1");
        if (game == nullptr || game->episode == nullptr) return nullptr;
        auto found = game->episode->conditions.find("tutorial_create");
        return found != game->episode->conditions.end()
                   ? dynamic_cast<TutorialCreateLava*>(found->second.get())
                   : nullptr;
    }

    ScreenScaler saved;
    fs::path user;
    fs::path shots;
    fs::path previousFolder;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
};

TEST_F(TutorialWindowTest, AFreshProfileSeesTheFirstArrowBesideTheGroupToOpen) {
    auto core = std::make_unique<Application>();
    app = core.get();
    program = std::make_unique<LinuxZAApp>(std::move(core));
    program->createDevice();
    app->setResourceRoot("data/");
    app->setUserFolder(user.string());
    app->setup();
    ASSERT_EQ(app->startProblem(), "");
    app->startGame();
    ASSERT_TRUE(reach("MainMenu"));
    CommandDispatcher::instance()->send(Command("play_episode", {"main_game"}, ""));
    frames(30);
    CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    ASSERT_NE(tutorial(), nullptr);
    ASSERT_EQ(tutorial()->getPopup().getArrows().size(), 1u);
    TutorialArrow* arrow = tutorial()->getPopup().getArrows().front();
    ASSERT_TRUE(arrow->isVisible());
    Widget* picture = arrow->findChild("arrow", true);
    ASSERT_NE(picture, nullptr);
    Layout* screen = app->getCurrentLayout();
    const ofPoint middle = picture->pointToWidget(
        screen, ofPoint(picture->getBounds().width / 2, picture->getBounds().height / 2));
    // Beside the group, to its right, pointing left at it.
    GroupImage* primal = dynamic_cast<LayoutGroups*>(screen)->findGroupIcon("Primal");
    ASSERT_NE(primal, nullptr);
    const ofRectangle& icon = primal->getRect();
    EXPECT_GT(middle.x, icon.x + icon.width / 2);
    EXPECT_NEAR(middle.y, icon.y + icon.height / 2, icon.height);
    const fs::path withArrow = shot("tutorial_first_arrow");

    // The same screen without the arrow.
    tutorial()->getPopup().removeAll();
    double dt = 16.0;
    app->update(dt);
    ASSERT_TRUE(tutorial()->getPopup().getArrows().empty());
    const fs::path without = shot("tutorial_without_arrow");
    const RGBQUAD drawn = pixelAt(withArrow, middle);
    EXPECT_GT(distance(drawn, pixelAt(without, middle)), 60) << middle.x << "," << middle.y;
    // The arrow's amber: more red than blue.
    EXPECT_GT(drawn.rgbRed, drawn.rgbBlue + 60);
}

}  // namespace
