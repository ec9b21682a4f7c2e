/*
 * Drives the Linux application object and its window without a display: a recording core writes
 * down the calls it gets, and a fake window system writes down what the window asks of it. Input,
 * focus, time and resizes go in at the object, and the tests compare the lines that come out in
 * the shared log. The kit keeps one current window, so a test that sets up a window of its own
 * puts the fixture's back at the end. The core is owned by the application object, and the raw
 * pointer to it is good only while that object lives.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FakeGlutSystem.h"
#include "RecordingCore.h"
#include "app/AppGlutWindow.h"
#include "app/LinuxZAApp.h"
#include "foundation/Aes.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofAppRunner.h"
#include "kit/ofUtils.h"
#include "platform/FileAccess.h"
#include "platform/linux/EncipheredSave.h"
#include "platform/linux/LinuxDevice.h"
#include "sound/LinuxSoundFactory.h"

namespace fs = std::filesystem;

namespace {

using Log = std::vector<std::string>;

// Counts the events of one name and keeps the last one's sender and user data.
class EventCounter : public EventListener {
  public:
    // The dispatcher is handed a bare pointer to this counter, so the destructor has to take it
    // off again. A counter must exist before the action whose events it is to count.
    explicit EventCounter(const char* name) { EventDispatcher::instance()->addListener(name, this); }
    ~EventCounter() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        ++count;
        sender = event->sender;
        // The user data is read as an int, so mode means something only for events that carry one.
        // It stays -1 until such an event has come.
        if (event->userData) mode = *static_cast<int*>(event->userData);
        return false;
    }
    int count = 0;
    const void* sender = nullptr;
    int mode = -1;
};

// The application object over a recording Application, in a window over the fake system, with
// its per-user folder in a scratch folder.
class ApplicationObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart. Whatever an earlier run left
        // under the same name is removed before the folder is made.
        scratch = fs::temp_directory_path() /
                  ("zentri-app-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        // Set before the application's setup, which puts the per-user folder below this directory.
        setenv("XDG_DATA_HOME", scratch.c_str(), 1);
        ofSetupOpenGL(&window, 1024, 768, 0);
        auto recorder = std::make_unique<RecordingCore>(&log);
        // Taken before the recorder is moved into the application. From then on the application
        // owns it, and core dangles once app is reset.
        core = recorder.get();
        window.setSettings(core->getConfig());
        app = std::make_unique<LinuxZAApp>(std::move(recorder), &fit);
        app->windowWidth = 1024;
        app->windowHeight = 768;
        fit.screenWidth = 1024;
        fit.screenHeight = 768;
        // A new scaler skips its first notification. Clearing the flag makes the very first resize
        // of these tests count.
        fit.firstResize = false;
        // Time stands still until a test adds to now.
        app->setClock([this] { return now; });
    }

    void TearDown() override {
        // The application goes first, while the window, the scaler and the log it uses are still
        // there. Its core writes a last line into the log as it is destroyed.
        app.reset();
        ofSetupOpenGL(nullptr, 0, 0, 0);
        fs::remove_all(scratch);
    }

    fs::path scratch;
    FakeGlutSystem system;
    // Declared after system, whose address it takes, so it is also destroyed before it.
    AppGlutWindow window{&system};
    ScreenScaler fit;
    Log log;
    RecordingCore* core = nullptr;
    std::unique_ptr<LinuxZAApp> app;
    uint32_t now = 1000;
};

TEST_F(ApplicationObjectTest, SetupMakesTheDeviceAndTheUserFolderThenSetsTheApplicationUp) {
    // Listening starts before setup, because setup itself announces the screen size once.
    EventCounter resized(event_names::kEventScreenResized);
    app->setup();
    ASSERT_NE(app->device(), nullptr);
    EXPECT_EQ(gDevice, app->device());
    EXPECT_EQ(gDevice->getGameType(), GAME_TYPE_PAID);
    EXPECT_EQ(app->getGameId(), "ZentriAltoHOG");
    EXPECT_EQ(core->userFolder, (scratch / "Hollin" / "ZentriAltoHOG").string());
    EXPECT_TRUE(fs::is_directory(core->userFolder));
    EXPECT_NE(dynamic_cast<LinuxSoundFactory*>(SoundFactory::get()), nullptr);
    EXPECT_EQ(log, (Log{"setup"}));
    EXPECT_EQ(resized.count, 1);
    EXPECT_EQ(resized.sender, &fit);
    EXPECT_EQ(system.calls.back(), "title Zentri Alto: Ember Vault");  // the device names the window
}

TEST_F(ApplicationObjectTest, TheWindowModeComesFromTheStoredSetting) {
    struct Case {
        const char* stored;  // null: no such key
        int mode;
    };
    // A missing key and "0" both give full screen, mode 1; only "1" gives a window, mode 0. After
    // setup the setting agrees with the mode in all three cases.
    for (const Case c : {Case{nullptr, 1}, Case{"1", 0}, Case{"0", 1}}) {
        FakeGlutSystem other;
        AppGlutWindow w(&other);
        ofSetupOpenGL(&w, 1024, 768, 0);
        auto recorder = std::make_unique<RecordingCore>(&log);
        if (c.stored) recorder->config.setString("Windowed", c.stored);
        w.setSettings(recorder->getConfig());
        // Taken while recorder still points to the core. The reference stays good after the move,
        // since the core itself stays where it is and object keeps it alive.
        Config& config = recorder->config;
        LinuxZAApp object(std::move(recorder), &fit);
        EventCounter changed(event_names::kEChangeWindowMode);
        object.setup();
        EXPECT_EQ(w.getWindowMode(), c.mode) << (c.stored ? c.stored : "none");
        EXPECT_EQ(config.getBool("Windowed"), c.mode == 0);
        EXPECT_EQ(changed.count, 1);
        EXPECT_EQ(changed.mode, c.mode);
    }
    // The windows of the loop are gone by now, so the kit is pointed back to the fixture's window.
    ofSetupOpenGL(&window, 1024, 768, 0);
}

// The saves are enciphered with the data folder's setting "save_file_key" when it gives one (the
// device is made before the player's settings, which it reads), else with the built-in key.
TEST_F(ApplicationObjectTest, TheSaveKeyIsTheDataFoldersSettingWhenItGivesOneElseTheBuiltInKey) {
    struct Case {
        const char* setting;  // null: no such line
        const char* key;
    };
    // The data folder is found from the current directory, so each case runs in a folder of its
    // own and the old directory is put back afterwards.
    const fs::path before = fs::current_path();
    for (const Case c : {Case{nullptr, "Maple-Orbit 7 Lantern 93"},
                         Case{"Another-key-of-24-chars!", "Another-key-of-24-chars!"}}) {
        SCOPED_TRACE(c.key);
        const fs::path run = scratch / (c.setting ? "given" : "default");
        fs::create_directories(run / "data");
        std::ofstream(run / "data" / "config.txt")
            << "version 1\n" << (c.setting ? std::string("save_file_key ") + c.setting + "\n" : std::string());
        fs::current_path(run);
        // Follows the change of directory, so that the data path is worked out for the new one.
        ofResetDataPathRoot();
        FakeGlutSystem other;
        AppGlutWindow w(&other);
        ofSetupOpenGL(&w, 1024, 768, 0);
        {
            // The inner block ends the object before the directory changes back and before its
            // window goes.
            LinuxZAApp object(std::make_unique<RecordingCore>(&log), &fit);
            object.setup();
            ASSERT_NE(object.device(), nullptr);
            // 40 bytes are two AES blocks of 16 and a rest of 8, so the round trip also has to
            // bring back a text that doesn't fill its last block.
            const std::string text(40, 'k');
            const std::string path = (run / "save.xml").string();
            ASSERT_TRUE(object.device()->saveFile(path, text));
            AesKeySchedule key;
            // A 192-bit key is 24 bytes, which is the length of both keys in the table.
            aesExpandKey(192, reinterpret_cast<const uint8_t*>(c.key), key);
            std::string bytes;
            ASSERT_TRUE(fileaccess::readWhole(path, bytes));
            // The file's own bytes are deciphered here with the expected key, not read back
            // through the device, so a wrong key on the device's side can't cancel itself out.
            EXPECT_EQ(enciphered_save::decode(key, bytes), text);
        }
        fs::current_path(before);
    }
    ofSetupOpenGL(&window, 1024, 768, 0);
}

TEST_F(ApplicationObjectTest, EveryModeCallStoresTheModeAndAnnouncesIt) {
    EventCounter changed(event_names::kEChangeWindowMode);
    Config& config = *core->getConfig();
    window.setFullscreen(true);
    EXPECT_FALSE(config.getBool("Windowed"));
    window.setFullscreen(true);  // no change, still stored and announced
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(changed.mode, 1);
    // From full screen the toggle goes to mode 0, and the setting turns true along with it.
    window.toggleFullscreen();
    EXPECT_TRUE(config.getBool("Windowed"));
    EXPECT_EQ(changed.mode, 0);
    EXPECT_EQ(changed.count, 3);
}

TEST_F(ApplicationObjectTest, InGameModeWindowedIsStoredAsFalse) {
    FakeGlutSystem other;
    AppGlutWindow game(&other);
    game.setupOpenGL(1024, 768, 2);
    Config config;
    // Starts as true, so the false read at the end must have been written by the call.
    config.setBool("Windowed", true);
    game.setSettings(&config);
    // Asking for a window leaves game mode at 2. What is stored is whether the resulting mode is
    // 0, not what was asked for, hence false.
    game.setFullscreen(false);
    EXPECT_EQ(game.getWindowMode(), 2);
    EXPECT_FALSE(config.getBool("Windowed"));
    ofSetupOpenGL(&window, 1024, 768, 0);
}

TEST_F(ApplicationObjectTest, UpdateHandsTheWholeTimeSinceThePreviousUpdate) {
    app->setup();
    log.clear();
    // The clock stands at 1000 during setup, so the first update gets 1016 - 1000 = 16.
    now += 16;
    app->update();
    now += 3600000;  // an hour away: the step is not limited
    app->update();
    EXPECT_EQ(log, (Log{"update 16", "update 3600000"}));
}

TEST_F(ApplicationObjectTest, FocusReachesTheApplicationOnlyAfterSetup) {
    // Before setup the call is dropped, not kept for later: the log after setup holds just the two
    // calls made then.
    app->focusLost();
    EXPECT_TRUE(log.empty());
    app->setup();
    log.clear();
    app->focusLost();
    app->focusRegained();
    EXPECT_EQ(log, (Log{"focusLost", "focusGained"}));
}

TEST_F(ApplicationObjectTest, PointsAreConvertedToDesignCoordinates) {
    // 2048 x 1024 fitted into 1024 x 768: scale 0.5, bars of 128 pixels above and below.
    fit.designWidth = 2048;
    fit.designHeight = 1024;
    fit.update();
    ASSERT_EQ(fit.fitScale, 0.5f);
    ASSERT_EQ(fit.offsetY, 128u);
    // x is divided by the scale, y loses the bar first: 512 / 0.5 = 1024 and (384 - 128) / 0.5 =
    // 512. The drag at y 127 lies one pixel inside the upper bar and gives (127 - 128) / 0.5 = -2,
    // so points in the bars are passed on unclamped.
    app->mousePressed(512, 384, 0);
    app->mouseDragged(0, 127, 0);
    app->mouseReleased(1024, 640, 0);
    app->mousePressed(100, 200, 2);  // any other button: a list of one touch
    app->mouseReleased(100, 200, 2);
    // The form without a point adds nothing to the log.
    app->mouseReleased();
    EXPECT_EQ(log, (Log{"touchDown 1024.0,512.0", "touchMove 0.0,-2.0", "touchUp 2048.0,1024.0",
                        "touchesBegan 200.0,144.0", "touchUp 200.0,144.0"}));
}

// A notch is a distance: scaled into design units, never moved by the letterbox bars, so a notch up
// and a notch down turn equally far. The point's x is a place, converted as one.
TEST_F(ApplicationObjectTest, WheelStepIsScaledButNeverOffsetByTheBars) {
    struct Case {
        uint32_t designWidth, designHeight, windowWidth, windowHeight;
        float contentScale;
        float notch;  // design units of one notch: 64 window pixels over the window's fit
    };
    // The fit is the smaller of the two ratios. For 1366 x 768 in 1920 x 1200 these are 1.4056 and
    // 1.5625, so a notch is 64 / 1.4056 = 45.533 units. The content scale of 2 must not change
    // that.
    const Case cases[] = {
        {512, 384, 1024, 768, 1.0f, 32.0f},       // twice the design, no bars
        {1366, 768, 1366, 768, 1.0f, 64.0f},      // the design size
        {1366, 768, 1920, 1200, 1.0f, 45.533f},   // bars above and below
        {1366, 768, 1920, 1200, 2.0f, 45.533f},   // the same with the double image set
        {1366, 768, 1600, 1200, 1.0f, 54.640f},   // tall bars
        {1024, 768, 1920, 1080, 1.0f, 45.511f},   // bars left and right
        {768, 1024, 1920, 1080, 1.0f, 60.681f},   // portrait design in a wide window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.designWidth) + "x" + std::to_string(c.designHeight) + " in " +
                     std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight) + " at " +
                     std::to_string(c.contentScale));
        fit.designWidth = c.designWidth;
        fit.designHeight = c.designHeight;
        fit.screenWidth = c.windowWidth;
        fit.screenHeight = c.windowHeight;
        fit.contentScale = c.contentScale;
        fit.update();
        log.clear();
        const int middle = static_cast<int>(c.windowWidth / 2);
        app->mouseWheel(middle, -64);
        app->mouseWheel(middle, 64);
        ASSERT_EQ(core->wheels.size(), 2u);
        const ofPoint up = core->wheels[0];
        const ofPoint down = core->wheels[1];
        // Emptied in every pass, or the size check of the next case would see four entries.
        core->wheels.clear();
        // The table's values are rounded to three decimals, hence the tolerance.
        EXPECT_NEAR(up.y, -c.notch, 2e-3);
        EXPECT_NEAR(down.y, c.notch, 2e-3);
        EXPECT_NEAR(up.x, static_cast<float>(c.designWidth) / 2.0f, 0.5f) << "the middle of the window";
        EXPECT_EQ(up.x, down.x);
    }
}

TEST_F(ApplicationObjectTest, HoverIsKeptOutOfTheRightAndBottomBorders) {
    app->mouseMoved(958, 677);
    app->mouseMoved(959, 678);
    // The point is pulled back to 959,678, the last one allowed in this window, and the hover is
    // still sent.
    app->mouseMoved(1023, 767);
    EXPECT_EQ(log, (Log{"hover 958.0,677.0", "hover 959.0,678.0", "hover 959.0,678.0"}));
}

TEST_F(ApplicationObjectTest, ScreenResizesAreAnnouncedExceptTheSkippedOne) {
    // A scaler of its own, because the fixture's has its first notification already marked as
    // used.
    ScreenScaler fresh;
    LinuxZAApp object(std::make_unique<RecordingCore>(&log), &fresh);
    EventCounter resized(event_names::kEventScreenResized);
    object.windowResized(800, 600);  // the scaler skips its first notification
    EXPECT_EQ(resized.count, 0);
    object.windowResized(1366, 768);
    EXPECT_EQ(resized.count, 1);
    EXPECT_EQ(resized.sender, &fresh);
    EXPECT_EQ(fresh.screenWidth, 1366u);
    EXPECT_EQ(object.windowHeight, 768);
}

struct KeyStep {
    bool press;
    int key;
};

// The object remembers which keys are held, so a later call of play goes on from the state the
// earlier one left.
void play(LinuxZAApp& object, std::initializer_list<KeyStep> steps) {
    for (const KeyStep& s : steps) {
        if (s.press) {
            object.keyPressed(s.key);
        } else {
            object.keyReleased(s.key);
        }
    }
}

TEST_F(ApplicationObjectTest, AltF4EndsTheProgramWithoutPassingTheKey) {
    for (int alt : {372, 373, 1281, 1282}) {
        FakeGlutSystem other;
        AppGlutWindow w(&other);
        w.setupOpenGL(1024, 768, 0);
        // The application object of the previous pass logged its own end when it was destroyed;
        // that line must not count for this case.
        log.clear();
        LinuxZAApp object(std::make_unique<RecordingCore>(&log), &fit);
        play(object, {{true, alt}, {true, 260}});
        EXPECT_TRUE(other.contains("leave")) << alt;
        EXPECT_EQ(log, (Log{"keyPressed " + std::to_string(alt)})) << alt;
    }
    ofSetupOpenGL(&window, 1024, 768, 0);
}

TEST_F(ApplicationObjectTest, F4AloneAfterAltWasReleasedReachesTheApplication) {
    play(*app, {{true, 372}, {false, 372}, {true, 260}});
    EXPECT_FALSE(system.contains("leave"));
    EXPECT_EQ(log, (Log{"keyPressed 372", "keyReleased 372", "keyPressed 260"}));
    // The release has cleared the Alt flag, so F4 is an ordinary key again. It is still held, as
    // no release was played for it.
    EXPECT_FALSE(app->leftAltHeld);
    EXPECT_TRUE(app->f4Held);
}

TEST_F(ApplicationObjectTest, RightAltWithEnterSwitchesFullScreen) {
    play(*app, {{true, 373}, {true, 13}});
    EXPECT_EQ(window.getWindowMode(), 1);
    EXPECT_EQ(log, (Log{"keyPressed 373"}));
    // Only the press of Enter was kept back; its release reaches the core like any other.
    play(*app, {{false, 13}, {false, 373}});
    EXPECT_EQ(log, (Log{"keyPressed 373", "keyReleased 13", "keyReleased 373"}));
}

TEST_F(ApplicationObjectTest, LeftAltWithEnterPassesEnterOn) {
    play(*app, {{true, 372}, {true, 13}});
    EXPECT_EQ(window.getWindowMode(), 0);
    EXPECT_EQ(log, (Log{"keyPressed 372", "keyPressed 13"}));
}

TEST_F(ApplicationObjectTest, TheDeviceDrivesTheWindow) {
    app->setup();
    // Setup found no stored setting and chose full screen, so the device's switch leads to a
    // window.
    ASSERT_EQ(window.getWindowMode(), 1);
    gDevice->switchFullscreen();
    EXPECT_EQ(window.getWindowMode(), 0);
    EXPECT_TRUE(core->config.getBool("Windowed"));
    app->device()->minimizeWindow();
    EXPECT_TRUE(system.contains("iconify"));
    gDevice->quit();
    EXPECT_TRUE(system.contains("leave"));
}

TEST_F(ApplicationObjectTest, TheApplicationGoesBeforeTheDevice) {
    app->setup();
    // TearDown resets app again, which does nothing on an empty pointer.
    app.reset();
    EXPECT_EQ(log.back(), "core destroyed");
    EXPECT_EQ(gDevice, nullptr);
}

TEST_F(ApplicationObjectTest, ASecondDeviceReplacesTheFirst) {
    app->createDevice();
    // The global pointer must end at the second device: the end of the first may not leave it null
    // or pointing at the old one.
    app->createDevice();
    EXPECT_EQ(gDevice, app->device());
}

}  // namespace
