// The portrait game drawn for real in a 768 x 1024 window: a reaction made on the groups screen,
// its reaction screen and its result, and the hint bubble over the groups screen's hints button,
// each frame read back from the window. The pictures are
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
#include <vector>

#include "app/Application.h"
#include "app/LinuxZAApp.h"
#include "app/ProgramEntry.h"
#include "foundation/CommandDispatcher.h"
#include "graphics/ScreenScaler.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "screens/groups/LayoutGroups.h"
#include "screens/hints/HintDialog.h"
#include "screens/widgets/ElementImage.h"
#include "screens/widgets/GroupImage.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 1024;

void ensurePortraitWindow() {
    static bool made = false;
    if (made) return;
    int argc = 1;
    char name[] = "test_window";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutInitContextVersion(2, 1);
    glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("portrait");
    glewInit();
    made = true;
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

class PortraitScreensWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensurePortraitWindow();
        saved = ScreenScaler::instance();
        ScreenScaler::instance().screenWidth = kWidth;
        ScreenScaler::instance().screenHeight = kHeight;
        ScreenScaler::instance().contentScale = 1.0f;
        user = fs::temp_directory_path() / ("zentri-portrait-window-" + std::to_string(getpid()));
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
    // The program on the bundled data, playing the main game; its groups screen is on its way.
    void startProgram() {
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
    }
    LayoutGroups* groups() const { return dynamic_cast<LayoutGroups*>(app->getCurrentLayout()); }
    static ofPoint centre(const ofRectangle& r) { return ofPoint(r.x + r.width / 2, r.y + r.height / 2); }
    ofPoint elementCentre(const std::string& element) const {
        const ElementImage* image = groups()->getLeftPane().elementImageByName(element);
        if (image == nullptr) image = groups()->getRightPane().elementImageByName(element);
        return image != nullptr ? centre(image->getRect()) : ofPoint(-1, -1);
    }

    ScreenScaler saved;
    fs::path user;
    fs::path shots;
    fs::path previousFolder;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
};

TEST_F(PortraitScreensWindowTest, TheGroupsTheReactionAndItsResultAreDrawn) {
    startProgram();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    const fs::path grid = shot("groups");
    GroupImage* primal = groups()->findGroupIcon("Primal");
    ASSERT_NE(primal, nullptr);
    tap(centre(primal->getRect()));
    frames(30);
    const fs::path pane = shot("groups_pane");
    tap(elementCentre("Fire"));
    frames(5);
    const fs::path selected = shot("groups_selected");
    const ofPoint fire = elementCentre("Fire");
    tap(elementCentre("Water"));
    ASSERT_TRUE(reach("Reaction"));
    const fs::path start = shot("reaction_start");
    frames(30);
    const fs::path reaction = shot("reaction");
    ASSERT_TRUE(reach("ReactionResult"));
    frames(60);
    const fs::path result = shot("reaction_result");
    Widget* leave = app->getCurrentLayout()->findChild("back", false);
    ASSERT_NE(leave, nullptr);
    tap(centre(leave->getRect()));
    ASSERT_TRUE(reach("Groups"));
    frames(60);
    const fs::path back = shot("groups_after");
    GroupImage* weather = groups()->findGroupIcon("Weather");
    ASSERT_NE(weather, nullptr);
    const ofPoint newGroup = centre(weather->getRect());
    for (const fs::path& file : {grid, pane, selected, start, reaction, result, back})
        EXPECT_GT(colourCount(file), 8u) << file;
    // The pane's picture where the pane puts it, the new element in the middle of its result, the
    // new group's icon where the grid puts it: each differs there from the screen without it.
    EXPECT_TRUE(differs(grid, pane, fire)) << fire.x << "," << fire.y;
    EXPECT_TRUE(differs(start, result, ofPoint(kWidth / 2, kHeight / 2)));
    EXPECT_TRUE(differs(grid, back, newGroup)) << newGroup.x << "," << newGroup.y;
}

TEST_F(PortraitScreensWindowTest, TheHintBubbleOpensOverTheHintsButton) {
    startProgram();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(reach("Groups"));
    frames(30);
    const fs::path plain = shot("groups_hints");
    Widget* hints = groups()->findChild("hints", true);
    ASSERT_NE(hints, nullptr);
    const ofPoint button =
        hints->pointToWidget(groups(), ofPoint(hints->getBounds().width / 2, hints->getBounds().height / 2));
    tap(button);
    frames(10);
    const fs::path open = shot("groups_hint_bubble");
    HintDialog* bubble = groups()->getHintBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_TRUE(groups()->isHintBubbleShown());
    // The tail's tip on the button's top edge; the bubble pushed back from the right edge.
    Widget* anchor = bubble->findChild("anchor", false);
    ASSERT_NE(anchor, nullptr);
    const ofPoint tip = anchor->pointToWidget(groups(), ofPoint(0, 0));
    const ofPoint top = hints->pointToWidget(groups(), ofPoint(0, 0));
    EXPECT_FLOAT_EQ(tip.y, top.y);
    const ofRectangle& r = bubble->getRect();
    EXPECT_LE(r.x + bubble->findChild("bkg", true)->getBounds().width, kWidth + 10.0f);
    // The first entry's shop button, teal over the dark backdrop.
    Widget* first = bubble->findChild("1", false);
    ASSERT_NE(first, nullptr);
    Widget* shop = first->findChild("use_disable", false);
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(shop->isVisible());
    const ofPoint shopCentre =
        shop->pointToWidget(groups(), ofPoint(shop->getBounds().width / 2, shop->getBounds().height / 2));
    EXPECT_TRUE(differs(plain, open, shopCentre)) << shopCentre.x << "," << shopCentre.y;
    // A tap beside it closes it again.
    tap(ofPoint(40, 100));
    frames(10);
    EXPECT_FALSE(groups()->isHintBubbleShown());
    const fs::path closed = shot("groups_hint_bubble_closed");
    EXPECT_FALSE(differs(plain, closed, shopCentre));
}

}  // namespace
