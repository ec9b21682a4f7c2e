// The game run inside the test program and drawn for real in a window, each frame read back from
// it. The pictures are written to ZENTRI_TEST_SHOT_FOLDER when it is set, else to a scratch folder
// removed afterwards.
#pragma once

#include <GL/glew.h>
// GLEW must come before the other OpenGL headers.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <FreeImage.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "app/BundledSetUp.h"
#include "app/FirstPlayerName.h"
#include "app/LinuxZAApp.h"
#include "app/ProgramEntry.h"
#include "foundation/CommandDispatcher.h"
#include "graphics/ScreenScaler.h"
#include "kit/QuadBatch.h"
#include "kit/ofGraphics.h"
#include "ui/dialogs/Dialog.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Widget.h"

namespace inprocess {

namespace fs = std::filesystem;

// A window of that size, made once per size and made current.
inline void useWindow(int width, int height, const std::string& title) {
    static std::map<std::pair<int, int>, int> windows;
    // Another test of this program may have set the kit up already.
    if (glutGet(GLUT_INIT_STATE) == 0) {
        int argc = 1;
        char name[] = "test_window";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
        glutInitContextVersion(2, 1);
        glutInitContextProfile(GLUT_COMPATIBILITY_PROFILE);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    }
    const auto found = windows.find({width, height});
    if (found != windows.end()) {
        glutSetWindow(found->second);
        return;
    }
    glutInitWindowSize(width, height);
    windows[{width, height}] = glutCreateWindow(title.c_str());
    glewInit();
}

// How many distinct colours (to 4 bits a channel) the picture has: a screen that drew only its
// background has few.
inline size_t colourCount(const fs::path& file) {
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

// Whether two pictures of width x height differ clearly at p (y counted from the top).
inline bool differs(const fs::path& a, const fs::path& b, const ofPoint& p, int width, int height) {
    FIBITMAP* first = FreeImage_Load(FIF_PNG, a.c_str(), PNG_DEFAULT);
    FIBITMAP* second = FreeImage_Load(FIF_PNG, b.c_str(), PNG_DEFAULT);
    RGBQUAD pa{}, pb{};
    const auto x = static_cast<unsigned>(p.x);
    const auto y = static_cast<unsigned>(height - 1 - static_cast<int>(p.y));
    const bool read = first != nullptr && second != nullptr && p.x >= 0 && p.y >= 0 && p.x < width &&
                      p.y < height && FreeImage_GetPixelColor(first, x, y, &pa) &&
                      FreeImage_GetPixelColor(second, x, y, &pb);
    if (first != nullptr) FreeImage_Unload(first);
    if (second != nullptr) FreeImage_Unload(second);
    const int distance = std::abs(pa.rgbRed - pb.rgbRed) + std::abs(pa.rgbGreen - pb.rgbGreen) +
                         std::abs(pa.rgbBlue - pb.rgbBlue);
    return read && distance > 60;
}

// How many pixels of the rectangle (design units of a window of width x height, y from the top)
// differ clearly between two pictures; -1 when one cannot be read.
inline int pixelsThatDiffer(const fs::path& a, const fs::path& b, const ofRectangle& area, int width, int height) {
    FIBITMAP* first = FreeImage_Load(FIF_PNG, a.c_str(), PNG_DEFAULT);
    FIBITMAP* second = FreeImage_Load(FIF_PNG, b.c_str(), PNG_DEFAULT);
    int count = first != nullptr && second != nullptr ? 0 : -1;
    for (int y = static_cast<int>(area.y); count >= 0 && y < static_cast<int>(area.y + area.height); ++y) {
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.width); ++x) {
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            RGBQUAD pa{}, pb{};
            const auto row = static_cast<unsigned>(height - 1 - y);
            FreeImage_GetPixelColor(first, static_cast<unsigned>(x), row, &pa);
            FreeImage_GetPixelColor(second, static_cast<unsigned>(x), row, &pb);
            const int distance = std::abs(pa.rgbRed - pb.rgbRed) + std::abs(pa.rgbGreen - pb.rgbGreen) +
                                 std::abs(pa.rgbBlue - pb.rgbBlue);
            if (distance > 60) ++count;
        }
    }
    if (first != nullptr) FreeImage_Unload(first);
    if (second != nullptr) FreeImage_Unload(second);
    return count;
}

// The widget's rectangle in the window (design units), its parents' positions added; empty for null.
inline ofRectangle windowRect(const Widget* widget) {
    if (widget == nullptr) return {};
    ofRectangle rect = widget->getRect();
    for (const Widget* parent = widget->getParent(); parent != nullptr; parent = parent->getParent()) {
        rect.x += parent->getRect().x;
        rect.y += parent->getRect().y;
    }
    return rect;
}

// The middle of an element picture's card: its picture without the frame and the name.
inline ofRectangle innerPart(const ofRectangle& card) {
    return {card.x + card.width * 0.25f, card.y + card.height * 0.15f, card.width * 0.5f, card.height * 0.4f};
}

// A fixture with the window of its size (none until useSize when made with 0 x 0), the screen
// scaler restored afterwards, a scratch user folder named after tag, and the source folder current.
class WindowTest : public ::testing::Test {
  protected:
    WindowTest(std::string tag, int width, int height) : tag(std::move(tag)), width(width), height(height) {}

    void SetUp() override {
        saved = ScreenScaler::instance();
        if (width > 0 && height > 0) useSize(width, height);
        user = fs::temp_directory_path() / ("zentri-" + tag + "-window-" + std::to_string(getpid()));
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
    // Draws from now on in a window of w x h, the screen scaler set to it.
    void useSize(int w, int h) {
        width = w;
        height = h;
        useWindow(w, h, tag);
        ScreenScaler::instance().screenWidth = w;
        ScreenScaler::instance().screenHeight = h;
        ScreenScaler::instance().contentScale = 1.0f;
    }
    // The program on the bundled data, started and on its main menu.
    void launch() {
        setUpOnBundledData(program, app, user.string());
        ASSERT_EQ(app->startProblem(), "");
        app->startGame();
        ASSERT_TRUE(reach("MainMenu"));
        // The main menu asks the first player's name before anything else.
        if (!firstName.empty()) ASSERT_EQ(answerFirstName(*app, firstName, [this] { frames(1); }), "");
    }
    // The main game started from the main menu; its groups screen is on its way.
    void playMainGame() {
        CommandDispatcher::instance()->send(Command("play_episode", {"main_game"}, ""));
        frames(30);
        CommandDispatcher::instance()->send(Command("game_layout", {}, ""));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            double dt = 16.0;
            app->update(dt);
            draw();
        }
    }
    void draw() {
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ofSetupScreen(width, height);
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
        EXPECT_TRUE(saveFrameAsPng(width, height, file.string())) << file;
        return file;
    }
    void tap(const ofPoint& p) {
        app->touchDown(p);
        frames(1);
        app->touchUp(p);
        frames(1);
    }
    // The dialog on top: the Application's last open one, else the screen's own.
    Widget* topDialog() const {
        if (!app->getOpenDialogs().empty()) return app->getOpenDialogs().back().get();
        Layout* screen = app->getCurrentLayout();
        if (screen == nullptr || screen->getOpenDialogs().empty()) return nullptr;
        return screen->getOpenDialogs().back();
    }
    // Frames until no screen switch runs and no dialog comes or goes; false when they keep on.
    bool calm(int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            const auto* dialog = dynamic_cast<const Dialog*>(topDialog());
            if (!app->getNavigation().isBusy() && (dialog == nullptr || !dialog->isAnimating())) return true;
            frames(1);
        }
        return false;
    }
    // Taps the middle of the visible widget of that name below root; false without one.
    bool tapOn(Widget* root, const std::string& name) {
        Widget* target = root != nullptr ? root->findChild(name, true) : nullptr;
        if (target == nullptr || !target->isVisible()) return false;
        tap(centre(windowRect(target)));
        return true;
    }
    // After back on a reaction's result with news for the planet: the planet comes, atPlanet looks
    // at it once it stands, and its way back leads to the groups screen. The planet's first way
    // back ever starts the first hidden-object game, whose box is closed, and goes back through
    // the menus to the play menu, whose play returns to the game. Whether the planet and then the
    // groups came; a failure says where the way stopped.
    bool fromThePlanetToTheGroups(const std::function<void()>& atPlanet = nullptr) {
        if (!reach("Planet")) {
            ADD_FAILURE() << "back on the result led to " << app->getNavigation().currentName();
            return false;
        }
        frames(60);
        if (atPlanet) atPlanet();
        for (int step = 0; step < 8; ++step) {
            if (!calm()) break;
            frames(10);
            const std::string now = app->getNavigation().currentName();
            if (now == "Groups") return true;
            Layout* screen = app->getCurrentLayout();
            Widget* dialog = topDialog();
            bool pressed = false;
            if (dialog != nullptr) {
                for (const char* name : {"close", "right", "middle", "left"})
                    pressed = pressed || tapOn(dialog, name);
            } else if (now == "PlayMenu") {
                Widget* tile = screen != nullptr ? screen->findChild("main_game_1", true) : nullptr;
                pressed = tapOn(tile != nullptr ? tile : screen, "play");
            } else if (now == "Teaser") {
                pressed = tapOn(screen, "continue");
            } else {
                for (const char* name : {"back", "back_main", "leave"}) pressed = pressed || tapOn(screen, name);
            }
            if (!pressed) {
                ADD_FAILURE() << "no way back on " << now;
                return false;
            }
            // The press is answered: another screen or another dialog.
            for (int i = 0; i < 600 && app->getNavigation().currentName() == now && topDialog() == dialog; ++i)
                frames(1);
        }
        ADD_FAILURE() << "the planet's way back ended on " << app->getNavigation().currentName();
        return false;
    }
    bool differs(const fs::path& a, const fs::path& b, const ofPoint& p) const {
        return inprocess::differs(a, b, p, width, height);
    }
    static ofPoint centre(const ofRectangle& r) { return ofPoint(r.x + r.width / 2, r.y + r.height / 2); }

    std::string tag;
    int width = 0;
    int height = 0;
    ScreenScaler saved;
    fs::path user;
    // The name given at the first start; empty leaves the question open.
    std::string firstName = "Tess";
    fs::path shots;
    fs::path previousFolder;
    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
};

}  // namespace inprocess
