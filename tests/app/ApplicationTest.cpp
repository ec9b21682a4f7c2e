#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/ScreenState.h"
#include "ui/dialogs/JMessageBox.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "graphics/ScreenScaler.h"
#include "ui/layouts/Layout.h"
#include "ui/layouts/LayoutManager.h"

namespace fs = std::filesystem;

namespace {

// A widget that takes every touch inside it and logs what reaches it.
struct Catcher : Widget {
    static inline std::vector<std::string>* log = nullptr;
    bool touchDown(const ofPoint&) override { return record("down"), true; }
    void touchUp(const ofPoint&) override { record("up"); }
    void touchMoved(const ofPoint&) override { record("move"); }
    bool hover(const ofPoint&) override { return record("hover"), true; }
    bool mouseWheel(const ofPoint&) override { return record("wheel"), true; }
    bool touchesBegan(const TouchMap&) override { return record("touches"), true; }
    void keyPressed(int key) override { record("key " + std::to_string(key)); }
    void record(const std::string& what) {
        if (log != nullptr) log->push_back(getName() + " " + what);
    }
};

// A screen that logs the releases it is handed.
struct RecordingScreen : Layout {
    void touchUp(const ofPoint& p) override {
        if (Catcher::log != nullptr) Catcher::log->push_back(getName() + " released");
        Layout::touchUp(p);
    }
};

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A data folder with two shapes, one image set each, and three screens.
class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ObjectFactory::instance()->registerClass<Catcher>("TestCatcher");
        ObjectFactory::instance()->registerClass<RecordingScreen>("TestRecordingScreen");
        Catcher::log = &log;
        root = fs::temp_directory_path() / ("zentri-application-" + std::to_string(getpid()));
        fs::remove_all(root);
        const std::string layouts = R"(<Layouts>
            <Layout name="MainMenu" xml="menu.xml" class="TestRecordingScreen"/>
            <Layout name="Other" xml="other.xml"/>
            <Layout name="Quest" xml="menu.xml"/>
          </Layouts>)";
        for (const char* aspect : {"1366x768", "1024x768"}) {
            write(root / "aspect" / aspect / "layouts.xml", layouts);
            write(root / "aspect" / aspect / "menu.xml",
                  R"(<Layout><TestCatcher name="menu" x="0" y="0" width="1366" height="768"/></Layout>)");
            write(root / "aspect" / aspect / "other.xml",
                  R"(<Layout><TestCatcher name="other" x="0" y="0" width="1366" height="768"/></Layout>)");
            write(root / "aspect" / aspect / "message_box" / "message_box.xml",
                  R"(<Widget width="400" height="200"><Widget name="message_field" width="400" height="150"/></Widget>)");
            write(root / "aspect" / aspect / "quest.xml",
                  R"(<Layout><TestCatcher name="quest" x="0" y="0" width="1366" height="768"/></Layout>)");
        }
        write(root / "resolution" / "1366x768" / "fontconfig.xml", "<Fonts/>");
        write(root / "resolution" / "1366x768" / "fallback.xml",
              R"(<Fallback><Resolution value="683x384" upscale="2"/></Fallback>)");
        write(root / "resolution" / "2732x1536" / "fontconfig.xml", "<Fonts/>");
        write(root / "resolution" / "1024x768" / "fontconfig.xml", "<Fonts/>");
        fs::create_directories(root / "user");
        saved = ScreenScaler::instance();
    }
    void TearDown() override {
        app.reset();
        ScreenScaler::instance() = saved;
        Catcher::log = nullptr;
        fs::remove_all(root);
    }

    // Set-up for a window of that size, then the start of the game, then one frame.
    void start(uint32_t windowWidth = 1366, uint32_t windowHeight = 768) {
        ScreenScaler& scaler = ScreenScaler::instance();
        scaler.screenWidth = windowWidth;
        scaler.screenHeight = windowHeight;
        scaler.contentScale = 1.0f;
        app = std::make_unique<Application>();
        // A clock that stands still: the set-up budget never runs out, however loaded the machine.
        app->setClock([] { return uint32_t{1000}; });
        app->setResourceRoot(root.string() + "/");
        app->setUserFolder((root / "user").string());
        app->setup();
        app->startGame();
        frame();
    }
    void frame(double ms = 16.0) {
        double dt = ms;
        app->update(dt);
    }

    fs::path root;
    ScreenScaler saved;
    std::vector<std::string> log;
    std::unique_ptr<Application> app;
};

TEST_F(ApplicationTest, PathsFollowTheRootTheUserFolderAndTheChosenFolders) {
    app = std::make_unique<Application>();
    app->setResourceRoot("data///");
    app->setUserFolder("/home/u/Hollin/ZentriAltoHOG/");
    EXPECT_EQ(app->getResourcePath("layouts.xml"), "data/layouts.xml");
    EXPECT_EQ(app->getResourcePath(""), "data");
    EXPECT_EQ(app->getResourcePath("/sounds/a.wav"), "data/sounds/a.wav");
    EXPECT_EQ(app->getResourcePath("\\odd"), "data\\odd");
    // Names from the top of the resources find the file in the data folder itself.
    EXPECT_EQ(app->getResourcePath("data/config.txt"), "data/config.txt");
    EXPECT_EQ(app->getUserFilePath("config.txt"), "/home/u/Hollin/ZentriAltoHOG/config.txt");
    EXPECT_EQ(app->getResolutionPath("fontconfig.xml"), "");  // no image manager yet
}

TEST_F(ApplicationTest, SetupChoosesTheAspectAndTheImageSetForTheWindow) {
    start(1920, 1080);
    const ScreenScaler& scaler = ScreenScaler::instance();
    EXPECT_EQ(app->getAspectFolder(), "1366x768");
    EXPECT_EQ(scaler.designWidth, 1366u);
    EXPECT_EQ(scaler.designHeight, 768u);
    EXPECT_FLOAT_EQ(scaler.contentScale, 2.0f);
    EXPECT_EQ(app->getResolutionPath("fontconfig.xml"), root.string() + "/resolution/2732x1536/fontconfig.xml");
    EXPECT_EQ(app->getAspectPath("menu.xml"), root.string() + "/aspect/1366x768/menu.xml");
    EXPECT_EQ(app->getDialogLayer().getRect(), ofRectangle(0, 0, 1366, 768));
    ASSERT_NE(app->getLayoutManager(), nullptr);
    EXPECT_EQ(app->getLayoutManager()->getEntries().size(), 3u);
    ASSERT_NE(app->getConfig(), nullptr);
    EXPECT_FALSE(app->getConfig()->getString("notify_first_run_time").empty());

    app.reset();
    start(1280, 1024);
    EXPECT_EQ(app->getAspectFolder(), "1024x768");
    EXPECT_EQ(app->getResolutionPath("x.png"), root.string() + "/resolution/1024x768/x.png");
    // The 4:3 set has no fallback file: only its own level.
    EXPECT_EQ(app->getImageManager()->getResolutionCount(), 1);
}

TEST_F(ApplicationTest, TheStartQueuesItsStepsAndEntersTheMainMenu) {
    start();
    EXPECT_TRUE(app->isGameStarted());
    EXPECT_EQ(app->getSetupBudget(), Application::kStartedSetupBudgetMs);
    EXPECT_TRUE(app->isEmpty());
    frame();
    EXPECT_EQ(app->getNavigation().currentName(), "MainMenu");
    ASSERT_NE(app->getCurrentLayout(), nullptr);
    EXPECT_FALSE(app->isSetupJustDone());
    // The Application takes the commands that name no handler.
    CommandDispatcher::instance()->send(Command("layout", {"Other"}, ""));
    frame();
    EXPECT_EQ(app->getNavigation().currentName(), "Other");
    CommandDispatcher::instance()->send(Command("layout", {"back"}, ""));
    frame();
    EXPECT_EQ(app->getNavigation().currentName(), "MainMenu");
}

TEST_F(ApplicationTest, PointerGoesToTheDialogLayerFirstAndToASettledScreen) {
    start();
    frame();
    auto* dialog = new Catcher();
    dialog->setName("dialog");
    dialog->setRect(ofRectangle(0, 0, 200, 200));
    dialog->setOwned(true);

    EXPECT_TRUE(app->takesTouches());
    app->touchDown({10, 10});
    app->touchUp({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"menu down", "MainMenu released", "menu up"}));

    // With a dialog open the screen sees nothing; once it closes, the release reaches the screen
    // without a press before it.
    log.clear();
    app->getDialogLayer().setRect(ofRectangle(0, 0, 1366, 768));
    app->getDialogLayer().addChild(dialog);
    app->touchDown({10, 10});
    app->getDialogLayer().removeChild(dialog);
    app->touchUp({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog down", "MainMenu released"}));

    // While a switch is pending the screen sees nothing.
    log.clear();
    app->gotoLayout("Other", "crossfade");
    // And says so, for a driver that waits before it taps.
    EXPECT_FALSE(app->takesTouches());
    EXPECT_NE(describeScreen(*app).find("\ninput takes=0\n"), std::string::npos);
    app->touchDown({10, 10});
    app->hover({10, 10});
    app->keyPressed('k');
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app->getPointerPosition(), ofPoint(10, 10));
}

TEST_F(ApplicationTest, TheWheelReachesTheScreenWhenTheDialogLayerDoesNotTakeIt) {
    start();
    frame();
    app->hover({5, 5});  // the wheel is hit-tested where the pointer was last seen
    log.clear();
    app->wheel({5, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"menu wheel"}));
}

TEST_F(ApplicationTest, KeysGoToOpenDialogsOnlyElseToTheScreen) {
    start();
    frame();
    app->keyPressed('k');
    EXPECT_EQ(log, (std::vector<std::string>{"menu key 107"}));
    log.clear();
    auto* dialog = new Catcher();
    dialog->setName("dialog");
    dialog->setOwned(true);
    app->getDialogLayer().addChild(dialog);
    app->keyPressed('k');
    EXPECT_EQ(log, (std::vector<std::string>{"dialog key 107"}));
    // Escape, the back key, takes the same way: the dialog layer has it, the screen does not.
    log.clear();
    app->keyPressed(Application::kEscapeKey);
    EXPECT_EQ(log, (std::vector<std::string>{"dialog key 27"}));
}

// Escape, the desktop's back key, is routed as every key: to the open dialogs, else to a settled
// screen, which takes it as its back key, else to nobody.
TEST_F(ApplicationTest, EscapeGoesWhereKeysGo) {
    struct Case {
        const char* what;
        bool dialog;
        bool screenDialog;
        bool switching;
        std::vector<std::string> heard;
        bool exitBox;
    };
    const Case cases[] = {
        {"a dialog is open", true, false, false, {"dialog key 27"}, false},
        {"the screen shows a dialog of its own", false, true, false, {}, false},
        {"the screen is settled", false, false, false, {}, true},
        {"a switch is pending", false, false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        frame();
        if (c.dialog) {
            auto* dialog = new Catcher();
            dialog->setName("dialog");
            dialog->setOwned(true);
            app->getDialogLayer().addChild(dialog);
        }
        Dialog own("own");
        if (c.screenDialog) app->getCurrentLayout()->showDialog(&own, 0);
        if (c.switching) app->gotoLayout("Other", "crossfade");
        log.clear();
        app->keyPressed(Application::kEscapeKey);
        EXPECT_EQ(log, c.heard);
        EXPECT_EQ(app->isExitBoxOpen(), c.exitBox);
        // The screen's own dialog is cancelled; the screen's back key stays unpressed.
        EXPECT_EQ(own.isClosing(), c.screenDialog);
        if (c.screenDialog) app->getCurrentLayout()->hideDialog(&own, 0);
        app.reset();
    }
}

// Hears the navigation's announcements with the screen they carried.
struct ChangeListener : EventListener {
    ChangeListener() {
        EventDispatcher::instance()->addListener(event_names::kEventLayoutWillChange, this);
        EventDispatcher::instance()->addListener(event_names::kEventLayoutDidChange, this);
    }
    bool onEvent(Event* event) override {
        events.push_back(std::string(event->name) + (event->userData != nullptr ? " screen" : " null"));
        return false;
    }
    std::vector<std::string> events;
};

TEST_F(ApplicationTest, TheNavigationDelegateAnnouncesChangesAndHandsPendingFiles) {
    ChangeListener listener;
    start();
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"event_layout_will_change screen", "event_layout_did_change screen"}));
    CommandDispatcher* commands = CommandDispatcher::instance();
    EXPECT_EQ(static_cast<CommandHandler*>(commands->handlerSlot("cur_layout")), app->getCurrentLayout());

    // A pending file is given to the screen the first time it is fetched, then forgotten.
    app->setPendingLayoutFile("Quest", "quest.xml");
    app->gotoLayout("Quest", "");
    frame();
    ASSERT_NE(app->getCurrentLayout(), nullptr);
    EXPECT_NE(app->getCurrentLayout()->findChild("quest", false), nullptr);

    // A screen the registry cannot make: the handler is forgotten and both events carry null.
    listener.events.clear();
    app->gotoLayout("Nowhere", "");
    frame();
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{"event_layout_will_change null", "event_layout_did_change null"}));
    EXPECT_EQ(static_cast<CommandHandler*>(commands->handlerSlot("cur_layout")), nullptr);
}

TEST_F(ApplicationTest, DestroyingBeforeTheStartTouchesNothingThatDoesNotExist) {
    app = std::make_unique<Application>();
    EXPECT_EQ(gApplication, app.get());
    EXPECT_EQ(&uiHost(), static_cast<UiHost*>(app.get()));
    app.reset();
    EXPECT_EQ(gApplication, nullptr);
    EXPECT_NE(&uiHost(), nullptr);
}

}  // namespace

namespace {

// Without a device the store has no files, so every save fails: it is tried again at most once a
// second, the store stays dirty, and a save that works again ends the count.
TEST_F(ApplicationTest, AFailedSettingsSaveIsRetriedOnceASecond) {
    start();
    // Far past the real clock of the start, however slow the start was.
    constexpr uint32_t base = 10'000'000;
    uint32_t clock = base;
    app->setClock([&clock] { return clock; });
    app->getConfig()->setString("options_language", "DE");
    ASSERT_TRUE(app->getConfig()->isDirty());
    // The first-run stamp made the store dirty at set-up: the first frame tried once already.
    const int before = app->getConfigSaveFailures();
    ASSERT_GE(before, 1);
    struct Step {
        uint32_t at;
        int failures;
    };
    for (const Step& s : {Step{0, 1}, Step{16, 1}, Step{900, 1}, Step{1000, 2}, Step{1500, 2}, Step{2100, 3}}) {
        clock = base + s.at;
        frame();
        EXPECT_EQ(app->getConfigSaveFailures(), before + s.failures) << s.at;
    }
    EXPECT_TRUE(app->getConfig()->isDirty());
    // The third failure told the player, once, in a box.
    auto* told = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    const size_t waiting = app->getDialogManager().getWaitingCount();
    EXPECT_TRUE(told != nullptr || waiting == 1u);
    clock = base + 4000;
    frame();
    EXPECT_EQ(app->getConfigSaveFailures(), before + 4);
    EXPECT_LE(app->getDialogManager().getWaitingCount() + (app->getDialogManager().getCurrentDialog() ? 1u : 0u), 1u);
}

}  // namespace

namespace {

TEST_F(ApplicationTest, SetupNamesWhatIsMissingWhenNothingCanBeShown) {
    start();
    EXPECT_EQ(app->startProblem(), "");
    app.reset();

    // Each step takes away more; the problem names what is missing first.
    struct Case {
        std::vector<const char*> removed;
        std::string named;
    };
    const std::string noImageSet = "of the screen shape 1366x768 in " + (root / "resolution").string();
    for (const Case& c : {Case{{"aspect/1366x768/layouts.xml"}, "aspect/1366x768/layouts.xml"},
                          // Only the set of the other shape is left.
                          Case{{"resolution/1366x768", "resolution/2732x1536"}, noImageSet},
                          Case{{"resolution"}, noImageSet}, Case{{"aspect"}, "no screen shape folder"}}) {
        SCOPED_TRACE(c.named);
        for (const char* path : c.removed) fs::remove_all(root / path);
        start();
        EXPECT_NE(app->startProblem().find(c.named), std::string::npos) << app->startProblem();
        app.reset();
    }
}

}  // namespace

#include "app/LinuxZAApp.h"
#include "foundation/Localization.h"
#include "game/AchievementsMng.h"
#include "graphics/FontManager.h"
#include "graphics/ImageLoaderThread.h"
#include "graphics/ImageManager.h"
#include "app/BundledDataFixture.h"
#include "app/ScreenState.h"
#include "graphics/RecordingGlBackend.h"
#include "platform/Device.h"
#include "screens/pictures/ElementImagesManager2.h"
#include "screens/pictures/GroupImagesManager.h"
#include "sound/MusicManager.h"

namespace {

// The bundled data, headless: set-up, the start and the first frames through a backend that
// records instead of drawing. What earlier parts of the program left as narrow interfaces is the
// Application's own from then on.
class BundledDataTest : public BundledProgramTest {
  protected:
    BundledDataTest() : BundledProgramTest("bundled") {}
};

TEST_F(BundledDataTest, EveryServiceIsTheApplicationsOwnAfterTheStart) {
    startOnBundledData();
    // Screens of the window's shape, pictures of its image set, fonts listed in that set.
    EXPECT_EQ(app->getAspectFolder(), "1366x768");
    EXPECT_EQ(app->getImageManager()->getResolutionInfo(0).folder, "1366x768");
    EXPECT_EQ(app->getResolutionPath("menu/background.png"),
              "data/resolution/1366x768/menu/background.png");
    ASSERT_NE(app->getFontManager()->getLanguageTable(), nullptr);
    EXPECT_FALSE(app->getFontManager()->getLanguageTable()->empty());
    // The language step ran: English texts, fonts made for it, its quotes and messages read.
    ASSERT_NE(gLocalization, nullptr);
    EXPECT_EQ(gLocalization, app->getLocalization());
    EXPECT_EQ(gLocalization->getText("MAIN_MENU_PLAY"), "Play");
    EXPECT_NE(app->getFontManager()->findFont("small"), nullptr);
    ASSERT_NE(app->getQuoteTable(), nullptr);
    EXPECT_FALSE(app->getQuoteTable()->empty());
    // The game flow read the package list through the Application's resource paths, and its games
    // take the Application's clock.
    EXPECT_FALSE(app->getGameFlowRef().getGames().empty());
    EXPECT_EQ(app->getGameHost().now(), app->getCurrentTime());
    EXPECT_TRUE(app->getGameHost().isPaidEdition());
    EXPECT_EQ(app->getFlowShell().getResourcePath("data/zentri_alto.xml"), "data/zentri_alto.xml");
    EXPECT_EQ(app->getFlowShell().getUserFilePath("x.xml"), (user / firstName / "x.xml").string());
    EXPECT_EQ(&app->getFlowShell().messageBoard(), &app->getMessageBoard());
    ASSERT_NE(app->getAchievements(), nullptr);
    // The sounds, the music of the title and the picture managers.
    ASSERT_NE(app->getMusicManager(), nullptr);
    EXPECT_EQ(app->getMusicManager()->getCurrentPlayListName(), "menu");
    EXPECT_TRUE(app->getGroupImagesManager()->isLoaded());
    EXPECT_TRUE(app->getElementImagesManager()->isLoaded());
    // And the main menu with its widgets.
    EXPECT_EQ(app->getNavigation().currentName(), "MainMenu");
    ASSERT_NE(app->getCurrentLayout(), nullptr);
    EXPECT_NE(app->getCurrentLayout()->findChild("play", true), nullptr);
    EXPECT_EQ(static_cast<Widget*>(app->getCurrentLayout())->getName(), "MainMenu");
}

TEST_F(BundledDataTest, TheDeviceTakesTheApplicationsSettingsWindowFocusAndScreen) {
    auto core = std::make_unique<Application>();
    Application* application = core.get();
    LinuxZAApp object(std::move(core));
    object.createDevice();
    ASSERT_NE(gDevice, nullptr);
    const DeviceServices& services = gDevice->getServices();
    EXPECT_NE(services.settings, nullptr);
    EXPECT_NE(services.focus, nullptr);
    ASSERT_NE(services.graphics, nullptr);
    EXPECT_EQ(gDevice->query("getDeviceResolution"), "1366x768");
    application->setResourceRoot(ZENTRI_DATA_DIR);
    application->setUserFolder(user.string());
    application->setup();
    application->getConfig()->setString("Windowed", "1");
    EXPECT_TRUE(services.settings->getBool("Windowed", false));
}

// While queued steps take the frames, nothing else is updated; the screen description says so,
// which tells a stall of that kind from a dialog whose own animation stands still.
// The first screen's layout is read in the start's last step, behind the splash, and its pictures
// go to the image loader there: the switch to it later only makes their textures.
TEST_F(BundledDataTest, TheFirstScreensPicturesGoToTheLoaderBeforeTheSwitch) {
    firstName.clear();
    setUpOnBundledData(program, app, user.string());
    ASSERT_EQ(app->startProblem(), "");
    app->startGame();
    ImageManager* images = app->getImageManager();
    ASSERT_NE(images, nullptr);
    ASSERT_NE(images->getLoader(), nullptr);
    // The menu's panel and buttons (its backdrop is the splash's too).
    EXPECT_EQ(images->decodingOf("menu/panel.png"), ImageManager::Decoding::kAbsent);
    EXPECT_EQ(images->decodingOf("menu/button.png"), ImageManager::Decoding::kAbsent);
    const std::vector<Application::Step> last{&Application::preloadFirstScreen};
    double dt = 16.0;
    for (int i = 0; i < 500 && app->queuedSteps() != last; ++i) app->update(dt);
    ASSERT_EQ(app->queuedSteps(), last);
    // Frames of that step, each after the loader has served what was asked so far.
    bool decodedBefore = false;
    for (int i = 0; i < 100 && app->queuedSteps() == last; ++i) {
        const auto busy = [&] {
            return images->getLoader()->pendingRequests() > 0 ||
                   images->decodingOf("menu/panel.png") == ImageManager::Decoding::kUnderWay ||
                   images->decodingOf("menu/button.png") == ImageManager::Decoding::kUnderWay;
        };
        for (int wait = 0; wait < 500 && busy(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        decodedBefore = decodedBefore || (app->getNavigation().currentName().empty() &&
                                          images->decodingOf("menu/panel.png") == ImageManager::Decoding::kDone &&
                                          images->decodingOf("menu/button.png") == ImageManager::Decoding::kDone);
        app->update(dt);
    }
    EXPECT_TRUE(decodedBefore) << "the menu's pictures were not decoded ahead of the switch";
    for (int i = 0; i < 500 && app->getNavigation().currentName() != "MainMenu"; ++i) app->update(dt);
    EXPECT_EQ(app->getNavigation().currentName(), "MainMenu");
    const auto panel = images->findRecord(images->cacheKeyOf("menu/panel.png", false, 0));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->state, ImageManager::kReady);
    EXPECT_GT(panel->refCount, 0u);
}

TEST_F(BundledDataTest, TheScreenDescriptionCountsTheFramesThatOnlyRanSetupSteps) {
    startOnBundledData();
    const Application::FrameCounts before = app->getFrameCounts();
    // Each reading of the budget's clock is 100 ms on: one step a frame.
    uint32_t clock = 0;
    app->setClock([&clock] { return clock += 100; });
    app->queueLanguageReload(false);
    const size_t queued = app->queuedSteps().size();
    ASSERT_GE(queued, 2u);
    double dt = 16.0;
    app->update(dt);
    const std::string held = describeScreen(*app);
    EXPECT_NE(held.find("frames updates=" + std::to_string(before.updates + 1) +
                        " held_by_setup=" + std::to_string(before.heldBySetup + 1) +
                        " setup_steps=" + std::to_string(queued - 1) + " last_dt=16.0"),
              std::string::npos)
        << held;
    for (int i = 0; i < 20 && !app->isEmpty(); ++i) app->update(dt);
    ASSERT_TRUE(app->isEmpty());
    const uint64_t heldFrames = app->getFrameCounts().heldBySetup;
    app->update(dt);
    EXPECT_EQ(app->getFrameCounts().heldBySetup, heldFrames);
    EXPECT_NE(describeScreen(*app).find(" setup_steps=0 "), std::string::npos);
    app->setClock(nullptr);
}

}  // namespace

#include "ui/dialogs/Dialog.h"

namespace {

// Hears how the boxes it posted were answered.
struct ResultProbe : DialogDelegate {
    void onDialogShow(Dialog*, DialogTag tag) override { shown.push_back(tag); }
    void onDialogResult(Dialog*, DialogTag tag) override { results.push_back(tag); }
    std::vector<DialogTag> shown;
    std::vector<DialogTag> results;
};

TEST_F(ApplicationTest, QueuedDialogsShowInTheDialogLayerAndEscapeCancelsThem) {
    start();
    frame();
    Dialog dialog("question");
    dialog.setRect(ofRectangle(100, 100, 300, 200));
    ResultProbe probe;
    app->getDialogManager().postDialog(&dialog, app.get(), &probe, 7);
    for (int i = 0; i < 10 && probe.shown.empty(); ++i) frame();
    ASSERT_EQ(probe.shown, (std::vector<DialogTag>{7}));
    EXPECT_EQ(dialog.getParent(), &app->getDialogLayer());
    ASSERT_EQ(app->getOpenDialogs().size(), 1u);

    // While it is up the screen gets neither pointer nor keys.
    log.clear();
    app->touchDown({10, 10});
    app->keyPressed('k');
    EXPECT_TRUE(log.empty());

    app->keyPressed(Application::kEscapeKey);
    for (int i = 0; i < 60 && probe.results.empty(); ++i) frame(50);
    EXPECT_EQ(probe.results, (std::vector<DialogTag>{7}));
    EXPECT_EQ(dialog.getParent(), nullptr);
    EXPECT_TRUE(app->getOpenDialogs().empty());

    // Without a dialog, Escape is the screen's back key: the main menu asks whether to leave.
    app->keyPressed(Application::kEscapeKey);
}

}  // namespace

#include "ui/dialogs/JMessageBox.h"
#include "shop/PriceTag.h"
#include "ui/widgets/JButton.h"

namespace {

// Records the result of every box it hears about.
struct BoxResults : DialogDelegate {
    void onDialogResult(Dialog* dialog, DialogTag tag) override {
        auto* box = dynamic_cast<JMessageBox*>(dialog);
        results.emplace_back(tag, box != nullptr ? box->getResult() : -1);
    }
    std::vector<std::pair<DialogTag, int>> results;
};

class BundledBoxesTest : public BundledDataTest {
  protected:
    void frames(int n, double ms = 16.0) {
        for (int i = 0; i < n; ++i) {
            double dt = ms;
            app->update(dt);
        }
    }
    // Runs frames until the queue shows box (or gives up).
    bool waitShown(JMessageBox* box) {
        for (int i = 0; i < 60; ++i) {
            if (app->getDialogManager().getCurrentDialog() == box && box->getParent() != nullptr && !box->isAnimating())
                return true;
            frames(1);
        }
        return false;
    }
    void waitAnswered(BoxResults& probe, size_t count) {
        for (int i = 0; i < 120 && probe.results.size() < count; ++i) frames(1, 50);
    }
};

TEST_F(BundledBoxesTest, ButtonsAnswerOneToFourAndTheBoxIsPooled) {
    startOnBundledData();
    BoxResults probe;
    struct Case {
        const char* second;
        int press;  // 1 left, 2 middle, 3 right, 4 Escape
        int result;
    };
    const Case cases[] = {{"", 2, 2}, {"MESSAGEBOX_NO", 1, 1}, {"MESSAGEBOX_NO", 3, 3}, {"MESSAGEBOX_NO", 4, 4}};
    JMessageBox* first = nullptr;
    DialogTag tag = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        JMessageBox* box = app->showMessageBox(&probe, tag, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_YES", c.second);
        ASSERT_NE(box, nullptr);
        if (first == nullptr) first = box;
        EXPECT_EQ(box, first) << "the default box is reused once it has been taken off";
        ASSERT_TRUE(waitShown(box));
        const bool one = std::string(c.second).empty();
        EXPECT_EQ(box->getMiddleButton()->isVisible(), one);
        EXPECT_EQ(box->getLeftButton()->isVisible(), !one);
        if (c.press == 1) box->getLeftButton()->press();
        if (c.press == 2) box->getMiddleButton()->press();
        if (c.press == 3) box->getRightButton()->press();
        if (c.press == 4) app->keyPressed(Application::kEscapeKey);
        waitAnswered(probe, static_cast<size_t>(tag - 9));
        ASSERT_EQ(probe.results.size(), static_cast<size_t>(tag - 9));
        EXPECT_EQ(probe.results.back(), std::make_pair(tag, c.result));
        ++tag;
    }
}

TEST_F(BundledBoxesTest, APooledBoxShowsItsPriceWithTheManaSignAndHasNoneAtItsNextUse) {
    startOnBundledData();
    BoxResults probe;
    JMessageBox* box = app->showMessageBox(&probe, 1, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK");
    ASSERT_NE(box, nullptr);
    box->setPrice("120");
    ASSERT_TRUE(waitShown(box));
    frames(2);
    const auto* price = dynamic_cast<const PriceTag*>(box->getPrice());
    ASSERT_NE(price, nullptr) << "the bundled box has a price tag in its message field";
    EXPECT_TRUE(price->isVisible());
    EXPECT_EQ(price->getLabel().getText(), "120");
    EXPECT_NE(price->getIcon().getImage(), nullptr) << "the mana sign resolves in the bundled pictures";
    EXPECT_GT(price->getIcon().getRect().height, 0.0f);
    const ofRectangle message = box->getMessage()->getRect();
    EXPECT_GT(price->getRect().y, message.y + message.height);
    box->getMiddleButton()->press();
    waitAnswered(probe, 1);
    ASSERT_EQ(probe.results.size(), 1u);

    JMessageBox* again = app->showMessageBox(&probe, 2, "MESSAGEBOX_PROGRESS_NOT_KEPT", "MESSAGEBOX_OK");
    ASSERT_EQ(again, box);
    EXPECT_TRUE(again->getPriceText().empty());
    ASSERT_TRUE(waitShown(again));
    frames(2);
    EXPECT_FALSE(again->getPrice()->isVisible());
}

TEST_F(BundledBoxesTest, TheExitBoxShowsOnceAndNoLetsThePlayerStay) {
    startOnBundledData();
    // The main menu's Quit button sends "exit".
    auto* quit = dynamic_cast<JButton*>(app->getCurrentLayout()->findChild("quit", true));
    ASSERT_NE(quit, nullptr);
    quit->press();
    EXPECT_TRUE(app->isExitBoxOpen());
    app->confirmExit();  // a second request while it is up shows nothing
    auto* box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    for (int i = 0; i < 60 && box == nullptr; ++i) {
        frames(1);
        box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    }
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitShown(box));
    EXPECT_EQ(app->getDialogManager().getWaitingCount(), 0u);
    box->getRightButton()->press();  // "MESSAGEBOX_NO"
    for (int i = 0; i < 120 && app->isExitBoxOpen(); ++i) frames(1, 50);
    EXPECT_FALSE(app->isExitBoxOpen());
    app->confirmExit();
    EXPECT_TRUE(app->isExitBoxOpen());
}

TEST_F(BundledBoxesTest, ABoxAskedForOnAnotherThreadIsShownByTheMainThread) {
    startOnBundledData();
    BoxResults probe;
    JMessageBox* fromWorker = reinterpret_cast<JMessageBox*>(1);
    std::thread worker([&] { fromWorker = app->showMessageBox(&probe, 5, "MESSAGEBOX_EXIT_GAME", "MESSAGEBOX_OK"); });
    worker.join();
    EXPECT_EQ(fromWorker, nullptr);
    EXPECT_EQ(app->getDialogManager().getWaitingCount(), 0u);
    frames(1);
    auto* box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    for (int i = 0; i < 10 && box == nullptr; ++i) {
        frames(1);
        box = dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getButtonsMode(), JMessageBox::kButtonsMiddle);
}

}  // namespace

#include "ui/dialogs/WaitScreen.h"

namespace {

TEST_F(BundledBoxesTest, TheWaitScreenCoversTheMenuWithTheBundledSpinnerUntilHidden) {
    startOnBundledData();
    Layout* menu = app->getCurrentLayout();
    ASSERT_NE(menu, nullptr);
    WaitScreen::makeCurrent(std::make_unique<ChangeLangWaitScreen>());
    auto* screen = dynamic_cast<VeiledWaitScreen*>(app->getWaitScreenSlot().get());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getVeil().getParent(), menu);
    EXPECT_NE(screen->getVeil().getImage(), nullptr);
    ASSERT_NE(screen->getSpinner().getImage(), nullptr);
    const ofRectangle spinner = screen->getSpinner().getRect();
    EXPECT_GT(spinner.width, 0.0f);
    EXPECT_FLOAT_EQ(spinner.x + spinner.width / 2, 683.0f);
    EXPECT_FLOAT_EQ(spinner.y + spinner.height / 2, 384.0f);
    EXPECT_EQ(menu->getChildren().back(), &screen->getSpinner());

    app->hideWaitScreen();
    EXPECT_EQ(app->getWaitScreenSlot(), nullptr);
    for (const Widget* child : menu->getChildren()) EXPECT_NE(child->getName(), "wait_veil");
    // One left current goes with the Application.
    WaitScreen::makeCurrent(std::make_unique<CloudSaveWaitScreen>());
}

TEST_F(BundledBoxesTest, TheHostsMessageBoxIsTheApplicationsQueuedBox) {
    startOnBundledData();
    BoxResults probe;
    UiHost& host = *app;
    JMessageBox* box = host.showMessageBox(&probe, 5, "MESSAGEBOX_RESET_CONFIRM", "MESSAGEBOX_YES", "MESSAGEBOX_NO");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitShown(box));
    box->getLeftButton()->press();
    waitAnswered(probe, 1);
    EXPECT_EQ(probe.results, (std::vector<std::pair<DialogTag, int>>{{5, JMessageBox::kLeft}}));
}

}  // namespace

#include <algorithm>

#include "ui/dialogs/MessageBoxDebugCheat.h"
#include "ui/dialogs/MessageBoxRateNew.h"
#include "ui/effects/AnimationController.h"

namespace {

TEST_F(BundledBoxesTest, AnOwnedRatingBoxAsksForTheReviewAndIsDeletedOnceItHasGone) {
    startOnBundledData();
    Config& config = *app->getConfig();
    config.setBool("config_should_suggest_rate_and_review", true);
    JMessageBox* box =
        app->postOwnedMessageBox(std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kLayout));
    ASSERT_NE(box, nullptr);
    const WidgetRef ref(box);
    EXPECT_EQ(box->getButtonsMode(), JMessageBox::kButtonsMiddle);
    ASSERT_TRUE(waitShown(box));
    dynamic_cast<JButton*>(box->findChild("star5", true))->press();
    dynamic_cast<JButton*>(box->findChild("rate", true))->press();
    EXPECT_FALSE(config.getBool("config_should_suggest_rate_and_review"));
    for (int i = 0; i < 60 && ref.get() != nullptr; ++i) frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(app->getDialogManager().getAdoptedCount(), 0u);
    EXPECT_TRUE(app->getDialogLayer().getChildren().empty());
}

// Rating without a star blinks the stars through the bundled box's own animation controller.
TEST_F(BundledBoxesTest, RatingWithoutAStarBlinksTheStars) {
    startOnBundledData();
    JMessageBox* box =
        app->postOwnedMessageBox(std::make_unique<MessageBoxRateNew>(MessageBoxRateNew::kLayout));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(waitShown(box));
    auto* blink = dynamic_cast<AnimationController*>(box->findChild("blink_stars", true));
    ASSERT_NE(blink, nullptr);
    Widget* stars = blink->getParent();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(blink->getState(), AnimationController::kStopped);
    EXPECT_FLOAT_EQ(stars->getAlpha(), 1.0f);

    dynamic_cast<JButton*>(box->findChild("rate", true))->press();
    EXPECT_EQ(blink->getState(), AnimationController::kPlaying);
    frames(6);
    EXPECT_LT(stars->getAlpha(), 0.9f);
    // Three blinks of 300 ms, then the stars are whole again and the box is still up.
    for (int i = 0; i < 120 && blink->getState() == AnimationController::kPlaying; ++i) frames(1);
    EXPECT_EQ(blink->getState(), AnimationController::kStopped);
    EXPECT_FLOAT_EQ(stars->getAlpha(), 1.0f);
    EXPECT_EQ(app->getDialogManager().getCurrentDialog(), box);
}

TEST_F(BundledBoxesTest, TheDeveloperBoxListsTheBundledSettingsWithoutTheirSecrets) {
    startOnBundledData();
    const std::vector<std::string> keys = app->listConfigKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    int secrets = 0;
    for (const std::string& key : keys) {
        const std::string value = app->getConfigString(key);
        const std::string line = MessageBoxDebugCheat::listLine(key, value);
        if (!MessageBoxDebugCheat::isSecretKey(key)) {
            EXPECT_EQ(line, key + " = " + value);
            continue;
        }
        ++secrets;
        EXPECT_EQ(line, key + " = " + MessageBoxDebugCheat::kMask);
    }
    EXPECT_GT(secrets, 0) << "the bundled settings hold a salt";
}

}  // namespace
