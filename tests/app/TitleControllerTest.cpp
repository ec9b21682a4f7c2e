// The title controller: what it asks of the title's modes (through recording stand-ins), the
// title-wide answers, the rating suggestion, the missions of the first hidden-object game, and the
// controller made by the start of the game on the bundled data.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BundledDataFixture.h"
#include "app/PlanetTitleMode.h"
#include "app/TitleModes.h"
#include "app/ZentriAlto.h"
#include "fixtures/MemoryFiles.h"
#include "foundation/Config.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "foundation/SimpleMessageQueue.h"
#include "game/GameServices.h"
#include "screens/tutorials/TurorialMng.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/MessageBoxRateNew.h"

namespace {

using Journal = std::vector<std::string>;

// A tutorial of a mode that writes down what the registry does with it.
class RecordingTutorial : public ATutorial {
  public:
    // Binds the owning mode's journal and counter by reference, so both must outlive the tutorial.
    // The counter is shared by every tutorial that one mode makes. The text uses the inherited id,
    // which the base constructor has set by then.
    RecordingTutorial(Journal& journal, int& timerCalls, const std::string& tutorialId,
                      const std::string& screen)
        : ATutorial(tutorialId, screen), journal_(journal), timerCalls_(timerCalls) {
        journal_.push_back("tutorial " + id + " on " + screen);
    }
    // Writes to the journal while being destroyed, which is why the registry has to be emptied
    // before the test's journal goes away.
    ~RecordingTutorial() override { journal_.push_back("tutorial " + id + " deleted"); }
    void activate() override { journal_.push_back("tutorial " + id + " starts"); }
    void deactivate() override { journal_.push_back("tutorial " + id + " stops"); }
    // Counted and not journaled, so that timer ticks do not mix with the ordered entries that the
    // tests compare as a whole.
    void onTimer(double*) override { ++timerCalls_; }
    // The base reads first so that the saved completion is really taken over; the entry then shows
    // when the read happened. A tutorial without an element in the save gets no such entry.
    void readState(const TiXmlElement* element) override {
        ATutorial::readState(element);
        journal_.push_back("tutorial " + id + " read");
    }

  private:
    Journal& journal_;
    int& timerCalls_;
};

// The tutorials' save file in memory.
using MemoryTutorialFiles = testfixtures::MemorySaveFiles;

// Points the registry at memory for one test.
struct TutorialStorage {
    // The registry holds a bare pointer to this member, so the struct must stay alive for as long
    // as tutorials can be read or saved.
    MemoryTutorialFiles files;
    TutorialStorage() {
        TurorialMng::instance()->setStorage(&files, [](const std::string& name) { return "user/" + name; });
    }
    // The registry is a singleton that lives on after the test. The tutorials are cleared and the
    // pointer dropped here, in the destructor's body, because the files are destroyed right after
    // it.
    ~TutorialStorage() {
        TurorialMng::instance()->clear();
        TurorialMng::instance()->setStorage(nullptr, {});
    }
    // The key has to equal the path function's result: "user/" in front of the registry's own file
    // name. Tests write here to prepare a save and read here to see what was stored.
    std::string& saved() { return files.files["user/tutorials_save.xml"]; }
};

// Reports its lifetime through a flag of the mode that made it, since the test gives up the
// pointer and can only watch from outside whether the owner still holds the offer.
class RecordingOffer : public HiddenObjectUnlockOffer {
  public:
    // The flag is no count: with two offers alive at once, destroying either would clear it for
    // both.
    RecordingOffer(Journal& journal, bool& alive) : journal_(journal), alive_(alive) { alive_ = true; }
    ~RecordingOffer() override { alive_ = false; }
    void start() override { journal_.push_back("offer start"); }

  private:
    Journal& journal_;
    bool& alive_;
};

// Writes each call that matters for order into the shared journal and answers queries from the
// public fields. Queries leave no entry, so the controller may ask as often as it likes without
// changing the expected lists.
class RecordingHiddenObjects : public HiddenObjectMode {
  public:
    explicit RecordingHiddenObjects(Journal& journal) : journal_(journal) {}
    void registerClasses() override { journal_.push_back("hog register"); }
    void start() override { journal_.push_back("hog start"); }
    void stopListening() override { journal_.push_back("hog stop listening"); }
    void saveGames() override { journal_.push_back("hog save"); }
    // Only with unlocksFirstGame set does the call make the first game newly unlocked, so a test
    // chooses whether a completed mission opens the game or leaves it closed.
    void unlockReadyGames() override {
        journal_.push_back("hog unlock ready");
        if (unlocksFirstGame) newlyUnlocked = true;
    }
    // An unset firstGame means that the title has no first hidden-object game, which differs from
    // a game with an empty list of elements. Any other game id also gets nullopt.
    std::optional<std::vector<std::string>> requiredElements(const std::string& gameId) override {
        if (gameId != ZentriAlto::kFirstHiddenGame || !firstGame) return std::nullopt;
        return firstGame;
    }
    bool isNewlyUnlocked(const std::string& gameId) override {
        return gameId == ZentriAlto::kFirstHiddenGame && newlyUnlocked;
    }
    // Clears the mark whichever id is passed, so the game counts as new once: isNewlyUnlocked
    // answers false afterwards until the next unlock.
    void takeNewlyUnlocked(const std::string& gameId) override {
        journal_.push_back("hog present " + gameId);
        newlyUnlocked = false;
    }
    void fillGameInfo(Dialog*, const std::string& gameId) override {
        journal_.push_back("hog describe " + gameId);
    }
    std::unique_ptr<HiddenObjectUnlockOffer> makeUnlockOffer() override {
        return std::make_unique<RecordingOffer>(journal_, offerAlive);
    }
    // Both the journal and the counter are handed over by reference. With two tutorials
    // registered, one timer tick therefore adds two to timerCalls.
    std::unique_ptr<ATutorial> makeTutorial(const std::string& id, const std::string& screen) override {
        return std::make_unique<RecordingTutorial>(journal_, timerCalls, id, screen);
    }

    int timerCalls = 0;
    std::optional<std::vector<std::string>> firstGame;
    bool unlocksFirstGame = false;
    bool newlyUnlocked = false;
    bool offerAlive = false;

  private:
    Journal& journal_;
};

// Keeps missions in a plain map from id to handler, in place of the planet's real ones. A null
// handler marks a mission that exists but has not been wired by the controller yet, and several
// tests look for just that.
class RecordingPlanet : public PlanetMode {
  public:
    explicit RecordingPlanet(Journal& journal) : journal_(journal) {}
    bool hasPendingElement() override { return pending; }
    bool hasActiveMission() override { return active; }
    void refreshElements(bool allowSave) override {
        journal_.push_back(allowSave ? "planet refresh saving" : "planet refresh");
    }
    void countReaction() override { journal_.push_back("planet count"); }
    // The pointer is kept for comparing addresses and is never dereferenced, so a test may send
    // any object as the game.
    void onGameReset(const void* game) override {
        journal_.push_back("planet reset game");
        resetGame = game;
    }
    void resetMissions() override {
        journal_.push_back("missions reset");
        missions.clear();
    }
    // Adds the saved ids to what is already there and sets their handlers to null. Missions from
    // before stay unless resetMissions ran first, so the order of the two calls matters to the
    // result.
    void loadMissions() override {
        journal_.push_back("missions load");
        for (const std::string& id : saved) missions[id] = nullptr;
    }
    void saveMissions() override { journal_.push_back("missions save"); }
    // A new mission starts without a handler, and creating an existing one again would wipe the
    // handler it had. The journal's "counted" suffix shows the second argument.
    void createMission(const std::string& element, bool countCreated) override {
        journal_.push_back("mission create " + element + (countCreated ? " counted" : ""));
        missions[element] = nullptr;
    }
    bool hasMission(const std::string& id) override { return missions.count(id) != 0; }
    // Leaves no journal entry; tests check the wiring by looking for a handler that is not null.
    // An id that is not in the map would be added by the assignment.
    void setMissionHandler(const std::string& id, MissionHandler handler, void* first,
                           void* second) override {
        missions[id] = handler;
        context[id] = {first, second};
    }
    void removeMission(const std::string& id) override {
        journal_.push_back("mission remove " + id);
        missions.erase(id);
    }
    // Hands out the same document for every id, so looking up the mission's own entry in it is
    // left to the caller. Null until a test sets info.
    const JsonDocument* missionInfo(const std::string&) override { return info.get(); }
    std::unique_ptr<ATutorial> makeTutorial(const std::string& id, const std::string& screen) override {
        return std::make_unique<RecordingTutorial>(journal_, timerCalls, id, screen);
    }
    int timerCalls = 0;

    // Completes a mission as the planet would.
    void complete(const std::string& id) {
        // The assertions return from this helper alone when the mission is absent or has no
        // handler. The test is marked failed and goes on, but a null handler is never called.
        auto found = missions.find(id);
        ASSERT_NE(found, missions.end());
        ASSERT_NE(found->second, nullptr);
        // The handler may erase this very mission, as happens when the mission unlocks the first
        // game, so the iterator must not be used after the call.
        found->second(id, context[id].first, context[id].second);
    }

    bool pending = false;
    bool active = false;
    const void* resetGame = nullptr;
    std::map<std::string, MissionHandler> missions;
    std::map<std::string, std::pair<void*, void*>> context;
    std::vector<std::string> saved;
    std::unique_ptr<JsonDocument> info;

  private:
    Journal& journal_;
};

// One request for a message box, kept as the arguments it was made with. The tables of expected
// boxes leave the delegate null, because it is compared separately.
struct PostedBox {
    std::string layout;
    DialogDelegate* delegate;
    DialogTag tag;
    std::string message, first, second;
};

// Gives the controller its settings, timers, message board and screen name from plain fields, so a
// test sets the situation by assignment and then sends an event. Nothing is drawn: boxes are
// counted or listed.
class RecordingShell : public TitleShell {
  public:
    Config* config() override { return &store; }
    bool isMainGameCurrent() override { return mainGame; }
    uint32_t openedMainElements() override { return opened; }
    SchedulerTime* timers() override { return &scheduler; }
    // Takes ownership, so the box is destroyed on return. Only the rating box is counted; another
    // kind would pass without a trace.
    void postOwnedMessageBox(std::unique_ptr<JMessageBox> box) override {
        if (dynamic_cast<MessageBoxRateNew*>(box.get()) != nullptr) ++rateBoxes;
    }
    void showMessageBoxFromLayout(const std::string& layout, DialogDelegate* delegate, DialogTag tag,
                                  const std::string& message, const std::string& first,
                                  const std::string& second) override {
        boxes.push_back({layout, delegate, tag, message, first, second});
    }
    std::string popMessage(const std::string& name) override { return board.popMessage(name); }
    std::string currentLayoutName() override { return screen; }

    Config store;
    bool mainGame = true;
    uint32_t opened = 0;
    SchedulerTime scheduler;
    int rateBoxes = 0;
    std::vector<PostedBox> boxes;
    SimpleMessageQueue board;
    std::string screen;
};

class TitleControllerTest : public ::testing::Test {
  protected:
    // The modes are global to the program. They are replaced before a controller exists, and the
    // former ones are kept for TearDown.
    void SetUp() override { previous = setTitleModes({&hiddenObjects, &planet}); }
    // The controller is stopped and destroyed while the recorders are still plugged in, because
    // shutdown calls them. A test that stopped the controller itself has shutdown run a second
    // time here.
    void TearDown() override {
        if (controller) controller->shutdown();
        controller.reset();
        setTitleModes(previous);
    }
    // The shell is set before init, which already needs it for the timer and for the first-start
    // setting. The fixture keeps ownership; callers get a reference that is good until TearDown.
    ZentriAlto& start() {
        controller = std::make_unique<ZentriAlto>();
        controller->setShell(&shell);
        controller->init();
        return *controller;
    }
    // The event lives on the stack, so this suits only handlers that finish with it during the
    // dispatch.
    static void post(const char* name, const void* sender = nullptr) {
        Event event(name, sender);
        EventDispatcher::instance()->dispatch(&event);
    }
    // What was recorded since the last call.
    Journal take() {
        Journal taken;
        // Swapping with an empty list returns the entries and clears the journal in one go, so the
        // next comparison sees only what came later.
        taken.swap(journal);
        return taken;
    }

    // Declared first and therefore destroyed last: the recorders, and the tutorials they make,
    // hold references to it. The controller comes after the modes and the shell, so it goes before
    // them.
    Journal journal;
    RecordingHiddenObjects hiddenObjects{journal};
    RecordingPlanet planet{journal};
    TutorialStorage tutorials;
    RecordingShell shell;
    std::unique_ptr<ZentriAlto> controller;
    TitleModes previous;
};

TEST_F(TitleControllerTest, TheFactoryMakesTheTitleControllerAsTheCurrentGame) {
    std::unique_ptr<IZentriGame> made(
        ObjectFactory::instance()->create<IZentriGame>(IZentriGame::kFactoryName));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<ZentriAlto*>(made.get()), nullptr);
}

TEST_F(TitleControllerTest, InitWiresTheModesInOrderAndShutdownUnwiresAndSaves) {
    hiddenObjects.firstGame = std::vector<std::string>{"fern", "lava"};
    tutorials.saved() =
        "<Tutoruals>\n\t<Tutorial id=\"tut_hog_2\" complete=\"1\" />\n\t<Tutorial id=\"tut_planet_1\" "
        "complete=\"1\" />\n</Tutoruals>\n";
    ZentriAlto& title = start();
    // The saved states are read after every tutorial is registered; the player's missions are read
    // afresh before the first start's are made.
    EXPECT_EQ(take(), (Journal{"tutorial tut_planet_1 on Planet", "tutorial tut_planet_2 on Planet",
                               "tutorial tut_planet_3 on Groups", "hog register", "hog start", "offer start",
                               "tutorial tut_hog_1 on HOGMenu", "tutorial tut_hog_2 on HOGMenu",
                               "missions reset", "missions load",
                               "mission create fern counted", "mission create lava counted",
                               "tutorial tut_hog_2 read", "tutorial tut_planet_1 read"}));
    // Three tutorials from the planet and two from the hidden objects. Only the two named in the
    // prepared save come back as complete; the others keep false.
    ASSERT_EQ(TurorialMng::instance()->getTutorials().size(), 5u);
    EXPECT_TRUE(TurorialMng::instance()->findTutorial("tut_planet_1")->complete);
    EXPECT_FALSE(TurorialMng::instance()->findTutorial("tut_planet_2")->complete);
    EXPECT_TRUE(hiddenObjects.offerAlive);
    EXPECT_NE(title.getUnlockOffer(), nullptr);
    // The missions made at the first start get their completion handler.
    EXPECT_NE(planet.missions["fern"], nullptr);
    EXPECT_NE(planet.missions["lava"], nullptr);

    // A timer for ever at 1/30 s passes its calls on to the tutorials.
    EXPECT_TRUE(shell.scheduler.find(&title));
    // 34 ms is just over the period of 33.3 ms, so each of the five updates fires the timer once.
    // The surplus of about 0.7 ms a round adds up to some 3 ms, too little for a sixth call. Three
    // planet tutorials make 15 calls, two hidden-object ones 10.
    for (int i = 0; i < 5; ++i) {
        const double dt = 34.0;
        shell.scheduler.update(&dt);
    }
    EXPECT_EQ(planet.timerCalls, 3 * 5);
    EXPECT_EQ(hiddenObjects.timerCalls, 2 * 5);

    // Emptied so that the text compared below can only come from the shutdown and not from the
    // save prepared at the top.
    tutorials.saved().clear();
    title.shutdown();
    // Saved, then deleted.
    EXPECT_EQ(take(), (Journal{"tutorial tut_planet_1 deleted", "tutorial tut_planet_2 deleted",
                               "tutorial tut_planet_3 deleted", "tutorial tut_hog_1 deleted",
                               "tutorial tut_hog_2 deleted", "hog stop listening", "hog save",
                               "missions save"}));
    // All five tutorials are written in the order of their registration, including those the first
    // save lacked, and the two completed ones keep their state.
    EXPECT_EQ(tutorials.saved(),
              "<Tutoruals>\n\t<Tutorial id=\"tut_planet_1\" complete=\"1\" />\n"
              "\t<Tutorial id=\"tut_planet_2\" complete=\"0\" />\n\t<Tutorial id=\"tut_planet_3\" "
              "complete=\"0\" />\n\t<Tutorial id=\"tut_hog_1\" complete=\"0\" />\n\t<Tutorial "
              "id=\"tut_hog_2\" complete=\"1\" />\n</Tutoruals>\n");
    EXPECT_TRUE(TurorialMng::instance()->getTutorials().empty());
    EXPECT_FALSE(hiddenObjects.offerAlive);
    EXPECT_EQ(title.getUnlockOffer(), nullptr);
    EXPECT_FALSE(shell.scheduler.find(&title));
    // Unsubscribed: events reach it no more.
    post(event_names::kEventElementOpened);
    // The controller object still exists at this point, so a subscription left behind would call
    // it and show up in the journal.
    post(event_names::kEventElementReaction);
    EXPECT_TRUE(take().empty());
}

TEST_F(TitleControllerTest, EachEventReachesItsModeAndNoneIsConsumed) {
    start();
    take();
    // Only its address is used, as the sender of the events; the reset case hands it on to the
    // planet.
    int game = 0;
    struct Case {
        const char* event;
        bool mainGame;
        std::string screen;
        Journal expected;
    };
    const Case cases[] = {
        {event_names::kEventElementReaction, true, "", {"planet refresh saving", "planet count"}},
        // A quest or puzzle game leaves the planet alone.
        {event_names::kEventElementReaction, false, "", {}},
        // No screen loaded under the current name.
        {event_names::kEventWidgetDidChange, true, "", {}},
        {event_names::kEventGameReset, true, "", {"planet reset game"}},
        {event_names::kEventElementOpened, true, "", {"hog unlock ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + " main " + std::to_string(c.mainGame) + " screen " + c.screen);
        shell.mainGame = c.mainGame;
        shell.screen = c.screen;
        Event event(c.event, &game);
        // Called directly because the answer is what is being checked here. The dispatch that
        // follows shows that the controller is subscribed to the same event.
        EXPECT_FALSE(controller->onEvent(&event));
        post(c.event, &game);
        // The event arrives twice, once by the direct call and once by the dispatch, so the
        // entries are expected twice: one "hog unlock ready" becomes two.
        Journal expected = c.expected;
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(take(), expected);
    }
    EXPECT_EQ(planet.resetGame, &game);
}

TEST_F(TitleControllerTest, AScreenChangeStartsTheTutorialsOfTheNewScreenAndStopsTheOthers) {
    start();
    take();
    // With this one completed, the Planet screen has a single tutorial left to start, although two
    // are registered for it.
    TurorialMng::instance()->findTutorial("tut_planet_2")->complete = true;
    // The steps run in order on one controller, and each expects what the step before left active.
    // The repeated Planet step has no entries because a tutorial that is already running is not
    // started again.
    const struct {
        const char* screen;
        Journal expected;
        int active;
    } steps[] = {
        // A completed tutorial stays off.
        {"Planet", {"tutorial tut_planet_1 starts"}, 1},
        {"Planet", {}, 1},
        {"Groups", {"tutorial tut_planet_1 stops", "tutorial tut_planet_3 starts"}, 1},
        {"HOGMenu",
         {"tutorial tut_planet_3 stops", "tutorial tut_hog_1 starts", "tutorial tut_hog_2 starts"},
         2},
        {"MainMenu", {"tutorial tut_hog_1 stops", "tutorial tut_hog_2 stops"}, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.screen);
        // Set before the event, since the event carries no screen name and the controller has to
        // ask the shell for it.
        shell.screen = step.screen;
        post(event_names::kEventWidgetDidChange);
        EXPECT_EQ(take(), step.expected);
        EXPECT_EQ(TurorialMng::getActiveCount(), step.active);
    }
}

TEST_F(TitleControllerTest, PlanetNewsIsAWaitingElementOrAnActiveMission) {
    ZentriAlto& title = start();
    const struct {
        bool pending, active, news;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
    for (const auto& c : cases) {
        planet.pending = c.pending;
        planet.active = c.active;
        EXPECT_EQ(title.hasPlanetNews(), c.news) << "pending " << c.pending << " active " << c.active;
    }
    // The interface's own answer, for a title without a planet.
    struct NoPlanetTitle : IZentriGame {
        // Only these three functions are overridden, so hasPlanetNews below is answered by the
        // interface itself.
        void init() override {}
        void shutdown() override {}
        void onScheduleNotifications() override {}
    } plain;
    EXPECT_FALSE(plain.hasPlanetNews());
}

TEST(TitleModesTest, ModesLeftOutAreTheStandIns) {
    Journal journal;
    RecordingPlanet planet(journal);
    const TitleModes standIns = titleModes();
    ASSERT_NE(standIns.hiddenObjects, nullptr);
    ASSERT_NE(standIns.planet, nullptr);
    const TitleModes before = setTitleModes({nullptr, &planet});
    const TitleModes now = titleModes();
    EXPECT_EQ(now.planet, &planet);
    EXPECT_EQ(now.hiddenObjects, standIns.hiddenObjects);
    // Plain tutorials of the id and screen asked for.
    const std::unique_ptr<ATutorial> tutorial = now.hiddenObjects->makeTutorial("tut_hog_1", "HOGMenu");
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->id, "tut_hog_1");
    EXPECT_EQ(tutorial->layouts, std::vector<std::string>{"HOGMenu"});
    EXPECT_EQ(standIns.planet->makeTutorial("tut_planet_1", "Planet")->layouts,
              std::vector<std::string>{"Planet"});
    // The stand-ins answer "none".
    EXPECT_FALSE(now.hiddenObjects->requiredElements(ZentriAlto::kFirstHiddenGame).has_value());
    EXPECT_FALSE(now.hiddenObjects->isNewlyUnlocked(ZentriAlto::kFirstHiddenGame));
    EXPECT_NE(now.hiddenObjects->makeUnlockOffer(), nullptr);
    // Putting the former modes back returns the ones just replaced, which shows that the recorder
    // was in use. It must be unplugged before the test ends, because it is a local object.
    EXPECT_EQ(setTitleModes(before).planet, &planet);
    EXPECT_EQ(titleModes().planet, standIns.planet);
    EXPECT_FALSE(titleModes().planet->hasPendingElement());
    EXPECT_EQ(titleModes().planet->missionInfo("fern"), nullptr);
}

TEST(RateList, NamesTheCountsOfItsChildren) {
    // Braces work like brackets. Fractions are cut off, so 20.9 names 20 and not 21. Text and
    // booleans are skipped without spoiling the numbers beside them. A negative number does not
    // wrap round: -3 does not name 4294967293, which is 2^32 - 3. A value too large for the type
    // names nothing, and neither does a list that cannot be parsed.
    const struct {
        const char* list;
        uint32_t count;
        bool named;
    } cases[] = {
        {"{20, 60, 120}", 20, true}, {"{20, 60, 120}", 120, true}, {"{20, 60, 120}", 21, false},
        {"[20, 60]", 60, true},      {"[20.9]", 20, true},         {"[20.9]", 21, false},
        {"[\"20\"]", 20, false},     {"[true, 7]", 7, true},       {"[20", 20, false},
        {"not json", 0, false},      {"[-3]", 4294967293u, false}, {"[1e30]", 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rateListNames(c.list, c.count), c.named) << c.list << " " << c.count;
}

TEST_F(TitleControllerTest, TheRateBoxIsPostedWhenAReactionReachesAListedCount) {
    // The count must equal a listed number at the moment of a reaction: going from 19 to 21 offers
    // nothing. The last offered count is remembered, so 20, 21, 20 gives one box, while 20 and
    // then 60 gives two. An empty list switches the wish off; an unreadable one leaves it on.
    const struct {
        const char* name;
        const char* list;
        bool wanted;
        bool mainGame;
        std::vector<uint32_t> counts;  // opened main-game elements after each reaction
        int boxes;
        bool wantedAfter;
        uint32_t lastCount;  // the count at which the box was last offered
    } cases[] = {
        {"reaching 20", "{20, 60, 120}", true, true, {19, 20}, 1, true, 20},
        {"staying at 20", "{20, 60, 120}", true, true, {20, 20, 20}, 1, true, 20},
        {"jumping past 20", "{20, 60, 120}", true, true, {19, 21}, 0, true, 0},
        {"back to 20", "{20, 60, 120}", true, true, {20, 21, 20}, 1, true, 20},
        {"two listed counts", "{20, 60, 120}", true, true, {20, 60}, 2, true, 60},
        {"not wanted", "{20, 60, 120}", false, true, {20}, 0, false, 0},
        {"empty list", "", true, true, {20}, 0, false, 0},
        {"unreadable list", "[20", true, true, {20}, 0, true, 0},
        {"quest game", "[5]", true, false, {5}, 1, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new shell for each case, so that settings and box counts do not carry over. It is
        // declared before the controller that points to it and so outlives it.
        RecordingShell fresh;
        fresh.store.setString(ZentriAlto::kRateListKey, c.list);
        fresh.store.setBool(ZentriAlto::kRateWantedKey, c.wanted);
        fresh.mainGame = c.mainGame;
        // Never initialised, hence not subscribed: the reactions are passed straight to onEvent,
        // and the remembered count starts at 0 for each case.
        ZentriAlto title;
        title.setShell(&fresh);
        for (uint32_t count : c.counts) {
            fresh.opened = count;
            Event reaction(event_names::kEventElementReaction);
            title.onEvent(&reaction);
        }
        EXPECT_EQ(fresh.rateBoxes, c.boxes);
        EXPECT_EQ(fresh.store.getBool(ZentriAlto::kRateWantedKey), c.wantedAfter);
        EXPECT_EQ(title.getLastRateCount(), c.lastCount);
    }
}

TEST_F(TitleControllerTest, FirstStartMissionsAreMadeOnceAndAReloadOnlyLoadsTheSavedOnes) {
    hiddenObjects.firstGame = std::vector<std::string>{"fern"};
    ZentriAlto& title = start();
    // The first start is marked as done during init, which is why the reload below creates
    // nothing.
    EXPECT_TRUE(shell.store.getBool(ZentriAlto::kFirstStartKey));
    // Plays the part of the save file: loadMissions puts these ids back after resetMissions has
    // emptied the map.
    planet.saved = {"fern"};
    take();
    title.reload();
    EXPECT_EQ(take(), (Journal{"missions reset", "missions load"}));
    // The recorder loads missions with a null handler, so a handler found here was attached by the
    // reload.
    EXPECT_NE(planet.missions["fern"], nullptr);

    // A reload that still has the first start to make reads the save first and makes only the
    // missions the save lacks.
    hiddenObjects.firstGame = std::vector<std::string>{"fern", "lava"};
    // The first start is open again, while the save still holds only "fern". That one is loaded
    // and "lava" alone is created; both end up with a handler.
    shell.store.setBool(ZentriAlto::kFirstStartKey, false);
    title.reload();
    EXPECT_EQ(take(), (Journal{"missions reset", "missions load", "mission create lava counted"}));
    EXPECT_NE(planet.missions["fern"], nullptr);
    EXPECT_NE(planet.missions["lava"], nullptr);

    // Without the first hidden-object game there is nothing to make, but the start counts.
    RecordingShell other;
    hiddenObjects.firstGame.reset();
    ZentriAlto second;
    second.setShell(&other);
    // Called without init, so that the journal can hold nothing but the doing of this one
    // function.
    second.startHiddenObjectMissions();
    EXPECT_TRUE(other.store.getBool(ZentriAlto::kFirstStartKey));
    EXPECT_TRUE(take().empty());
}

TEST_F(TitleControllerTest, AMissionThatUnlocksTheFirstGameIsRemovedAtOnceWithoutABox) {
    hiddenObjects.firstGame = std::vector<std::string>{"fern"};
    hiddenObjects.unlocksFirstGame = true;
    // The entry is complete enough for a box, so its absence below is due to the unlock and not to
    // missing text.
    planet.info = std::make_unique<JsonDocument>(R"({"fern": {"msg": "M", "btn": ["A", "B"]}})");
    start();
    take();
    planet.complete("fern");
    // The game's new state is saved before the mission that opened it is removed, and the missions
    // are saved last.
    EXPECT_EQ(take(), (Journal{"hog unlock ready", "hog present hog_game_1", "hog save",
                               "mission remove fern", "missions save"}));
    EXPECT_TRUE(shell.boxes.empty());
}

TEST_F(TitleControllerTest, AMissionDoneBeforeTheUnlockShowsItsCongratulationUntilAnswered) {
    hiddenObjects.firstGame = std::vector<std::string>{"fern"};
    // A "file" entry replaces the default layout. Button texts are taken from an array only: the
    // plain string "A" is passed over and the first button gets the default text. With one text in
    // the array the second button stays empty.
    const struct {
        const char* info;
        PostedBox box;
    } cases[] = {
        {R"({"fern": {"msg": "M", "file": "/x.xml", "btn": ["A", "B"]}})",
         {"/x.xml", nullptr, 3, "M", "A", "B"}},
        {R"({"fern": {"msg": "M", "btn": "A"}})",
         {ZentriAlto::kCongratulationLayout, nullptr, 3, "M", "MESSAGEBOX_CONTINUE", ""}},
        {R"({"fern": {"msg": "M", "btn": ["A"]}})",
         {ZentriAlto::kCongratulationLayout, nullptr, 3, "M", "A", ""}},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.info);
        shell.boxes.clear();
        planet.info = std::make_unique<JsonDocument>(c.info);
        planet.complete("fern");
        // Fatal when it fails, because the next line reads the first element.
        ASSERT_EQ(shell.boxes.size(), 1u);
        const PostedBox& box = shell.boxes[0];
        EXPECT_EQ(box.layout, c.box.layout);
        EXPECT_EQ(box.tag, c.box.tag);
        EXPECT_EQ(box.message, c.box.message);
        EXPECT_EQ(box.first, c.box.first);
        EXPECT_EQ(box.second, c.box.second);
        EXPECT_EQ(box.delegate, &HOGMissDelegate::instance());
        // The mission stays until the box is answered, which also lets the next case complete it
        // again.
        EXPECT_TRUE(planet.hasMission("fern"));
    }
    // No entry for the mission: no box.
    shell.boxes.clear();
    // Valid JSON, but with an entry for another mission only.
    planet.info = std::make_unique<JsonDocument>(R"({"lava": {"msg": "M"}})");
    planet.complete("fern");
    EXPECT_TRUE(shell.boxes.empty());

    // Shown, the box describes the first game; answered, it removes the mission on the board.
    take();
    HOGMissDelegate& answer = HOGMissDelegate::instance();
    answer.onDialogShow(nullptr, ZentriAlto::kMissionTag);
    answer.onDialogShow(nullptr, 0);
    // One entry for two calls: the box shown with tag 0 is not the mission's and is left without a
    // description.
    EXPECT_EQ(take(), (Journal{"hog describe hog_game_1"}));
    // The answer learns which mission it belongs to from this message, as the dialog result itself
    // carries no mission id.
    shell.board.addMessage("mission_id", "fern");
    answer.onDialogResult(nullptr, ZentriAlto::kMissionTag);
    EXPECT_EQ(take(), (Journal{"mission remove fern", "missions save"}));
    EXPECT_FALSE(planet.hasMission("fern"));
    // Nothing on the board removes nothing, and the missions are saved all the same.
    answer.onDialogResult(nullptr, 0);
    // The tag 0 makes no difference to the result handler, unlike the show handler. The message
    // was used up by the first answer, so the id is now empty.
    EXPECT_EQ(take(), (Journal{"mission remove ", "missions save"}));
}

// The start of the game on the bundled data makes the title controller through the factory.
class BundledTitleTest : public BundledProgramTest {
  protected:
    BundledTitleTest() : BundledProgramTest("title") {}
};

TEST_F(BundledTitleTest, TheStartMakesTheTitleControllerAndAListedCountPostsTheRateBox) {
    // Output is captured around the start alone and ended before the checks, so the log can be
    // searched and also printed when a check fails.
    testing::internal::CaptureStdout();
    startOnBundledData();
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("no title controller"), std::string::npos) << log;
    ASSERT_NE(dynamic_cast<ZentriAlto*>(currentGame), nullptr);
    EXPECT_TRUE(app->getTimers().find(dynamic_cast<ZentriAlto*>(currentGame)));
    // The planet mode is the real one, with the first start's missions of the first hidden-object game.
    EXPECT_NE(dynamic_cast<PlanetTitleMode*>(titleModes().planet), nullptr);
    EXPECT_TRUE(titleModes().planet->hasMission("Hiss"));
    EXPECT_FALSE(titleModes().planet->hasActiveMission());
    EXPECT_TRUE(app->getConfig()->getBool(ZentriAlto::kFirstStartKey));

    Config& config = *app->getConfig();
    // The real progress decides the number: the rating list is then made of exactly this count, so
    // that the next reaction hits it whatever the bundled data holds.
    const uint32_t opened = app->getGameFlowRef().getProgressSummary().mainOpened;
    ASSERT_NE(opened, 0u);
    config.setString(ZentriAlto::kRateListKey, "[" + std::to_string(opened) + "]");
    config.setBool(ZentriAlto::kRateWantedKey, true);
    // Compared as a difference, since the start may have adopted dialogs of its own.
    const size_t before = app->getDialogManager().getAdoptedCount();
    Event reaction(event_names::kEventElementReaction);
    EventDispatcher::instance()->dispatch(&reaction);
    EXPECT_EQ(app->getDialogManager().getAdoptedCount(), before + 1);
    // The count has not moved since the first reaction, so the same listed number brings no second
    // box.
    EventDispatcher::instance()->dispatch(&reaction);
    EXPECT_EQ(app->getDialogManager().getAdoptedCount(), before + 1);
}

}  // namespace

namespace {

TEST_F(BundledTitleTest, DestroyingTheApplicationStopsTheTitleWhichSavesItsModes) {
    Journal journal;
    RecordingHiddenObjects hiddenObjects(journal);
    // In place before the start, so that the tutorials' state goes to memory when the program is
    // destroyed.
    TutorialStorage tutorials;
    // Put back before the recorders go, whatever happens below.
    struct Plugged {
        // Filled by the same call that plugs in the recorder. The guard is declared after the
        // recorder and the journal, so it is destroyed before them, also when an assertion leaves
        // the test early.
        TitleModes before;
        ~Plugged() { setTitleModes(before); }
    } plugged{setTitleModes({&hiddenObjects, nullptr})};
    startOnBundledData();
    ASSERT_NE(dynamic_cast<ZentriAlto*>(currentGame), nullptr);
    EXPECT_TRUE(hiddenObjects.offerAlive);
    // Drops the entries of the start; what is compared below comes from the destruction alone.
    journal.clear();
    program.reset();
    app = nullptr;
    EXPECT_EQ(journal, (Journal{"tutorial tut_hog_1 deleted", "tutorial tut_hog_2 deleted",
                                "hog stop listening", "hog save"}));
    EXPECT_NE(tutorials.saved().find("<Tutorial id=\"tut_hog_2\" complete=\"0\" />"), std::string::npos);
    EXPECT_FALSE(hiddenObjects.offerAlive);
    // The global pointer is cleared along with the program, so nothing is left pointing at the
    // destroyed controller.
    EXPECT_EQ(currentGame, nullptr);
}

}  // namespace
