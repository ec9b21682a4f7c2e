// The achievements screen drawn for real in a 768 x 1024 window, before and after two achievements
// are earned, and the box of one, each frame read back from the window. The pictures are written
// to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder removed afterwards.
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
#include "game/AchievementsLayout.h"
#include "game/AchievementsMng.h"
#include "graphics/ScreenScaler.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"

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
    glutCreateWindow("achievements");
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

class AchievementsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ensurePortraitWindow();
        saved = ScreenScaler::instance();
        ScreenScaler::instance().screenWidth = kWidth;
        ScreenScaler::instance().screenHeight = kHeight;
        ScreenScaler::instance().contentScale = 1.0f;
        user = fs::temp_directory_path() / ("zentri-achievements-window-" + std::to_string(getpid()));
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
    static ofPoint centre(const ofRectangle& r) { return ofPoint(r.x + r.width / 2, r.y + r.height / 2); }

    ScreenScaler saved;
    fs::path user;
    fs::path shots;
    fs::path previousFolder;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
};

TEST_F(AchievementsWindowTest, TheListWithEarnedMedalsAndTheBoxOfOneAreDrawn) {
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
    CommandDispatcher::instance()->send(Command("layout", {"Achievements"}, ""));
    ASSERT_TRUE(reach("Achievements"));
    frames(30);
    const fs::path none = shot("achievements_none");
    auto* screen = dynamic_cast<AchievementsLayout*>(app->getCurrentLayout());
    ASSERT_NE(screen, nullptr);
    app->getAchievements()->completeAchievement("740512");
    app->getAchievements()->completeAchievement("605732");
    screen->buildList();
    frames(30);
    const fs::path earned = shot("achievements_earned");
    Widget* row = screen->findChild("a740512", true);
    ASSERT_NE(row, nullptr);
    Widget* medal = row->findChild("icon", false);
    ASSERT_NE(medal, nullptr);
    const ofRectangle r = row->getRect();
    const ofRectangle m = medal->getRect();
    const ofPoint medalAt(r.x + m.x + m.width / 2, r.y + m.y + m.height / 2);
    Widget* open = screen->findChild("a605862", true);
    ASSERT_NE(open, nullptr);
    const ofPoint openAt(open->getRect().x + m.x + m.width / 2, open->getRect().y + m.y + m.height / 2);
    app->touchDown(centre(r));
    frames(1);
    app->touchUp(centre(r));
    frames(60);
    const fs::path box = shot("achievement_box");
    for (const fs::path& file : {none, earned, box}) EXPECT_GT(colourCount(file), 8u) << file;
    // The earned medal shows where the row keeps its icon; an open row keeps its ring.
    EXPECT_TRUE(differs(none, earned, medalAt)) << medalAt.x << "," << medalAt.y;
    EXPECT_FALSE(differs(none, earned, openAt)) << openAt.x << "," << openAt.y;
    // The box with its button over the middle of the list.
    EXPECT_TRUE(differs(earned, box, ofPoint(kWidth / 2, kHeight / 2 + 110)));
}

}  // namespace
