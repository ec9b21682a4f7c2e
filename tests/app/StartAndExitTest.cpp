// The start of the game behind the splash, on the splash's worker as in the program, while the
// window is closed or loses and regains the focus.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "app/BundledDataFixture.h"
#include "app/BundledSetUp.h"
#include "app/LinuxZAApp.h"
#include "app/SavedProgress.h"
#include "app/WinSplash.h"
#include "foundation/Config.h"
#include "platform/linux/LinuxDevice.h"
#include "sound/MusicManager.h"
#include "ui/layouts/LayoutManager.h"

namespace fs = std::filesystem;

namespace {

class StartTest : public BundledFolderTest {
  protected:
    StartTest() : BundledFolderTest("start") {}
    void TearDown() override {
        program.reset();
        BundledFolderTest::TearDown();
    }

    // Set-up, then splash frames until its worker runs the start.
    void beginStart() {
        setUpOnBundledData(program, app, user.string());
        ASSERT_EQ(app->startProblem(), "");
        ASSERT_TRUE(app->beginSplash());
        auto* splash = dynamic_cast<WinSplash*>(app->getLayoutManager()->getLayout("WinSplash"));
        ASSERT_NE(splash, nullptr);
        for (int i = 0; i < 100 && !splash->isStartBegun(); ++i) frame();
        ASSERT_TRUE(splash->isStartBegun());
    }
    // One frame of the program: the splash while it shows, then the Application.
    bool frame(double ms = 16.0) {
        double dt = ms;
        const bool splash = app->updateSplash(dt);
        dt = ms;
        app->update(dt);
        return splash;
    }
    // As the window's close: the focus goes, then the application object with the Application.
    void close() {
        app->onFocusLost();
        program.reset();
        app = nullptr;
    }

    std::unique_ptr<LinuxZAApp> program;
    Application* app = nullptr;
};

// The save of an older release: no save version.
constexpr char kOlderSave[] = "<?xml version=\"1.0\"?>\n<Save completed=\"0\"/>\n";

int saveVersionOf(const fs::path& file) {
    std::string text;
    LinuxDevice device;
    if (!device.loadFile(file.string(), text)) return -1;
    TiXmlDocument document;
    document.Parse(text.c_str());
    const TiXmlElement* root = document.RootElement();
    int version = -1;
    if (root != nullptr) root->QueryIntAttribute("save_version", &version);
    return version;
}

TEST_F(StartTest, ClosedAtAnyPointOfTheStartItEndsCleanlyAndKeepsItsSaves) {
    for (const int ms : {0, 50, 150, 300}) {
        SCOPED_TRACE("closed " + std::to_string(ms) + " ms into the start");
        fs::remove_all(user);
        fs::create_directories(user / "default");
        ASSERT_TRUE(LinuxDevice().saveFile((user / "default" / "main_game_1_save.xml").string(), kOlderSave));
        ASSERT_NO_FATAL_FAILURE(beginStart());
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        close();

        EXPECT_EQ(unreadableSaves(user), "");
        // What the start and the close wrote in the background is on disk: the older save brought
        // up to date with its start elements, and the end of the session.
        EXPECT_EQ(saveVersionOf(user / "default" / "main_game_1_save.xml"), 2);
        EXPECT_FALSE(openedElements(user / "default").empty());
        LinuxDevice device;
        std::string settings;
        ASSERT_TRUE(device.loadFile((user / "default" / "config.txt").string(), settings));
        EXPECT_NE(settings.find("social_net_session_end"), std::string::npos);
    }
}

// Focus changes while the worker loads touch only what the start has made ready, and GL is called
// on the drawing thread alone; run under ThreadSanitizer, which reports any access that the threads
// do not order.
using StartConcurrency = StartTest;

TEST_F(StartConcurrency, FocusFlipsThroughTheWholeStartRaceWithNothing) {
    ASSERT_NO_FATAL_FAILURE(beginStart());
    int flipsWhileLoading = 0;
    // The pictures are decoded by the image loader in its own time: frames are bounded in time too.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int i = 0; i < 1000000 && std::chrono::steady_clock::now() < deadline &&
                    (frame() || !app->isGameStarted() || !app->isEmpty());
         ++i) {
        if (app->isGameStarted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Several changes a frame while the worker loads, as a window switched away from and back
        // quickly.
        for (int flip = 0; flip < 4 && !app->isGameStarted(); ++flip) {
            ++flipsWhileLoading;
            app->onFocusLost();
            app->onFocusGained();
        }
    }
    EXPECT_GT(flipsWhileLoading, 10);
    ASSERT_TRUE(app->isGameStarted());
    // The loss that comes last silences the music the start set up, as any later one does.
    app->onFocusLost();
    ASSERT_NE(app->getMusicManager(), nullptr);
    EXPECT_FALSE(app->getMusicManager()->appState());
    app->onFocusGained();
    EXPECT_EQ(app->getMusicManager()->appState(), app->getConfig()->getBool("options_music"));
    for (int i = 0; i < 500 && app->getNavigation().currentName() != "MainMenu"; ++i) frame();
    EXPECT_EQ(app->getNavigation().currentName(), "MainMenu");
    // The group and element pictures the worker asked for were decoded beside the frames and
    // every texture was made on this thread: the worker and the loader made no GL call.
    EXPECT_GT(app->startPictures().requestedCount(), 0u);
    EXPECT_EQ(app->startPictures().uploadedCount(), app->startPictures().requestedCount());
    EXPECT_EQ(gl.foreignCalls(), std::vector<std::string>());
}

}  // namespace
