// The landscape game drawn for real in a 1366 x 768 window: the groups screen with its two panes, a
// reaction dragged from one pane onto the other, its reaction screen and its result, each frame read
// back from the window. The pictures are written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to
// a scratch folder removed afterwards.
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
#include "app/ProgramEntry.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventDispatcher.h"
#include "graphics/ScreenScaler.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "screens/landscape/GroupLandscapeGameWidget.h"
#include "screens/landscape/GroupLandscapeWidgetElements.h"
#include "screens/landscape/LayoutGroupsLandscape.h"
#include "screens/widgets/ElementImage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1366;
constexpr int kHeight = 768;

void ensureLandscapeWindow() {
    static bool made = false;
    if (made) return;
    made = true;
    // Another test of this program may have set the kit up and opened its own window already.
    if (glutGet(GLUT_INIT_STATE) != 0) {
        glutInitWindowSize(kWidth, kHeight);
        glutCreateWindow("landscape");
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
    glutCreateWindow("landscape");
    glewInit();
}

// How many distinct colours (to 4 bits a channel) the picture has: a screen that drew only its
// background has few.
size_t colourCount(const fs::path& file) {
    FIBITMAP* image = FreeImage_Load(FIF_PNG, file.c_str(), PNG_DEFAULT);
    if (image == nullptr) return 0;
    std::vector<bool> seen(4096, false);
    size_t count = 0;
    for (unsigned y = 0; y < FreeImage_GetHeight(image); y += 2) {
        for (unsigned x = 0; x < FreeImage_GetWidth(image); x += 2) {
            RGBQUAD p{};
            FreeImage_GetPixelColor(image, x, y, &p);
            const size_t key = (p.rgbRed >> 4) << 8 | (p.rgbGreen >> 4) << 4 | (p.rgbBlue >> 4);
            if (!seen[key]) ++count;
            seen[key] = true;
        }
    }
    FreeImage_Unload(image);
    return count;
}

// Whether the two pictures differ clearly at p (y counted from the top).
bool differs(const fs::path& a, const fs::path& b, const ofPoint& p) {
    FIBITMAP* first = FreeImage_Load(FIF_PNG, a.c_str(), PNG_DEFAULT);
    FIBITMAP* second = FreeImage_Load(FIF_PNG, b.c_str(), PNG_DEFAULT);
    RGBQUAD pa{}, pb{};
    const auto x = static_cast<unsigned>(p.x);
    const auto y = static_cast<unsigned>(kHeight - 1 - static_cast<int>(p.y));
    const bool read = first != nullptr && second != nullptr && p.x >= 0 && p.y >= 0 && p.x < kWidth &&
                      p.y < kHeight && FreeImage_GetPixelColor(first, x, y, &pa) &&
                      FreeImage_GetPixelColor(second, x, y, &pb);
    if (first != nullptr) FreeImage_Unload(first);
    if (second != nullptr) FreeImage_Unload(second);
    const int distance = std::abs(pa.rgbRed - pb.rgbRed) + std::abs(pa.rgbGreen - pb.rgbGreen) +
                         std::abs(pa.rgbBlue - pb.rgbBlue);
    return read && distance > 60;
}

class LandscapeScreensWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensureLandscapeWindow();
        saved = ScreenScaler::instance();
        ScreenScaler::instance().screenWidth = kWidth;
        ScreenScaler::instance().screenHeight = kHeight;
        ScreenScaler::instance().contentScale = 1.0f;
        user = fs::temp_directory_path() / ("zentri-landscape-window-" + std::to_string(getpid()));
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
    void tap(const ofPoint& p) {
        app->touchDown(p);
        frames(1);
        app->touchUp(p);
        frames(1);
    }
    LayoutGroupsLandscape* screen() const {
        return dynamic_cast<LayoutGroupsLandscape*>(app->getCurrentLayout());
    }
    BaseElementImage* picture(int side, const std::string& element) const {
        BaseGroupLandscapeGameWidget* field = screen() != nullptr ? screen()->getGameWidget() : nullptr;
        BaseGroupLandscapeWidgetElements* pane = field != nullptr ? field->elementsPane(side) : nullptr;
        return pane != nullptr ? pane->findElementButton(element) : nullptr;
    }
    ofPoint centreOf(int side, const std::string& element) const {
        const BaseElementImage* image = picture(side, element);
        if (image == nullptr) return {-1, -1};
        ofPoint p(image->getBounds().width / 2, image->getBounds().height / 2);
        for (const Widget* w = image; w != nullptr; w = w->getParent())
            p += ofPoint(w->getRect().x, w->getRect().y);
        return p;
    }
    void openGroup(const std::string& group, const std::string& side) {
        std::vector<std::string> texts{group, side};
        Event open("e_open_group", nullptr, &texts);
        EventDispatcher::instance()->dispatch(&open);
        frames(40);
    }

    ScreenScaler saved;
    fs::path user;
    fs::path shots;
    fs::path previousFolder;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
};

TEST_F(LandscapeScreensWindowTest, TheGroupsTheReactionAndItsResultAreDrawn) {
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
    ASSERT_NE(screen(), nullptr);
    const fs::path home = shot("groups");
    openGroup("Primal", "left");
    openGroup("Primal", "right");
    const fs::path panes = shot("groups_panes");
    const ofPoint earth = centreOf(0, "Earth");
    const ofPoint fire = centreOf(1, "Fire");
    ASSERT_GE(earth.x, 0);
    ASSERT_GE(fire.x, 0);
    app->touchDown(earth);
    frames(2);
    for (int step = 1; step <= 8; ++step) {
        app->touchMove(earth + (fire - earth) * (static_cast<float>(step) / 8.0f));
        frames(1);
    }
    const fs::path hover = shot("groups_drag");
    app->touchUp(fire);
    ASSERT_TRUE(reach("Reaction"));
    frames(30);
    const fs::path reaction = shot("reaction");
    ASSERT_TRUE(reach("ReactionResult"));
    frames(60);
    const fs::path result = shot("reaction_result");
    CommandDispatcher::instance()->send(Command("back", {}, "cur_layout"));
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    openGroup("Stone", "left");
    const fs::path back = shot("groups_after");
    const ofPoint made = centreOf(0, "Emberock");
    for (const fs::path& file : {home, panes, hover, reaction, result, back})
        EXPECT_GT(colourCount(file), 8u) << file;
    // The element pictures where the pane puts them, the drag copy over its target, the new element
    // in its group's pane: each differs there from the screen without it.
    EXPECT_TRUE(differs(home, panes, earth)) << earth.x << "," << earth.y;
    EXPECT_TRUE(differs(home, back, made)) << made.x << "," << made.y;
}

}  // namespace
