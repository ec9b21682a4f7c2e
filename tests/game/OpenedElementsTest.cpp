/*
 * Drives OpenedElementsManager with games built from small fixture episodes and an in-memory file
 * store whose writes can be refused. A record reaches the manager either by a direct
 * registerElement call or, after start, through the process-wide event bus when a game opens an
 * element or reacts. The fixture hands the services over before a test body runs, and the games
 * and the manager share one file store. Saved text is checked by loading it into a second manager
 * and by comparing it with golden files, and the reader is also fed malformed XML.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameFixtures.h"
#include "GameTestSupport.h"
#include "foundation/Config.h"
#include "game/OpenedElementsManager.h"
#include "platform/FileAccess.h"

using namespace gametest;

namespace {

// Both paths are the prefix added by userFilePath in SetUp followed by the file name the manager
// asks for. If either side changes, the lookups in picky.files miss.
constexpr char kMainPath[] = "/user/opened_elements_save.xml";
constexpr char kQuestPath[] = "/user/quest_opened_elements_save.xml";

// Save files of which some paths cannot be written.
class PickyFiles : public FakeFiles {
  public:
    // A refused path returns before the base class is reached, so the text stored under it stays
    // as it was.
    bool saveFile(const std::string& path, const std::string& text) override {
        if (failing.count(path) != 0) return false;
        return FakeFiles::saveFile(path, text);
    }
    // Paths are compared whole. The set starts empty, so every write goes through until a test
    // fills it.
    std::set<std::string> failing;
};

// Counts of "event_element_absolutely_new_discovered".
class NewDiscoveries : public EventListener {
  public:
    NewDiscoveries() {
        EventDispatcher::instance()->addListener(event_names::kEventElementAbsolutelyNewDiscovered, this);
    }
    // The dispatcher lives longer than this object, so the pointer registered above has to be
    // taken out before it dangles.
    ~NewDiscoveries() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    // The poster must pass the address of a 32-bit count as userData. The value is copied here, so
    // that address need not stay valid after the call.
    bool onEvent(Event* event) override {
        counts.push_back(*static_cast<uint32_t*>(event->userData));
        return false;
    }
    std::vector<uint32_t> counts;
};

// Returning a sorted set lets a test compare names without depending on the order or the pointers
// of the records. The overload below does the same for the filtered view, which has its own type.
std::set<std::string> namesOf(const OpenedElementsManager::Records& records) {
    std::set<std::string> names;
    for (const auto& [name, record] : records) names.insert(name);
    return names;
}

std::set<std::string> namesOf(const OpenedElementsManager::VisibleRecords& records) {
    std::set<std::string> names;
    for (const auto& [name, record] : records) names.insert(name);
    return names;
}

// Holds one main and one quest episode, and the manager under test. The manager is configured but
// not started, so it hears nothing from the bus until a test calls start.
class OpenedElementsTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Games get the same store as the manager does below, so a single object shows whatever
        // either of them writes.
        services.files = &picky;
        episode.gameType = "main";
        episode.unlockedAtStart = true;
        questEpisode.gameType = "quest";
        questEpisode.name = "quest_7";
        buildNature(questEpisode);
        progress.files = &picky;
        // The names passed in are bare file names. This mapping decides the keys under which the
        // saved files appear in picky.files.
        progress.userFilePath = [](const std::string& name) { return "/user/" + name; };
        progress.config = &config;
        manager.setServices(progress);
    }

    // Each quest made here points at the one shared questEpisode, so renaming that episode affects
    // the quests that already exist.
    std::unique_ptr<Game> makeQuest(bool unlocked) {
        auto made = std::make_unique<Game>();
        made->setServices(services);
        made->init(&questEpisode);
        made->saveFileName = "/saves/quest.xml";
        made->reset(0);
        // Set after reset, so the argument has the last word on the lock whatever reset does to
        // the flag.
        made->unlocked = unlocked;
        return made;
    }

    // Hands out a read-only pointer to the game's element. Tests that have to change an element
    // call findElement themselves.
    const Game::ElementInfo* record(Game& game, const std::string& name) { return game.findElement(name); }

    PickyFiles picky;
    Config config;
    ProgressServices progress;
    LogicEpisode questEpisode{"quest_7"};
    // Declared last, so it is destroyed first, while the files, config and services it was given
    // still exist.
    OpenedElementsManager manager;
};

}  // namespace

// Runs one table of registrations through a single manager, so the cases build on each other, and
// then checks that only the accepted ones left a trace.
TEST_F(OpenedElementsTest, RecordsOnlyUsableElementsOfUnlockedMainGamesAndQuests) {
    auto main = makeGame();
    auto quest = makeQuest(true);
    auto lockedQuest = makeQuest(false);
    LogicEpisode puzzleEpisode{"puzzle"};
    buildNature(puzzleEpisode);
    // The puzzle is unlocked and holds usable elements, which leaves its game type as the reason
    // for the refusal.
    puzzleEpisode.gameType = "puzzle";
    puzzleEpisode.unlockedAtStart = true;
    Game puzzle;
    puzzle.setServices(services);
    puzzle.init(&puzzleEpisode);

    // Copies are altered here, so the steam element inside the game keeps its name and ghost time.
    // A ghost_time other than zero marks the element as not ready yet.
    Game::ElementInfo ghost(*record(*main, "steam"));
    ghost.ghost_time = 12345;
    Game::ElementInfo unnamed(*record(*main, "steam"));
    unnamed.name.clear();

    struct Case {
        const char* label;
        Game* game;
        const Game::ElementInfo* element;
        bool added;
    } cases[] = {
        {"main", main.get(), record(*main, "fire"), true},
        {"main again", main.get(), record(*main, "fire"), false},
        {"quest", quest.get(), record(*quest, "fire"), true},
        {"locked quest", lockedQuest.get(), record(*lockedQuest, "water"), false},
        {"puzzle", &puzzle, puzzle.findElement("water"), false},
        {"ghost", main.get(), &ghost, false},
        {"no name", main.get(), &unnamed, false},
        {"no game", nullptr, record(*main, "air"), false},
        {"no record", main.get(), nullptr, false},
    };
    // Order matters: "main again" is refused because "main" has just recorded fire. The quest's
    // fire is still accepted, since quests keep records apart from the main ones.
    for (const Case& c : cases) EXPECT_EQ(manager.registerElement(c.game, c.element), c.added) << c.label;

    EXPECT_EQ(namesOf(manager.getMainElements()), (std::set<std::string>{"fire"}));
    // The locked quest has the same episode name but offers water, so a wrongly accepted record
    // would show up as a second name under "quest_7".
    ASSERT_EQ(manager.getQuestElements().size(), 1u);
    EXPECT_EQ(namesOf(manager.getQuestElements().at("quest_7")), (std::set<std::string>{"fire"}));
    const Game::ElementInfo& fire = *manager.getMainElements().at("fire");
    EXPECT_FALSE(fire.Final);
    EXPECT_TRUE(fire.HasPair);
    EXPECT_TRUE(manager.isDirty());

    // A locked main game records nothing.
    episode.unlockedAtStart = false;
    // The lock is looked up at registration time, not remembered from init. Clearing the episode's
    // flag refuses water, and setting the game's own flag then admits the same element, so either
    // flag is enough for a main game.
    EXPECT_FALSE(manager.registerElement(main.get(), record(*main, "water")));
    main->unlocked = true;
    EXPECT_TRUE(manager.registerElement(main.get(), record(*main, "water")));
}

// Follows one element, sea, that the game has opened but the manager has not recorded, and counts
// the events that its discovery causes.
TEST_F(OpenedElementsTest, ReactionsReportResultsThatWereNotYetRecorded) {
    auto game = makeGame();
    game->openElement("sea", 0, false);  // opened before the records existed
    manager.start();
    NewDiscoveries discoveries;

    game->react(sources("fire+water"));  // steam, recorded when it opens
    EXPECT_TRUE(discoveries.counts.empty());
    EXPECT_EQ(manager.getMainElements().count("steam"), 1u);

    game->react(sources("water+water"));  // sea: opened already, unrecorded
    // One event carrying the count 1. The reaction opens nothing, yet its result was missing from
    // the records, and that is what the event reports.
    EXPECT_EQ(discoveries.counts, (std::vector<uint32_t>{1}));

    game->react(sources("earth+water"));  // mud on its opening, sea recorded
    game->react(sources("water+water"));
    // Still a single event: mud was recorded by its own opening before the results were compared,
    // and sea was recorded by the reaction before.
    EXPECT_EQ(discoveries.counts, (std::vector<uint32_t>{1}));
    EXPECT_EQ(namesOf(manager.getMainElements()), (std::set<std::string>{"mud", "sea", "steam"}));

    // A reset game opens its elements again; they are not new then.
    game->reset(1);
    // reset clears what the game has opened but not the manager's records. Steam opens a second
    // time and is found there, so no event follows.
    game->react(sources("fire+water"));
    EXPECT_EQ(discoveries.counts, (std::vector<uint32_t>{1}));
}

TEST_F(OpenedElementsTest, GhostIsRecordedOnceItIsReady) {
    auto game = makeGame();
    manager.start();
    // The ghost time lies 600 past the fake clock, so the element opens as a ghost and the manager
    // passes it over.
    game->openElement("steam", host.clock + 600, false);
    EXPECT_EQ(manager.getMainElements().count("steam"), 0u);
    Game::ElementInfo* steam = game->findElement("steam");
    steam->ghost_time = 0;
    // Assigning ghost_time announces nothing by itself, so the opening event is posted by hand
    // with the game and the element as its arguments.
    EventDispatcher::instance()->post(event_names::kEventElementOpened,
                                           static_cast<const Game*>(game.get()), steam);
    EXPECT_EQ(manager.getMainElements().count("steam"), 1u);
}

TEST_F(OpenedElementsTest, KidsSafeHidesAdultRecordsUntilRefreshed) {
    config.setBool("options_kids_safe", true);
    auto game = makeGame();
    manager.start();
    EXPECT_TRUE(manager.registerElement(game.get(), record(*game, "wine")));
    EXPECT_TRUE(manager.registerElement(game.get(), record(*game, "fire")));
    // The option filters the view and not the records: wine is accepted and kept, and is left out
    // of getVisibleElements alone.
    EXPECT_EQ(namesOf(manager.getMainElements()), (std::set<std::string>{"fire", "wine"}));
    EXPECT_EQ(namesOf(manager.getVisibleElements()), (std::set<std::string>{"fire"}));

    config.setBool("options_kids_safe", false);
    // The change is made in the config, and refreshVisible then rebuilds the view from the full
    // records. Wine returns without being registered again.
    manager.refreshVisible();
    EXPECT_EQ(namesOf(manager.getVisibleElements()), (std::set<std::string>{"fire", "wine"}));

    manager.clearMain();
    EXPECT_TRUE(manager.getMainElements().empty());
    EXPECT_TRUE(manager.getVisibleElements().empty());
}

TEST_F(OpenedElementsTest, SavedRecordsComeBackOnTheNextStart) {
    auto game = makeGame();
    auto quest = makeQuest(true);
    // Set before registering, so that the saved record carries a count other than zero for the
    // second manager to read back.
    game->findElement("wine")->count = 3;
    for (const char* name : {"fire", "wine", "stone"})
        manager.registerElement(game.get(), record(*game, name));
    manager.registerElement(quest.get(), record(*quest, "earth"));
    // The quest game refers to this episode by pointer, so the same game now files its next
    // element under "quest_2". This yields two quest groups from one game.
    questEpisode.name = "quest_2";
    manager.registerElement(quest.get(), record(*quest, "air"));
    ASSERT_TRUE(manager.save());
    EXPECT_FALSE(manager.isDirty());
    // count does not create entries, unlike the operator[] used further down, so a file that was
    // never written is noticed here.
    ASSERT_EQ(picky.files.count(kMainPath), 1u);
    ASSERT_EQ(picky.files.count(kQuestPath), 1u);

    config.setBool("options_kids_safe", true);
    // A second manager on the same services stands for the next program start. It has nothing but
    // the two files to build its records from.
    OpenedElementsManager again;
    again.setServices(progress);
    again.start();
    EXPECT_EQ(namesOf(again.getMainElements()), (std::set<std::string>{"fire", "stone", "wine"}));
    EXPECT_EQ(namesOf(again.getVisibleElements()), (std::set<std::string>{"fire", "stone"}));
    const Game::ElementInfo& wine = *again.getMainElements().at("wine");
    EXPECT_EQ(wine.count, 3u);
    EXPECT_TRUE(wine.Adult);
    EXPECT_EQ(wine.group, "night");
    EXPECT_TRUE(wine.HasPair);
    EXPECT_TRUE(again.getMainElements().at("stone")->AsLast);
    ASSERT_EQ(again.getQuestElements().size(), 2u);
    EXPECT_EQ(namesOf(again.getQuestElements().at("quest_7")), (std::set<std::string>{"earth"}));
    EXPECT_EQ(namesOf(again.getQuestElements().at("quest_2")), (std::set<std::string>{"air"}));
    EXPECT_FALSE(again.isDirty());
    // Writing the loaded records again must give the same bytes, so one trip through the files
    // neither loses nor reorders anything.
    EXPECT_EQ(again.mainFileText(), picky.files[kMainPath]);
    EXPECT_EQ(again.questFileText(), picky.files[kQuestPath]);
}

TEST_F(OpenedElementsTest, FilesHaveTheirFixedForm) {
    auto game = makeGame();
    auto quest = makeQuest(true);
    manager.registerElement(game.get(), record(*game, "wine"));
    manager.registerElement(game.get(), record(*game, "fire"));
    manager.registerElement(quest.get(), record(*quest, "air"));
    ASSERT_TRUE(manager.save());
    std::string mainGolden;
    std::string questGolden;
    // Stops the test when a golden file cannot be read, so the comparison never runs against an
    // empty text.
    ASSERT_TRUE(fixtureReader()("opened/opened_elements_save.xml", mainGolden));
    ASSERT_TRUE(fixtureReader()("opened/quest_opened_elements_save.xml", questGolden));
    // Compared byte for byte. A change of layout or order in the writer fails here even if the new
    // text would still load.
    EXPECT_EQ(picky.files[kMainPath], mainGolden);
    EXPECT_EQ(picky.files[kQuestPath], questGolden);
}

TEST_F(OpenedElementsTest, RecordsStayUnsavedUntilBothFilesAreWritten) {
    auto game = makeGame();
    manager.registerElement(game.get(), record(*game, "fire"));
    // Each file is refused in turn. One failed write out of two is enough for save to report
    // failure and for the records to stay dirty.
    for (const char* failing : {kMainPath, kQuestPath}) {
        SCOPED_TRACE(failing);
        picky.failing = {failing};
        EXPECT_FALSE(manager.save());
        EXPECT_TRUE(manager.isDirty());
    }
    picky.failing.clear();
    // Taken as a baseline because the failing rounds above may already have written the other
    // file.
    const int before = picky.saves;
    EXPECT_TRUE(manager.save());
    EXPECT_FALSE(manager.isDirty());
    // Both files are written although no quest element was registered.
    EXPECT_EQ(picky.saves, before + 2);
    EXPECT_TRUE(manager.save());  // clean: nothing written
    EXPECT_EQ(picky.saves, before + 2);
}

TEST_F(OpenedElementsTest, ReadingSkipsBadEntriesAndKeepsRecordsOfUnreadableFiles) {
    // The root's name does not matter, an empty name and a foreign tag are skipped, and the second
    // fire is dropped together with its count of 9, which is why fire keeps the count 0.
    picky.files[kMainPath] =
        "<Whatever><Element name='fire'/><Element name=''/><Element name='fire' count='9'/>"
        "<Other name='water'/><Element name='wine'><Adult>1</Adult></Element></Whatever>";
    // The group without a name is dropped along with its element "lost", whereas q2 is kept as a
    // quest with an empty set of records.
    picky.files[kQuestPath] =
        "<Quests><Elements name='q1'><Element name='air'/><Element name='air'/></Elements>"
        "<Elements><Element name='lost'/></Elements><Elements name='q2'/></Quests>";
    manager.start();
    EXPECT_EQ(namesOf(manager.getMainElements()), (std::set<std::string>{"fire", "wine"}));
    EXPECT_EQ(manager.getMainElements().at("fire")->count, 0u);
    EXPECT_TRUE(manager.getMainElements().at("wine")->Adult);
    ASSERT_EQ(manager.getQuestElements().size(), 2u);
    EXPECT_EQ(namesOf(manager.getQuestElements().at("q1")), (std::set<std::string>{"air"}));
    EXPECT_TRUE(manager.getQuestElements().at("q2").empty());

    // A file that cannot be read leaves the records; one that does not parse is set aside.
    picky.unreadable.insert(kMainPath);
    picky.files[kQuestPath] = "<Quests><Elements name='q1'>";
    // Loads again into a manager that already has records. Neither failure clears them, but only
    // the quest file is renamed, since the main file could not even be read.
    manager.load();
    EXPECT_EQ(namesOf(manager.getMainElements()), (std::set<std::string>{"fire", "wine"}));
    EXPECT_EQ(manager.getQuestElements().size(), 2u);
    EXPECT_EQ(picky.asides, (std::vector<std::string>{std::string(kQuestPath) + ".damaged"}));
}

// The owner saves while the records are whole; a destructor saves nothing.
TEST_F(OpenedElementsTest, DestructionLeavesTheBusAndSavesNothing) {
    auto game = makeGame();
    {
        // The inner block ends the manager's life before the checks below, while the game and the
        // files live on.
        OpenedElementsManager scoped;
        scoped.setServices(progress);
        scoped.start();
        game->openElement("steam", 0, false);
        EXPECT_EQ(scoped.getMainElements().count("steam"), 1u);
        EXPECT_TRUE(scoped.isDirty());
    }
    // Holds both when the file was never written, as operator[] then gives an empty text, and when
    // it was written without steam.
    EXPECT_EQ(picky.files[kMainPath].find("steam"), std::string::npos);
    // Opening an element posts to the bus. A listener left registered would be called here after
    // its manager is gone.
    game->openElement("mud", 0, false);  // no listener left behind
}
