#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "RecordingServices.h"
#include "app/Application.h"
#include "foundation/QuoteTable.h"
#include "app/BundledDataFixture.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/Config.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/Localization.h"
#include "modes/artifacts/ArtifactMng.h"
#include "foundation/ObjectFactory.h"
#include "game/AchievementsMng.h"
#include "game/GameServices.h"
#include "graphics/RecordingGlBackend.h"
#include "graphics/ScreenScaler.h"
#include "kit/ofTexture.h"
#include "platform/FileAccess.h"
#include "sound/MusicManager.h"
#include "ui/dialogs/JMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

namespace fs = std::filesystem;

namespace {

// Save files in memory; while `failing` is set every write fails.
class MemorySaves : public SaveFileStore {
  public:
    // A missing file empties the text as well as returning false, so nothing from an earlier load
    // stays in the caller's string.
    bool loadFile(const std::string& path, std::string& text) override {
        std::lock_guard<std::mutex> guard(mutex);
        const auto found = files.find(path);
        text = found != files.end() ? found->second : std::string();
        return found != files.end();
    }
    bool saveFile(const std::string& path, const std::string& text) override {
        std::lock_guard<std::mutex> guard(mutex);
        // Counted before the failure is decided, so writes is the number of attempts. The retry
        // test relies on this, since its failed tries leave no file.
        ++writes;
        if (failing) return false;
        files[path] = text;
        return true;
    }
    bool fileExists(const std::string& path) override {
        std::lock_guard<std::mutex> guard(mutex);
        return files.count(path) != 0;
    }
    std::string setAside(const std::string&) override { return {}; }

    std::mutex mutex;
    std::map<std::string, std::string> files;
    int writes = 0;
    bool failing = false;
};

// Hears the named events with the thread they came on and their text or number.
class EventProbe : public EventListener {
  public:
    // Names are added in the constructor and all taken off in the destructor; the dispatcher holds
    // a bare pointer to the probe in between.
    explicit EventProbe(std::vector<const char*> names) {
        for (const char* name : names) EventDispatcher::instance()->addListener(name, this);
    }
    ~EventProbe() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        std::string line(event->name);
        // The type behind userData depends on the event: a uint32_t for the market link, a string
        // for the others. The purchase event carries neither, so only its name is written down.
        if (event->name == event_names::kEventFullMarketLinkClicked) {
            line += " " + std::to_string(*static_cast<uint32_t*>(event->userData));
        } else if (event->userData != nullptr && event->name != event_names::kEventInappBuy) {
            line += " " + *static_cast<std::string*>(event->userData);
        }
        std::lock_guard<std::mutex> guard(mutex);
        events.push_back(line);
        threads.push_back(std::this_thread::get_id());
        // Runs with the mutex still held. A callback must therefore not call taken() or set off
        // another event this probe listens to on the same thread, since a std::mutex can't be
        // locked twice by its owner.
        if (onHeard) onHeard(event);
        return false;
    }
    // Hands over the events heard so far and leaves the list empty, so two calls in a row never
    // give the same event twice. The thread ids are kept.
    std::vector<std::string> taken() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
    std::function<void(Event*)> onHeard;
};

// A widget standing for another title of the maker.
struct TestPromoWidget : Widget, PromoLinkSource {
    // This index and the link below come back in the check of the show_promo_box row.
    int getSiblingTitleIndex() const override { return 3; }
    std::string getStoreLink() const override { return "https://store.example/zl"; }
};

// The bundled data, headless, with stand-ins for the services that are not built and a device
// that writes down what would leave the process.
class PlayTest : public BundledFolderTest {
  protected:
    PlayTest() : BundledFolderTest("play") {}
    void SetUp() override {
        BundledFolderTest::SetUp();
        // The global device is kept and replaced before any application exists, so no call for a
        // link or for quitting reaches the real system.
        previousDevice = gDevice;
        gDevice = &device;
    }
    void TearDown() override {
        // The application ends while the recording device is still the global one; only then is
        // the earlier device put back.
        app.reset();
        gDevice = previousDevice;
        BundledFolderTest::TearDown();
    }
    void create() {
        app = std::make_unique<Application>();
        // The services, both clocks, the save store and the folders are all in place before setup,
        // which already reads and saves the settings.
        app->setServices(services.all());
        app->setCalendarClock([this] { return calendar.load(); });
        app->setClock([this] { return milliseconds.load(); });
        app->setSaveFiles(&saves);
        app->setResourceRoot("data/");
        app->setUserFolder(user.string());
        app->setup();
        // A failed check here leaves only create(), not the test that called it. Tests that can't
        // go on without the application wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(app->startProblem(), "");
    }
    // Set-up, the start, and frames until the main menu is up.
    void start() {
        create();
        app->startGame();
        // Both conditions are needed: the queue of start steps must be empty and the main menu
        // reached. 500 frames are 8 s of game time, and the check after the loop tells whether
        // they were enough.
        for (int i = 0; i < 500 && !(app->isEmpty() && app->getNavigation().currentName() == "MainMenu"); ++i)
            frame();
        ASSERT_EQ(app->getNavigation().currentName(), "MainMenu");
        // The main menu asks the first player's name before anything else.
        ASSERT_EQ(answerFirstName(*app, kPlayer, [this] { frame(); }), "");
        frames(3);
    }
    static constexpr const char* kPlayer = "Tess";
    // Moves the millisecond clock and the update's step by the same amount, so code that reads the
    // clock and code that adds up steps agree. The clock drops fractions of a millisecond.
    void frame(double ms = 16.0) {
        milliseconds += static_cast<uint32_t>(ms);
        double dt = ms;
        app->update(dt);
    }
    void frames(int n, double ms = 16.0) {
        for (int i = 0; i < n; ++i) frame(ms);
    }
    // Frames until the navigation has settled on a screen.
    std::string settledScreen() {
        // At most 200 frames of 50 ms, 10 s of game time. If the navigation is still busy then,
        // the name of the current screen is returned all the same, and the caller's comparison
        // decides.
        for (int i = 0; i < 200 && app->getNavigation().isBusy(); ++i) frame(50);
        return app->getNavigation().currentName();
    }

    Device* previousDevice = nullptr;
    RecordingDevice device;
    RecordingServices services;
    MemorySaves saves;
    // Atomic, like the milliseconds, because the clock functions may be read on another thread
    // while the test moves the time on.
    std::atomic<int64_t> calendar{1'800'000'000};
    std::atomic<uint32_t> milliseconds{1000};
    // Declared last, so it would be destroyed before the services, saves and clocks it was given
    // pointers to.
    std::unique_ptr<Application> app;
};

using Step = Application::Step;

// The title's own quotes file replaces the lists of the keys it defines; the rest stay as the
// shared file gives them.
TEST_F(PlayTest, TheTitlesOwnQuotesReplaceTheListsOfTheKeysTheyDefine) {
    struct TitleQuotes : RecordingDevice {
        bool readFile(const std::string& path, std::string& text) override {
            // Only files with this ending are answered with the one-line list; every other read
            // goes to the recording device, so the shared quotes load as usual.
            if (path.ends_with("_quotes.txt")) {
                text = "\"Fire\",\"Only the title's own.\",\"Someone\"\n";
                return true;
            }
            return RecordingDevice::readFile(path, text);
        }
    } titleDevice;
    // Exchanged before the start, because the quotes are read in one of its steps.
    gDevice = &titleDevice;
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(app->getQuoteTable(), nullptr);
    const QuoteList& fire = findQuoteList(*app->getQuoteTable(), "Fire");
    ASSERT_EQ(fire.size(), 1u);
    EXPECT_EQ(fire.front().text, "Only the title's own.");
    // "Water" isn't in the title's file, so its list must still be the shared one.
    EXPECT_FALSE(findQuoteList(*app->getQuoteTable(), "Water").empty());
    // The device is a local of this test and is gone before TearDown runs, so the application has
    // to end here.
    app.reset();
}

// A login opens its page from the transport's thread: the device opens it on the main thread, in
// the next frame (opening sets the window aside and the game then lets go of its pictures).
TEST_F(PlayTest, ALinkOpenedFromAnotherThreadOpensOnTheMainThreadInTheNextFrame) {
    struct ThreadDevice : RecordingDevice {
        void openURL(const std::string& link) override {
            RecordingDevice::openURL(link);
            threads.push_back(std::this_thread::get_id());
        }
        std::vector<std::thread::id> threads;
    } threadDevice;
    gDevice = &threadDevice;
    ASSERT_NO_FATAL_FAILURE(create());
    bool opened = false;
    std::thread transport([&] { opened = app->openLinkFromAnyThread("http://127.0.0.1:9/login"); });
    // After the join the asking thread has surely finished, so an empty call list means the link
    // is waiting and not merely late.
    transport.join();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(threadDevice.calls.empty()) << "opened on the asking thread";
    frame();
    EXPECT_EQ(threadDevice.calls, std::vector<std::string>{"openURL http://127.0.0.1:9/login"});
    ASSERT_EQ(threadDevice.threads.size(), 1u);
    // Set by the device inside openURL, so this is the thread the page was really opened on.
    EXPECT_EQ(threadDevice.threads[0], std::this_thread::get_id());
    app.reset();
    gDevice = nullptr;
    // Without a device there is nothing to open the page, and the call says so at once. This
    // application was never set up, so the answer can't depend on that either.
    EXPECT_FALSE(Application().openLinkFromAnyThread("http://127.0.0.1:9/login"));
}

TEST_F(PlayTest, TheStartQueuesItsMainThreadStepsInOrderAndCallsEachServiceOnce) {
    create();
    // Drops what set-up noted, so the list below holds only the calls of startGame.
    services.taken();
    // The command handler slot with the empty name belongs to the application only from startGame
    // on; the same comparison turns round further down.
    EXPECT_NE(static_cast<CommandHandler*>(CommandDispatcher::instance()->handlerSlot("")), app.get());
    app->startGame();
    // The steps are compared as member function pointers, so a step put in, left out or moved
    // shows up here. The texts are loaded before the glyphs are rebuilt, and the first screen is
    // preloaded after both.
    EXPECT_EQ(app->queuedSteps(),
              (std::vector<Step>{&Application::loadGroupImages, &Application::loadElementImages,
                                 &Application::loadLanguage, &Application::loadQuotesAndMessages,
                                 &Application::rebuildGlyphs, &Application::emptyStep,
                                 &Application::createLocalNotifications, &Application::preloadFirstScreen}));
    // The main menu is asked for, not shown: the navigation goes there on the main thread.
    EXPECT_EQ(app->getNavigation().currentName(), "");
    // Not busy and without a name: startGame has not begun the move to the main menu, so code that
    // runs right after it can't count on a screen.
    EXPECT_FALSE(app->getNavigation().isBusy());
    // The language waits for its step; the games and the achievements are there.
    ASSERT_NE(app->getLocalization(), nullptr);
    // The object exists before its language is loaded. An empty language name tells the two states
    // apart.
    EXPECT_EQ(app->getLocalization()->getCurrentLanguage(), "");
    EXPECT_FALSE(app->getGameFlowRef().getGames().empty());
    EXPECT_NE(app->getAchievements(), nullptr);
    EXPECT_NE(app->getArtifacts(), nullptr);
    EXPECT_EQ(artifactMng(), app->getArtifacts());
    EXPECT_TRUE(app->isGameStarted());
    EXPECT_EQ(app->getSetupBudget(), Application::kStartedSetupBudgetMs);
    EXPECT_EQ(static_cast<CommandHandler*>(CommandDispatcher::instance()->handlerSlot("")), app.get());
    // No push notifications on the desktop; the banners come from the data when the player's copy
    // holds none.
    EXPECT_EQ(services.taken(),
              (std::vector<std::string>{
                  "banners.setBannerFile default/feature.xml", "banners.loadBanners",
                  "banners.setBannerFile featured/feature.xml", "banners.loadBanners",
                  "shop.loadCommodities shop/commodities.xml", "notifications.createLog",
                  "server.setDelegate", "server.sendStartGame", "server.requestConfig", "statistics.start",
                  "create", "promo.loadUniverse", "promo.downloadUniverseImages",
                  "shop.createInApp purchases.xml",
                  "shop.loadVideoAds videoads/videoads.json", "shop.startOffers"}));
    EXPECT_EQ(services.delegate, static_cast<NetworkingDelegate*>(app.get()));
    while (!app->isEmpty()) frame();
    EXPECT_EQ(app->getLocalization()->getText("MAIN_MENU_PLAY"), "Play");
    // The main menu's refresh asks for the server's reward.
    EXPECT_EQ(services.taken(),
              (std::vector<std::string>{"notifications.loadReminders data/notifications.xml",
                                        "notifications.cancelReminders", "server.requestReward"}));
    frame();
    EXPECT_EQ(settledScreen(), "MainMenu");
}

// An older release's saves are converted once the game flow and the notification log are there,
// before the game server and the managers that follow.
TEST_F(PlayTest, TheStartConvertsOlderSavesAfterTheNotificationLogAndBeforeTheServer) {
    std::string old;
    ASSERT_TRUE(fileaccess::readWhole(std::string(ZENTRI_FIXTURES_DIR) + "/convert/config_16x.txt", old));
    fs::create_directories(user / "default");
    // Written before create(), so set-up finds the old settings as if an earlier release had left
    // them.
    std::ofstream(user / "default" / "config.txt", std::ios::binary) << old;
    create();
    // Set-up only recognises the old text and keeps it; the conversion itself waits for startGame.
    ASSERT_NE(app->getConfig()->getPendingOldText(), "");
    std::vector<std::string> converted;
    // Each note is taken at the moment of the service call, with the state of the conversion at
    // that time. Looking at the end alone would show it done, but not when.
    services.onNote = [&](const std::string& line) {
        if (line == "notifications.createLog" || line == "server.setDelegate" || line == "statistics.start")
            converted.push_back(line + (app->getConfig()->getPendingOldText().empty() ? " converted" : " old"));
    };
    app->startGame();
    // The callback refers to locals of this test, while services lives on until the fixture ends,
    // so it is taken off.
    services.onNote = nullptr;
    EXPECT_EQ(converted, (std::vector<std::string>{"notifications.createLog old", "server.setDelegate converted",
                                                   "statistics.start converted"}));
    EXPECT_EQ(app->getConfig()->getString("options_pin_code"), "1234");
}

// Set-up reads the driver's extensions: without textures of every size they are rounded up to
// powers of two; the kit's setting comes back when the Application goes.
TEST_F(PlayTest, SetupRoundsTexturesUpToPowersOfTwoWhereTheDriverNeedsIt) {
    struct Case {
        const char* extensions;
        bool rounded;
    };
    // Only the list that names the extension for textures of other sizes avoids the rounding. A
    // driver that names no extensions at all is treated like one without it.
    const Case cases[] = {{"GL_ARB_multitexture GL_EXT_bgra", true},
                          {"GL_ARB_multitexture GL_APPLE_texture_2D_limited_npot GL_EXT_bgra", false},
                          {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extensions);
        // Each case is a first start: a start stopped in its set-up has saved its settings without
        // the first start's time, and the next start would take that file as cut short.
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        // Set before create(), because the extensions are read during set-up.
        gl.extensions = c.extensions;
        ASSERT_NO_FATAL_FAILURE(create());
        EXPECT_EQ(ofGetTexturesPowerOfTwo(), c.rounded);
        app.reset();
        // False after both kinds of case, so one application's setting can't leak into the next
        // test.
        EXPECT_FALSE(ofGetTexturesPowerOfTwo());
    }
}

// The foreground period is counted right after the settings are loaded and saved with them as
// they were read; the first start's time is stored after it and saved with the next save.
TEST_F(PlayTest, SetupCountsTheSessionBeforeItStoresTheFirstStartsTime) {
    create();
    std::string saved;
    // Reads the file that set-up wrote, not the settings in memory, so the order of the save and
    // the later change becomes visible.
    ASSERT_TRUE(device.loadFile((user / "default" / "config.txt").string(), saved));
    EXPECT_NE(saved.find("social_net_session_number 1\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("notify_first_run_time"), std::string::npos) << saved;
    // In memory the time is there although the file lacks it. That is why the settings are still
    // dirty and a later save is needed to keep it.
    EXPECT_EQ(app->getConfig()->getUInt("notify_first_run_time"), static_cast<uint32_t>(calendar.load()));
    EXPECT_TRUE(app->getConfig()->isDirty());
}

TEST_F(PlayTest, BannersOfThePlayersCopyHideThoseOfTheData) {
    create();
    services.taken();
    // Two banners are reported after the player's file was read, so the second pair of calls, for
    // the file in the data, must not come.
    services.banners = 2;
    app->loadFeaturedBanners();
    EXPECT_EQ(services.taken(),
              (std::vector<std::string>{"banners.setBannerFile default/feature.xml",
                                        "banners.loadBanners"}));
}

TEST_F(PlayTest, TheLaunchEventIsPostedOncePerRunBeforeTheGameCountsAsStarted) {
    std::vector<bool> startedWhenHeard;
    EventProbe probe({event_names::kEventApplicationLaunch});
    // The flag is read while the event is being delivered; by the end of the start it would be
    // true in any case.
    probe.onHeard = [&](Event*) { startedWhenHeard.push_back(app->isGameStarted()); };
    start();
    app->onFocusLost();
    app->onFocusGained();
    // Called once more by hand: the second call must neither post the event nor change anything
    // else.
    app->finishGameStart();  // once the first full frame has run, nothing more
    frames(2);
    EXPECT_EQ(probe.taken(), (std::vector<std::string>{"event_application_launch"}));
    EXPECT_EQ(startedWhenHeard, (std::vector<bool>{false}));
}

TEST_F(PlayTest, FocusLossSavesTheGameTheAchievementsAndTheSettingsAndRetriesAFailedSave) {
    start();
    // A current game is needed for its save to be among the files written on the loss.
    app->getGameFlowRef().switchToGame("main_game_1");
    ASSERT_NE(app->getGameFlowRef().currentGame(), nullptr);
    EventProbe probe({event_names::kEventApplicationClose});
    // A loss reached again while one is handled does nothing.
    probe.onHeard = [&](Event*) { app->onFocusLost(); };
    // Emptied first, so the files found below were written by this loss and not by the start.
    saves.files.clear();
    // Moved on by 100, so the session's end can be told from its beginning.
    calendar = 1'800'000'100;
    frame();
    app->onFocusLost();
    EXPECT_EQ(probe.taken(), (std::vector<std::string>{"event_application_close"}));
    EXPECT_EQ(saves.files.count((user / kPlayer).string() + "/main_game_1_save.xml"), 1u);
    EXPECT_EQ(saves.files.count((user / kPlayer).string() + "/achievements_save.xml"), 1u)
        << saves.files.size();
    EXPECT_EQ(app->getConfig()->getUInt("social_net_session_end"), 1'800'000'100u);
    EXPECT_FALSE(app->getConfig()->isDirty());
    EXPECT_FALSE(app->isVisitOpen());
    EXPECT_FALSE(app->getMusicManager()->appState());
    EXPECT_FALSE(app->isProgressSaveOwed());
    EXPECT_EQ(services.taken().back(), "statistics.onFocusLost");

    // A failing save is owed and tried again once a second until it works.
    saves.failing = true;
    // Opens a new visit, so the loss after it is handled as a fresh one. With failing set, its
    // save is then left owed.
    app->onFocusGained();
    app->onFocusLost();
    EXPECT_TRUE(app->isProgressSaveOwed());
    const int tried = saves.writes;
    // 10 frames of 50 ms are 500 ms, less than the second between two tries, so the number of
    // attempts must stand still.
    frames(10, 50);  // half a second
    EXPECT_EQ(saves.writes, tried);
    // 11 more make 1050 ms since the failure, so one try is due. It fails too, and the save stays
    // owed.
    frames(11, 50);
    EXPECT_GT(saves.writes, tried);
    EXPECT_TRUE(app->isProgressSaveOwed());
    saves.failing = false;
    // Again 1050 ms, enough for the next try, which now succeeds and clears the debt.
    frames(21, 50);
    EXPECT_FALSE(app->isProgressSaveOwed());
    EXPECT_EQ(saves.files.count((user / kPlayer).string() + "/main_game_1_save.xml"), 1u);
}

TEST_F(PlayTest, ARegainAfterTheTimeOutReturnsToTheMainMenuASoonerOneKeepsTheScreen) {
    struct Case {
        int64_t away;
        const char* screen;
        std::vector<std::string> history;
    };
    // The limit itself still counts as in time: an absence of 600 keeps the Groups screen, 601
    // goes back to the main menu.
    for (const Case& c : {Case{600, "Groups", {"MainMenu", "Groups"}}, Case{601, "MainMenu", {"MainMenu"}}}) {
        SCOPED_TRACE(c.away);
        start();
        app->getConfig()->setUInt("initgame_params_reset_to_main_menu_timeout", 600);
        app->gotoLayout("Groups", "");
        ASSERT_EQ(settledScreen(), "Groups");

        EventProbe probe({event_names::kEventApplicationReturn});
        // Kept to compare, as the start has already counted a session of its own.
        const uint32_t sessions = app->getConfig()->getUInt("social_net_session_number");
        frame();
        app->onFocusLost();
        calendar += c.away;
        app->onFocusGained();
        app->onFocusGained();  // counted once
        EXPECT_EQ(settledScreen(), c.screen);
        // A late return starts the history afresh.
        const std::deque<std::string>& now = app->getNavigation().history();
        EXPECT_EQ(std::vector<std::string>(now.begin(), now.end()), c.history);
        EXPECT_EQ(app->getConfig()->getUInt("social_net_session_number"), sessions + 1);
        // The stored beginning is not the time of the return. The calendar stood still between the
        // start and the loss, so taking the absence off gives that earlier time: 1,800,000,600 -
        // 600 = 1,800,000,000 in the first case.
        EXPECT_EQ(app->getConfig()->getUInt("social_net_session_begin"),
                  static_cast<uint32_t>(calendar.load() - c.away));
        // Two events for the two calls, while the session number rose by only one.
        EXPECT_EQ(probe.taken().size(), 2u);
        services.taken();
        frames(2);
        EXPECT_EQ(services.taken(), (std::vector<std::string>{"server.requestReward"}));
        // Ended inside the loop, so the next case starts a new application; the calendar goes on
        // from where this case left it.
        app.reset();
    }
}

// The rows run in order on one application and build on each other: a row may need the screen, the
// current game or the message an earlier one left. A new row in the middle can therefore change
// what later ones see.
TEST_F(PlayTest, EveryCommandOfTheTableDoesWhatItsRowSays) {
    start();
    EventProbe probe({event_names::kEventCheckAchievement, event_names::kEventFullMarketLinkClicked,
                      event_names::kEventInappClick, event_names::kEventBannerClick,
                      event_names::kEventUniverseBannerClick, event_names::kEventQuestOpen});
    Config& config = *app->getConfig();
    SimpleMessageQueue& board = app->getMessageBoard();
    // buy_energy gets the name of a setting. Its value is JSON, and the id inside is what the shop
    // is asked for.
    config.setString("inapp_test_pack", R"({"id":"pack_7"})");
    config.setBool("showed_intro", true);
    auto* promo = new TestPromoWidget();
    promo->setName("promo_widget");
    // Marked as owned before it is added to the layout, so this test has no delete of its own for
    // it.
    promo->setOwned(true);
    app->getCurrentLayout()->addChild(promo);
    // Kept so that the rows can check by how much the counter rises, whatever it is at the start.
    const uint32_t clicks = config.getUInt("full_market_link_click_counter");
    // Runs frames until a dialog exists, is attached to a parent and has stopped animating, at
    // most 60 of them. Null means that no box came or that it is of another type, so the rows
    // assert it before use.
    auto shown = [&] {
        for (int i = 0; i < 60; ++i) {
            Dialog* current = app->getDialogManager().getCurrentDialog();
            if (current != nullptr && current->getParent() != nullptr && !current->isAnimating()) break;
            frame();
        }
        return dynamic_cast<JMessageBox*>(app->getDialogManager().getCurrentDialog());
    };
    // Sends the Escape key and then waits, for up to 60 frames of 50 ms, until no dialog is open.
    // Without this the box would still be there for the rows that follow.
    auto cancelBox = [&] {
        app->keyPressed(Application::kEscapeKey);
        for (int i = 0; i < 60 && !app->getOpenDialogs().empty(); ++i) frame(50);
    };
    using Strings = std::vector<std::string>;
    struct Row {
        const char* command;
        Strings params;
        bool result;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"layout", {"Shop", "crossfade"}, true, [&] { EXPECT_EQ(settledScreen(), "Shop"); }},
        {"layout", {}, false, [&] { EXPECT_EQ(settledScreen(), "Shop"); }},
        {"back_to_layout", {"PlayMenu;MainMenu"}, false, [&] { EXPECT_EQ(settledScreen(), "MainMenu"); }},
        {"layout_pop_to", {""}, false, [&] { EXPECT_EQ(settledScreen(), "MainMenu"); }},
        {"preload", {"MainMenu"}, false, [&] { EXPECT_EQ(settledScreen(), "MainMenu"); }},
        {"url", {"zbLink"}, true, [&] { EXPECT_EQ(device.calls, Strings{"openURL " + device.getZBLink()}); }},
        {"url",
         {"review"},
         true,
         [&] {
             EXPECT_EQ(device.calls, Strings{"openURL review"});
             // The review link also reports the Reviewer achievement but leaves the click counter
             // alone, which belongs to the full market link.
             EXPECT_EQ(probe.taken(), Strings{"event_check_achievement Reviewer"});
             EXPECT_EQ(config.getUInt("full_market_link_click_counter"), clicks);
         }},
        {"url",
         {"full_market_link"},
         true,
         [&] {
             EXPECT_EQ(config.getUInt("full_market_link_click_counter"), clicks + 1);
             // The event carries the counter after the rise, so a listener hears the number of
             // this click, not of the one before.
             EXPECT_EQ(probe.taken(),
                       Strings{"event_full_market_link_clicked " + std::to_string(clicks + 1)});
         }},
        {"url", {}, false, [&] { EXPECT_TRUE(device.calls.empty()); }},
        {"msg_box",
         {"HINT_NO_ELEMENTS_CANT_DO"},
         true,
         [&] {
             JMessageBox* box = shown();
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->getButtonsMode(), JMessageBox::kButtonsMiddle);
             cancelBox();
         }},
        {"play_episode",
         {"main_game"},
         true,
         [&] {
             // The command names the series, "main_game"; the flow turns this into its first
             // episode, "main_game_1".
             EXPECT_EQ(app->getGameFlowRef().getCurrentName(), "main_game_1");
             EXPECT_TRUE(app->getGameFlowRef().currentGame()->isUnlocked());
             // The first episode opens with its teaser.
             EXPECT_EQ(settledScreen(), "Teaser");
         }},
        {"select_episode",
         {"quest_1"},
         true,
         [&] { EXPECT_EQ(app->getGameFlowRef().getCurrentName(), "quest_1"); }},
        {"game_layout", {"q"}, true, [&] { EXPECT_EQ(probe.taken(), Strings{"event_quest_open q"}); }},
        {"game_layout", {}, true, [&] { EXPECT_TRUE(probe.taken().empty()); }},
        {"show_game_progress",
         {"MainMenu"},
         false,
         [&] {
             // The current game is quest_1 by now, chosen by the select_episode row, and its
             // progress is stored as text.
             EXPECT_EQ(app->getGameFlowRef().currentGame()->getProperty("last_viewed_progress"), "0");
             EXPECT_EQ(settledScreen(), "MainMenu");
         }},
        {"exit",
         {},
         true,
         [&] {
             // The command only opens the question. Nothing goes to the device until it is
             // answered, unlike force_exit in the next row, which quits at once.
             EXPECT_TRUE(app->isExitBoxOpen());
             ASSERT_NE(shown(), nullptr);
             cancelBox();
             EXPECT_FALSE(app->isExitBoxOpen());
         }},
        {"force_exit", {}, true, [&] { EXPECT_EQ(device.calls, Strings{"quit"}); }},
        {"add_message",
         {"m"},
         false,
         [&] {
             // A message without a text is still a message: it is found by name and gives an empty
             // string. Taking it off here leaves the board clear for the next row, whose message
             // stays for clear_message.
             EXPECT_TRUE(board.hasMessage("m"));
             EXPECT_EQ(board.popMessage("m"), "");
         }},
        {"add_message", {"m", "text"}, false, [&] { EXPECT_TRUE(board.hasMessage("m")); }},
        {"clear_message", {"m"}, false, [&] { EXPECT_FALSE(board.hasMessage("m")); }},
        {"buy_energy",
         {"inapp_test_pack"},
         false,
         [&] {
             // The id from the JSON, pack_7, goes to both the event and the shop. In the next row
             // no setting has the name, so the name itself is passed on as the product.
             EXPECT_EQ(probe.taken(), Strings{"event_inapp_click pack_7"});
             EXPECT_EQ(services.taken(), Strings{"shop.buy pack_7"});
         }},
        {"buy_energy",
         {"no_such_key"},
         false,
         [&] { EXPECT_EQ(services.taken(), Strings{"shop.buy no_such_key"}); }},
        {"restore_inapps",
         {},
         false,
         [&] {
             JMessageBox* box = shown();
             ASSERT_NE(box, nullptr);
             EXPECT_EQ(box->getButtonsMode(), JMessageBox::kButtonsLeftRight);
             cancelBox();
             EXPECT_TRUE(services.taken().empty());  // only the first button asks the store
         }},
        {"send_banner_stat",
         {"b1"},
         false,
         [&] { EXPECT_EQ(probe.taken(), Strings{"event_banner_click b1"}); }},
        {"send_univers_banner_stat",
         {"u1"},
         false,
         [&] { EXPECT_EQ(probe.taken(), Strings{"event_universe_banner_click u1"}); }},
        {"music_set_pl",
         {"game"},
         true,
         [&] { EXPECT_EQ(app->getMusicManager()->getCurrentPlayListName(), "game"); }},
        {"music_set_pl",
         {},
         true,
         [&] { EXPECT_EQ(app->getMusicManager()->getCurrentPlayListName(), "game"); }},
        {"show_bank", {}, false, [&] { EXPECT_EQ(settledScreen(), "ShopMoney"); }},
        {"social_connect",
         {"facebook"},
         false,
         [&] { EXPECT_EQ(services.taken(), Strings{"social.connect facebook"}); }},
        {"invite", {}, false, [&] { EXPECT_EQ(device.calls, Strings{"openURL invite"}); }},
        {"setup_remote_notifications", {"on"}, false, [&] { EXPECT_TRUE(services.taken().empty()); }},
        {"rate_game",
         {},
         false,
         [&] {
             EXPECT_EQ(device.calls, Strings{"rateGame"});
             // Having rated once, the player is no longer to be asked.
             EXPECT_FALSE(config.getBool("config_should_suggest_rate_and_review"));
         }},
        {"main_menu_play", {}, false, [&] { EXPECT_EQ(settledScreen(), "PlayMenu"); }},
        {"goto_layout", {"MainMenu"}, false, [&] { EXPECT_EQ(settledScreen(), "MainMenu"); }},
        {"show_promo_box",
         {},
         false,
         [&] {
             // Index and link are those of the test widget, which was added to the main menu; the
             // goto_layout row before this one has led back there.
             EXPECT_EQ(services.taken(), Strings{"promo.reportCrossPromoStat STAT_CROSS_PROMO_CLICK 3"});
             EXPECT_EQ(device.calls, Strings{"openURL https://store.example/zl"});
         }},
        {"no_such_command", {"x"}, false, [&] { EXPECT_TRUE(device.calls.empty()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.command) + (row.params.empty() ? "" : " " + row.params[0]));
        // All three recorders are emptied before the command, because the check of the row before
        // has run frames that may have left notes.
        device.calls.clear();
        services.taken();
        probe.taken();
        // The result is compared at once and the check comes after it, since most effects need the
        // frames that the check runs.
        EXPECT_EQ(CommandDispatcher::instance()->send(Command(row.command, row.params, "")), row.result);
        row.check();
    }
}

TEST_F(PlayTest, WithoutACurrentGameTheGameScreenIsTheMainMenuAndNoProgressIsStored) {
    start();
    // After the start no game has been chosen yet, which is the state this test needs.
    ASSERT_EQ(app->getGameFlowRef().currentGame(), nullptr);
    app->gotoLayout("Shop", "");
    ASSERT_EQ(settledScreen(), "Shop");
    EXPECT_FALSE(app->handleCommand("show_game_progress", {"Progress"}));
    EXPECT_EQ(settledScreen(), "Shop");
    // With no current game, game_layout has no game screen to go to and falls back to the main
    // menu, while show_game_progress stays where it was.
    EXPECT_FALSE(app->handleCommand("game_layout", {}));
    EXPECT_EQ(settledScreen(), "MainMenu");
}

TEST_F(PlayTest, OnlyTheServersOwnKeysAreTakenFromItsAnswer) {
    // The rule goes by beginnings as well as whole names: save_file_key_x is refused with
    // save_file_key, and so is the bare beginning social_net_cloud_sas_. A shared start alone is
    // not enough, as social_net_cloud_enabled passes.
    const std::pair<const char*, bool> keys[] = {
        {"save_file_key", true},
        {"server_query_salt", true},
        {"social_net_cloud_account", true},
        {"social_net_cloud_sas_ZentriAltoDebugSaves", true},
        {"social_net_cloud_sas_", true},
        {"options_pin_code", true},
        {"initgame_params_mana", true},
        {"save_file_key_x", true},
        {"social_net_cloud_enabled", false},
        {"bonus_pack_1", false},
    };
    for (const auto& [key, refused] : keys) EXPECT_EQ(Application::isRefusedServerKey(key), refused) << key;
    std::vector<std::string> dropped;
    // The key is found after leading blanks and ends at a space or a tab. Lines that stay keep
    // their carriage return.
    const std::string kept = Application::withoutRefusedKeys(
        "price_a 1\r\n  save_file_key X\n\tserver_query_salt\t0123456789abcdef\nbonus_pack_b 2\n\n", &dropped);
    // Every piece between line ends is written back with a line end, the empty ones too. The text
    // ends in two line ends, which makes two empty pieces after the last price, hence three in the
    // result.
    EXPECT_EQ(kept, "price_a 1\r\nbonus_pack_b 2\n\n\n");
    EXPECT_EQ(dropped, (std::vector<std::string>{"save_file_key", "server_query_salt"}));
}

TEST_F(PlayTest, AHostileConfigurationAnswerChangesOnlyWhatItMayAndTheMainThreadHearsOfIt) {
    start();
    Config& config = *app->getConfig();
    // The three values are remembered first, so the checks below hold whatever the bundled
    // settings contain.
    const std::string salt = config.getString("server_query_salt");
    const std::string cloud = config.getString("social_net_cloud_account");
    const std::string sas = config.getString("social_net_cloud_sas_ZentriAltoDebugSaves");
    EventProbe probe({event_names::kEventConfigFileUpdate});
    services.taken();
    // 1 << 20 is 1,048,576 characters, more than one answer may bring in for a value.
    const std::string big(1 << 20, 'v');
    // The NUL bytes are added as std::string(1, '\0'), because a plain literal would be cut off at
    // the first one when it is turned into a string.
    app->onConfigReceived(
        "price_unlock_quest 5\r\noptions_pin_code 5\r\ninitgame_params_mana 999999\n"
        "save_file_key EVIL-KEY-OF-24-CHARACTERS\n"
        "server_query_salt 0000000000000000\nsocial_net_cloud_account evil\n"
        "social_net_cloud_sas_ZentriAltoDebugSaves abc\n  price_big_value " +
        big + "\nprice_repeated 1\nprice_repeated 2\nprice_split value\nkept\n" + "bonus_pack_98" +
        std::string(1, '\0') + "initgame_params_mana 999999\nprice_nul a" + std::string(1, '\0') +
        "b\nprice_escape \x1b[2Jx\nprice_latin1 caf\xe9\n");
    // The line ended in CR LF, and the stored value holds no carriage return.
    EXPECT_EQ(config.getString("price_unlock_quest"), "5");
    EXPECT_NE(config.getString("options_pin_code"), "5");
    EXPECT_NE(config.getString("initgame_params_mana"), "999999");
    // A line with a key but no value is left out and does not become an empty setting.
    EXPECT_FALSE(config.hasKey("kept"));
    // The key may be there with a value of its own; only the one from the answer must not be.
    EXPECT_FALSE(config.hasKey("save_file_key") &&
                 config.getString("save_file_key") == "EVIL-KEY-OF-24-CHARACTERS");
    EXPECT_EQ(config.getString("server_query_salt"), salt);
    EXPECT_EQ(config.getString("social_net_cloud_account"), cloud);
    EXPECT_EQ(config.getString("social_net_cloud_sas_ZentriAltoDebugSaves"), sas);
    // A value past the bound of one answer, and lines the settings file cannot hold, are refused.
    EXPECT_FALSE(config.hasKey("price_big_value"));
    for (const char* key : {"price_nul", "price_escape", "price_latin1"}) EXPECT_FALSE(config.hasKey(key)) << key;
    std::vector<std::string> keys;
    // Listed by its beginning, since a key cut at the NUL and one that still contained it would
    // both be found this way.
    config.listKeys("bonus_pack_98", keys);
    EXPECT_TRUE(keys.empty());
    // When a key comes twice in one answer, the later line wins.
    EXPECT_EQ(config.getString("price_repeated"), "2");
    EXPECT_EQ(config.getString("price_split"), "value");
    // The merge has saved the settings itself, so nothing is left to write although values
    // changed.
    EXPECT_FALSE(config.isDirty());
    EXPECT_EQ(config.buildSaveText().find("price_big_value"), std::string::npos);
    EXPECT_EQ(config.buildSaveText().find('\0'), std::string::npos);
    // Nothing reaches the listeners or the shop before the main thread's next frame.
    EXPECT_TRUE(probe.taken().empty());
    EXPECT_TRUE(services.taken().empty());
    frame();
    EXPECT_EQ(probe.taken(), (std::vector<std::string>{"event_config_file_update"}));
    EXPECT_EQ(services.taken(), (std::vector<std::string>{"shop.loadBonusPacks"}));

    // An empty answer still saves, rebuilds and tells.
    app->onConfigReceived("");
    // The event and the shop's reload wait for this frame even when the answer held no line at
    // all.
    frame();
    EXPECT_EQ(probe.taken(), (std::vector<std::string>{"event_config_file_update"}));
    EXPECT_EQ(services.taken(), (std::vector<std::string>{"shop.loadBonusPacks"}));
}

TEST_F(PlayTest, AServerPinResetClearsThePinOncePerRaiseOfItsCounter) {
    start();
    Config& config = *app->getConfig();
    // The local counter is one behind the 3 of the answer, which is what sets off the reset.
    config.setUInt("local_pincode_reset", 2);
    config.setInt("options_pin_code", 1234);
    app->onConfigReceived("server_pincode_reset 3\n");
    frame();
    // -1 stands for no PIN. The local counter moves up to 3 in the same step.
    EXPECT_EQ(config.getInt("options_pin_code"), -1);
    EXPECT_EQ(config.getUInt("local_pincode_reset"), 3u);
    // A new PIN is set while both counters are 3. The same answer again must leave it alone, or
    // the player would lose the PIN with every answer.
    config.setInt("options_pin_code", 4321);
    app->onConfigReceived("server_pincode_reset 3\n");
    frame();
    EXPECT_EQ(config.getInt("options_pin_code"), 4321);
}

TEST_F(PlayTest, TheBannerListOfTheStartAnswerIsTakenOnTheMainThread) {
    start();
    services.taken();
    app->onStartGameReceived("<Banners/>");
    // The call only queues the list. Parsing, choosing the player's file, saving and fetching the
    // pictures follow in that order in the next frame.
    EXPECT_TRUE(services.taken().empty());
    frame();
    EXPECT_EQ(services.taken(),
              (std::vector<std::string>{"banners.parseBanners <Banners/>",
                                        "banners.setBannerFile " + std::string(kPlayer) + "/feature.xml",
                                        "banners.saveBanners", "banners.downloadImages"}));
}

// The server client's worker merges answers while the main thread runs its frames and reads the
// settings; every consequence of an answer reaches the listeners on the main thread.
TEST_F(PlayTest, ServerAnswersMergedOnAWorkerConcurrency) {
    start();
    EventProbe probe({event_names::kEventConfigFileUpdate});
    std::atomic<bool> done{false};
    constexpr int kAnswers = 40;
    std::thread worker([&] {
        // Every answer differs in its price and raises the PIN counter, so each merge really
        // changes the settings while the main thread reads and writes them.
        for (int i = 0; i < kAnswers; ++i) {
            app->onConfigReceived("price_worker_counter " + std::to_string(i) + "\nserver_pincode_reset " +
                                  std::to_string(i) + "\n");
            app->onStartGameReceived("<Banners id=\"" + std::to_string(i) + "\"/>");
        }
        done = true;
    });
    int frames = 0;
    // At least three frames run even if the worker is done before the first, so the main thread
    // takes its turn in any case.
    while (!done.load() || frames < 3) {
        frame();
        (void)app->getConfig()->getString("price_worker_counter");
        app->getConfig()->setUInt("main_counter", static_cast<uint32_t>(++frames));
    }
    worker.join();
    // An answer may have come in after the last frame of the loop. Once the worker has been
    // joined, one more frame picks up everything still queued.
    frame();
    EXPECT_EQ(app->getConfig()->getString("price_worker_counter"), std::to_string(kAnswers - 1));
    std::lock_guard<std::mutex> guard(probe.mutex);
    // One event for each of the 40 answers: those that gather between two frames are not merged
    // into one.
    EXPECT_EQ(probe.events.size(), static_cast<size_t>(kAnswers));
    // The worker made the calls, yet each event must have been heard on the main thread.
    for (std::thread::id id : probe.threads) EXPECT_EQ(id, std::this_thread::get_id());
    const std::vector<std::string> calls = services.taken();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "banners.downloadImages"), kAnswers);
}

TEST_F(PlayTest, SwitchingTheLanguageReloadsTheTextsOnScreen) {
    start();
    auto label = [&](const char* button) {
        Widget* parent = app->getCurrentLayout()->findChild(button, true);
        return parent != nullptr ? dynamic_cast<Label*>(parent->findChild("label", false)) : nullptr;
    };
    auto shownText = [&](const char* button) {
        // The frames let the layout take over new texts, and the draw wraps them. Without the draw
        // the label could still hold the earlier words.
        frames(2);
        app->draw();
        Label* text = label(button);
        return text != nullptr ? text->getWrappedText() : std::string("(no label)");
    };
    ASSERT_EQ(shownText("play"), "Play");
    struct Case {
        const char* language;
        bool wait;
        size_t steps;
        const char* play;
        const char* quit;
    };
    // With the wait screen the reload queues six steps, without it four.
    for (const Case& c :
         {Case{"DE", true, 6u, "Spielen", "Beenden"}, Case{"EN", false, 4u, "Play", "Quit"}}) {
        SCOPED_TRACE(c.language);
        app->getConfig()->setString("options_language", c.language);
        // The caller puts the wait screen up before it queues the reload. The steps take it down
        // again, as the empty slot at the end of the case shows.
        if (c.wait) WaitScreen::makeCurrent(std::make_unique<ChangeLangWaitScreen>());
        app->queueLanguageReload(c.wait);
        EXPECT_EQ(app->queuedSteps().size(), c.steps);
        for (int i = 0; i < 50 && !app->isEmpty(); ++i) frame();
        EXPECT_EQ(app->getLocalization()->getCurrentLanguage(), c.language);
        EXPECT_EQ(shownText("play"), c.play);
        EXPECT_EQ(shownText("quit"), c.quit);
        EXPECT_EQ(app->getWaitScreenSlot(), nullptr);
    }
}

TEST_F(PlayTest, TheApplicationsOwnEventsMarkTheStarterKitAndShowThePromotion) {
    start();
    services.taken();
    struct Case {
        const char* json;
        bool marked;
    };
    // Only the exact id marks the kit. An empty text and one that is not JSON are passed over
    // without an error.
    for (const Case& c : {Case{R"({"id":"inappStarterKit"})", true}, Case{R"({"id":"inappOther"})", false},
                          Case{"", false}, Case{"not json", false}}) {
        SCOPED_TRACE(c.json);
        JEvent buy(event_names::kEventInappBuy, c.json);
        // The dispatch delivers at once, so the service's note can be read without running a
        // frame.
        EXPECT_FALSE(EventDispatcher::instance()->dispatch(&buy));
        EXPECT_EQ(services.taken(), c.marked ? std::vector<std::string>{"shop.markStarterKitBought"}
                                             : std::vector<std::string>{});
    }
    // The event is the same both times; the service's own answer on whether a promotion is due
    // decides.
    for (bool due : {false, true}) {
        services.promoDue = due;
        Event back(event_names::kEventReturnToGameFromReaction);
        EXPECT_FALSE(EventDispatcher::instance()->dispatch(&back));
        EXPECT_EQ(services.taken(), due ? std::vector<std::string>{"promo.showPromoAfterReaction"}
                                        : std::vector<std::string>{});
    }
}

}  // namespace

namespace {

TEST_F(PlayTest, OnlyAnEpisodeThatAsksForThePlanetLeavesOneFirstShowPlanetMessage) {
    start();
    SimpleMessageQueue& board = app->getMessageBoard();
    Game* first = app->getGameFlowRef().getCurrentGame("main_game_1");
    ASSERT_NE(first, nullptr);
    // Only this episode gets the property, so quest_1 stands for one that doesn't ask for the
    // planet.
    first->getEpisode()->setProperty("firstShowPlanet", "1");
    for (const char* package : {"quest_1", "no_such_package"}) {
        board.addMessage("firstShowPlanet", "old");
        app->updateFirstShowPlanet(package);
        // The old message is still there and there is just one of it: for these packages the board
        // is neither cleared nor added to.
        EXPECT_EQ(board.popMessage("firstShowPlanet"), "old") << package;
        EXPECT_FALSE(board.hasMessage("firstShowPlanet")) << package;
    }
    // The board keeps several messages under one name. Both must give way to the single "1", or an
    // old one would still be found after the first was taken.
    board.addMessage("firstShowPlanet", "a");
    board.addMessage("firstShowPlanet", "b");
    app->updateFirstShowPlanet("main_game_1");
    EXPECT_EQ(board.popMessage("firstShowPlanet"), "1");
    EXPECT_FALSE(board.hasMessage("firstShowPlanet"));
}

}  // namespace
