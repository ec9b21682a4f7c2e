// Every menu screen of one window shape drawn for real and read back: the main menu, the play menu
// (both pages in the landscape shapes), the options, the language screen, the PIN screen with two
// keys in, the teaser of the first episode and the promotion box. The pictures are written to
// ZENTRI_TEST_SHOT_FOLDER when it is set, else to program-shots/menu-screens beside the test.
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
#include <vector>

#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "app/ProfileStore.h"
#include "app/ProgramEntry.h"
#include "foundation/CommandDispatcher.h"
#include "graphics/ScreenScaler.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "menus/CrossPromotion.h"
#include "menus/LayoutPinCode.h"
#include "platform/Device.h"
#include "ui/layouts/Layout.h"

#include "InProcessWindow.h"

namespace fs = std::filesystem;

namespace {

struct Shape {
    int width;
    int height;
};

using inprocess::colourCount;

class MenuScreensWindowTest : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        const Shape shape = GetParam();
        int argc = 1;
        char name[] = "test_window";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitContextVersion(2, 1);
        glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
        glutInitWindowSize(shape.width, shape.height);
        window = glutCreateWindow("menus");
        glewInit();
        saved = ScreenScaler::instance();
        ScreenScaler::instance().screenWidth = static_cast<uint32_t>(shape.width);
        ScreenScaler::instance().screenHeight = static_cast<uint32_t>(shape.height);
        ScreenScaler::instance().contentScale = 1.0f;
        user = fs::temp_directory_path() / ("zentri-menu-screens-" + std::to_string(getpid()));
        fs::remove_all(user);
        fs::create_directories(user);
        const char* kept = std::getenv("ZENTRI_TEST_SHOT_FOLDER");
        shots = (kept != nullptr && *kept != '\0' ? fs::path(kept)
                                                  : fs::current_path() / "program-shots" / "menu-screens") /
                (std::to_string(shape.width) + "x" + std::to_string(shape.height));
        fs::create_directories(shots);
        previousFolder = fs::current_path();
        fs::current_path(ZENTRI_SOURCE_DIR);
    }
    void TearDown() override {
        program.reset();
        ScreenScaler::instance() = saved;
        fs::current_path(previousFolder);
        fs::remove_all(user);
        glutDestroyWindow(window);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
            draw();
        }
    }
    void draw() {
        const Shape shape = GetParam();
        glViewport(0, 0, shape.width, shape.height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetupScreen(shape.width, shape.height);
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
    void go(const std::string& screen) {
        CommandDispatcher::instance()->send(Command("layout", {screen}, ""));
        ASSERT_TRUE(reach(screen)) << screen;
        frames(60);
    }
    // Writes the picture and checks that it shows more than a backdrop.
    void shot(const std::string& name) {
        draw();
        const Shape shape = GetParam();
        const fs::path file = shots / (name + ".png");
        ASSERT_TRUE(saveFrameAsPng(shape.width, shape.height, file.string())) << file;
        EXPECT_GT(colourCount(file), 24u) << file;
    }

    int window = 0;
    ScreenScaler saved;
    fs::path user;
    fs::path shots;
    fs::path previousFolder;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
};

TEST_P(MenuScreensWindowTest, EveryMenuScreenIsDrawn) {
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
    // A named player, so that the options do not ask for the first name.
    ASSERT_NE(app->getProfiles(), nullptr);
    app->getProfiles()->addUser("Ada");
    frames(60);
    shot("main_menu");

    go("PlayMenu");
    shot("play_menu");
    const bool landscape = GetParam().width > GetParam().height;
    if (landscape) {
        CommandDispatcher::instance()->send(Command("change", {"more"}, "cur_layout"));
        frames(60);
        shot("play_menu_more");
    }
    go("Options");
    shot("options");
    go("Language");
    shot("language");
    go("PinCode");
    auto* pin = dynamic_cast<LayoutPinCode*>(app->getCurrentLayout());
    ASSERT_NE(pin, nullptr);
    pin->pressKey(3);
    pin->pressKey(7);
    frames(10);
    shot("pin_code");

    // The first episode opens with its teaser.
    CommandDispatcher::instance()->send(Command("play_episode", {"main_game_1"}, ""));
    ASSERT_TRUE(reach("Teaser"));
    frames(300);
    shot("teaser");

    app->postOwnedMessageBox(std::make_unique<PromoMessageBox>(PromoMessageBox::kLayout, TITLE_ZB));
    frames(60);
    EXPECT_FALSE(app->getOpenDialogs().empty()) << "the promotion box shows";
    shot("promo_box");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuScreensWindowTest,
                         ::testing::Values(Shape{1366, 768}, Shape{1024, 768}, Shape{768, 1024}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
