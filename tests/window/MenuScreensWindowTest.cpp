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

class MenuScreensWindowTest : public inprocess::WindowTest, public ::testing::WithParamInterface<Shape> {
  protected:
    MenuScreensWindowTest() : WindowTest("menu-screens", GetParam().width, GetParam().height) {}
    void SetUp() override {
        WindowTest::SetUp();
        // Kept beside the test, a folder for each shape.
        const char* kept = std::getenv("ZENTRI_TEST_SHOT_FOLDER");
        shots = (kept != nullptr && *kept != '\0' ? fs::path(kept)
                                                  : previousFolder / "program-shots" / "menu-screens") /
                (std::to_string(width) + "x" + std::to_string(height));
        fs::create_directories(shots);
    }
    void go(const std::string& screen) {
        CommandDispatcher::instance()->send(Command("layout", {screen}, ""));
        ASSERT_TRUE(reach(screen)) << screen;
        frames(60);
    }
    // Writes the picture and checks that it shows more than a backdrop.
    void shot(const std::string& name) {
        draw();
        const fs::path file = shots / (name + ".png");
        ASSERT_TRUE(saveFrameAsPng(width, height, file.string())) << file;
        EXPECT_GT(colourCount(file), 24u) << file;
    }
};

TEST_P(MenuScreensWindowTest, EveryMenuScreenIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(launch());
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
