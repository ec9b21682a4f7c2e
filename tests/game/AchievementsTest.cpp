/*
 * Drives AchievementsMng from outside through its real inputs and reads the results back from
 * fakes. The fixture fills a ProgressServices with in-memory files, a config, a scheduler and
 * recorders, and a test then builds a keeper, posts events through the global EventDispatcher or
 * advances the timer. What comes out is seen in the records, the notifications, the story ids, the
 * config counter and the text of the save file. The dispatcher, the object factory and the list of
 * checker calls are global, so whatever a test changes there has to be undone before the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameFixtures.h"
#include "GameTestSupport.h"
#include "ProgressFixtures.h"
#include "foundation/Config.h"
#include "foundation/SchedulerTime.h"
#include "game/AchievementsCheckerZentriAlto.h"
#include "game/AchievementsMng.h"

using namespace gametest;

namespace {

constexpr char kSavePath[] = "/user/achievements_save.xml";

// The id b2 appears twice to show which row wins, and the Other element must not become a record.
// Only a1 carries every attribute, so it serves where a notification's text and icon are compared.
const char* const kTable =
    "<List>"
    "<Achievement openfeintid='a1' points='10' name='ACH_A' desc='ACH_A_DESC' image='a.png'/>"
    "<Achievement openfeintid='b2' name='ACH_B'/>"
    "<Achievement openfeintid='701332' name='ACH_ROLL'/>"
    "<Achievement openfeintid='605992' name='ACH_REVIEW'/>"
    "<Achievement openfeintid='go_to_main_game_3' name='ACH_GO3'/>"
    "<Achievement openfeintid='b2' points='7' name='ACH_B_LATER'/>"
    "<Other openfeintid='x'/>"
    "</List>";

// What the checker was handed, call by call.
struct CheckerCall {
    std::string payload;
    std::set<std::string> opened;
    std::set<std::string> groups;
};
// Global because the keeper gets its checker from the object factory by name, which leaves a test
// no instance to ask.
std::vector<CheckerCall> checkerCalls;

class RecordingChecker : public IAchievementsChecker {
  public:
    void check(AchievementsMng&, const std::string& payload, const Game::ElementMap& opened,
               const std::set<std::string>& groups) override {
        CheckerCall call{payload, {}, groups};
        // Keeps only the names, so the record stays usable after the game and its elements are
        // gone.
        for (const auto& [name, element] : opened) call.opened.insert(name);
        checkerCalls.push_back(call);
    }
};

// Can be made by the factory but does not implement IAchievementsChecker, for the test of the type
// check.
class NotAChecker : public im::FactoryObject {};

// "event_achievement" posts: the record and its name at the time.
class AchievementEvents : public EventListener {
  public:
    AchievementEvents() { EventDispatcher::instance()->addListener(event_names::kEventAchievement, this); }
    ~AchievementEvents() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        // The cast relies on this listener being registered for the one event whose userData is an
        // Achievement.
        auto* achievement = static_cast<Achievement*>(event->userData);
        // Copies the text at once, because the record can change after the post: at start the name
        // is still empty here and is filled in later.
        entries.push_back(achievement->openfeintid + ":" + achievement->name);
        return false;
    }
    std::vector<std::string> entries;
};

class AchievementsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources.files["achievements.xml"] = kTable;
        services.files = &files;
        // The prefix must agree with kSavePath, or the tests would look for the save under the
        // wrong key.
        services.userFilePath = [](const std::string& name) { return "/user/" + name; };
        services.readResource = resources.reader();
        services.config = &config;
        services.scheduler = &scheduler;
        services.notifications = &notifications;
        services.stories = &stories;
        checkerCalls.clear();
    }
    void TearDown() override {
        // One test registers RecordingChecker under this same name; putting the real class back
        // keeps later tests from getting the recorder.
        ObjectFactory::instance()->registerClass<AchievementsCheckerZentriAlto>(
            AchievementsMng::kCheckerName);
    }

    // Calling this again within a test acts as a restart, since the new keeper reads the files and
    // config the previous one left.
    std::unique_ptr<AchievementsMng> makeKeeper() { return std::make_unique<AchievementsMng>(services); }
    void tick(double ms) { scheduler.update(&ms); }
    // The default T lets a call without a payload compile, as nothing is there to deduce it from.
    // Such a call goes through sendEvent, one with a payload through post.
    template <typename T = void>
    void post(const char* name, T* payload = nullptr) {
        if (payload == nullptr) EventDispatcher::instance()->sendEvent(name, nullptr, nullptr);
        else EventDispatcher::instance()->post(name, nullptr, payload);
    }
    // Flattens each notification to message, icon, click command and click parameter, for example
    // "ACH_A|a.png|layout|Achievements".
    std::vector<std::string> notified() {
        std::vector<std::string> out;
        for (const NotificationInfo& info : notifications.entries) {
            out.push_back(info.message + "|" + info.icon + "|" + info.clickCommand + "|" + info.clickParam);
        }
        return out;
    }

    MemoryFiles resources;
    FakeFiles files;
    Config config;
    SchedulerTime scheduler;
    RecordingNotifications notifications;
    RecordingAchievementStories stories;
    ProgressServices services;
    FakeGameFlow flow;
    // Declared after flow so that it is destroyed first, while the flow it was given still exists.
    ScopedGameFlow scoped{&flow};
};

}  // namespace

TEST_F(AchievementsTest, TableComesFromTheDataFileWithLaterIdsReplacingEarlierOnes) {
    auto keeper = makeKeeper();
    std::vector<std::string> ids;
    for (const auto& [id, achievement] : keeper->getAchievements()) ids.push_back(id);
    // Six Achievement rows give five records in id order, as the second b2 row takes the place of
    // the first.
    EXPECT_EQ(ids, (std::vector<std::string>{"605992", "701332", "a1", "b2", "go_to_main_game_3"}));
    const Achievement* a = keeper->findAchievement("a1");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->points, 10);
    EXPECT_EQ(a->name, "ACH_A");
    EXPECT_EQ(a->desc, "ACH_A_DESC");
    EXPECT_EQ(a->image, "a.png");
    EXPECT_FALSE(a->done || a->animationComplete);
    EXPECT_EQ(keeper->findAchievement("b2")->name, "ACH_B_LATER");
    EXPECT_EQ(keeper->findAchievement("b2")->points, 7);
    EXPECT_EQ(keeper->findAchievement("x"), nullptr);
}

TEST_F(AchievementsTest, MissingOrBrokenDataFileGivesAnEmptyTable) {
    // The null case leaves the file out altogether, the other one supplies XML cut off inside a
    // tag.
    for (const char* text : {static_cast<const char*>(nullptr), "<List><Achievement"}) {
        resources.files.erase("achievements.xml");
        if (text != nullptr) resources.files["achievements.xml"] = text;
        auto keeper = makeKeeper();
        EXPECT_TRUE(keeper->getAchievements().empty());
        // With an empty table the id is unknown, so neither this call nor the tick may produce a
        // notification.
        keeper->completeAchievement("a1");
        tick(5000);
        EXPECT_TRUE(notifications.entries.empty());
    }
}

TEST_F(AchievementsTest, StartAnnouncesEveryRecordWithoutItsNameAndFinishesUnannouncedOnes) {
    // Three saved states: a1 is done but not yet announced to the player, b2 is done and announced
    // with a done value other than 1, and the last id has no row in the table.
    files.files[kSavePath] =
        "<Saved><Achievement done='1' animationComplete='0' openfeintid='a1' dt='0'/>"
        "<Achievement done='2' animationComplete='1' openfeintid='b2'/>"
        "<Achievement done='1' openfeintid='unknown'/></Saved>";
    // Must exist before the keeper, because the start posts its events from within the
    // construction.
    AchievementEvents events;
    auto keeper = makeKeeper();
    EXPECT_EQ(events.entries,
              (std::vector<std::string>{"605992:", "701332:", "a1:", "b2:", "go_to_main_game_3:"}));
    EXPECT_EQ(keeper->findAchievement("a1")->name, "ACH_A");
    // Only a1 is notified, since b2 already has animationComplete set. Its own flag is then set
    // and written, which accounts for the single save.
    EXPECT_EQ(notified(), (std::vector<std::string>{"ACH_A|a.png|layout|Achievements"}));
    EXPECT_TRUE(keeper->findAchievement("b2")->done);
    EXPECT_NE(
        files.files[kSavePath].find("<Achievement done=\"1\" animationComplete=\"1\" openfeintid=\"a1\""),
        std::string::npos);
    EXPECT_EQ(files.saves, 1);
}

TEST_F(AchievementsTest, CompletingAnnouncesLogsTellsAndSavesOnce) {
    auto keeper = makeKeeper();
    AchievementEvents events;
    keeper->completeAchievement("a1");
    // The repeat and the unknown id below must add nothing: one event, one story, one notification
    // and one save in total.
    keeper->completeAchievement("a1");
    keeper->completeAchievement("nothing");
    EXPECT_EQ(events.entries, (std::vector<std::string>{"a1:ACH_A"}));
    EXPECT_EQ(stories.ids, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(notified(), (std::vector<std::string>{"ACH_A|a.png|layout|Achievements"}));
    EXPECT_EQ(files.saves, 1);
    const Achievement& a = *keeper->findAchievement("a1");
    EXPECT_TRUE(a.done && a.animationComplete);
}

TEST_F(AchievementsTest, SteppingIntoAnEpisodeCompletesItsRepeatableAchievementEveryTime) {
    auto keeper = makeKeeper();
    AchievementEvents events;
    // The flow's current name picks the record: main_game_3 leads to go_to_main_game_3, while
    // main_game_9 further down has no row and does nothing.
    flow.current = "main_game_3";
    post(event_names::kEventStepNextEpisode);
    post(event_names::kEventStepNextEpisode);
    flow.current = "main_game_9";
    post(event_names::kEventStepNextEpisode);
    EXPECT_EQ(events.entries,
              (std::vector<std::string>{"go_to_main_game_3:ACH_GO3", "go_to_main_game_3:ACH_GO3"}));
    EXPECT_EQ(stories.ids.size(), 2u);
    EXPECT_EQ(notifications.entries.size(), 2u);
    const Achievement& go = *keeper->findAchievement("go_to_main_game_3");
    // Both flags have to be clear again after a completion, otherwise the second step would be
    // ignored like a repeated a1.
    EXPECT_FALSE(go.done || go.animationComplete);
}

TEST_F(AchievementsTest, FiveDiscoveriesInARowCompleteTheRoll) {
    auto keeper = makeKeeper();
    const Achievement& roll = *keeper->findAchievement("701332");
    for (int i = 0; i < 4; ++i) post(event_names::kEventElementDiscovered);
    // A failed reaction breaks the row: the four discoveries before it are dropped and the count
    // restarts at 0, so the next four are still not enough.
    post(event_names::kEventElementReactionFailed);
    EXPECT_EQ(config.getUInt(AchievementsMng::kDiscoveriesKey), 0u);
    for (int i = 0; i < 4; ++i) post(event_names::kEventElementDiscovered);
    EXPECT_FALSE(roll.done);
    post(event_names::kEventElementDiscovered);
    EXPECT_TRUE(roll.done);
    // The count runs on to 6 past the goal, but the record is already done and no second story is
    // logged.
    post(event_names::kEventElementDiscovered);
    EXPECT_EQ(config.getUInt(AchievementsMng::kDiscoveriesKey), 6u);
    EXPECT_EQ(stories.ids, (std::vector<std::string>{"701332"}));
}

TEST_F(AchievementsTest, PostponedCompletionCountsDownOnTheTimer) {
    struct Case {
        double tick;
        // The waits are whole seconds, and the fraction is dropped at each tick. With 5300 ms, 60
        // - 5.3 gives 54, then 54 - 5.6 gives 48, then 48 - 5.9 gives 42. The last step, 5 - 7.7,
        // stops at 0 instead of going negative.
        std::vector<int> dts;  // after each tick until completion
    } cases[] = {
        {5000, {55, 50, 45, 40, 35, 30, 25, 20, 15, 10, 5, 0}},
        {5300, {54, 48, 42, 35, 28, 21, 13, 5, 0}},  // the leftover grows by 300 ms a tick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        // Without this the second case would load the first case's save and find the record
        // already done.
        files.files.clear();
        stories.ids.clear();
        auto keeper = makeKeeper();
        Achievement& review = *keeper->findAchievement("605992");
        review.dt = 60;
        std::vector<int> seen;
        for (size_t i = 0; i < c.dts.size(); ++i) {
            // Checked before every tick, so a completion that comes earlier than the last listed
            // value fails too.
            EXPECT_FALSE(review.done);
            tick(c.tick);
            seen.push_back(review.dt);
        }
        EXPECT_EQ(seen, c.dts);
        EXPECT_TRUE(review.done);
        EXPECT_EQ(stories.ids, (std::vector<std::string>{"605992"}));
        EXPECT_NE(files.files[kSavePath].find("openfeintid=\"605992\" dt=\"0\""), std::string::npos);
    }
}

TEST_F(AchievementsTest, PendingPostponementSurvivesARestart) {
    {
        // The inner scope destroys the first keeper, so the 55 read below can only have come from
        // the save the tick wrote.
        auto keeper = makeKeeper();
        keeper->findAchievement("605992")->dt = 60;
        tick(5000);
    }
    auto keeper = makeKeeper();
    EXPECT_EQ(keeper->findAchievement("605992")->dt, 55);
    // A record already done still has its wait cleared.
    keeper->completeAchievement("605992");
    // The timer brings the wait down to 0 without completing the record again, so the story list
    // keeps its single entry.
    keeper->findAchievement("605992")->dt = 3;
    tick(5000);
    EXPECT_EQ(keeper->findAchievement("605992")->dt, 0);
    EXPECT_EQ(stories.ids, (std::vector<std::string>{"605992"}));
}

TEST_F(AchievementsTest, EventsRunTheCheckerWithTheirPayloadAndTheCurrentGame) {
    // Has to come before the keeper is made so that the recorder is in place whichever moment the
    // keeper asks the factory for its checker.
    ObjectFactory::instance()->registerClass<RecordingChecker>(AchievementsMng::kCheckerName);
    StandaloneGame nature;
    flow.games["nature"] = nature.game.get();
    flow.current = "nature";
    auto keeper = makeKeeper();
    // Taken as a baseline, so that saves made during the start do not count; each of the four
    // events below then adds exactly one.
    const int saves = files.saves;

    std::string reaction = "fire,water,steam,\n";
    post(event_names::kEventCheckAchievement, &reaction);
    post(event_names::kEventCheckAchievement);
    int32_t mana = 25;
    post(event_names::kManaSubtracted, &mana);
    // The game stays registered under its name, but with no current one the checker gets empty
    // elements and groups.
    flow.current.clear();
    post(event_names::kEventInappBuy);

    ASSERT_EQ(checkerCalls.size(), 4u);
    EXPECT_EQ(checkerCalls[0].payload, reaction);
    EXPECT_EQ(checkerCalls[0].opened, (std::set<std::string>{"air", "earth", "fire", "water"}));
    EXPECT_EQ(checkerCalls[0].groups, (std::set<std::string>{"nature"}));
    EXPECT_EQ(checkerCalls[1].payload, "");
    // Events without a text of their own get one built by the keeper: the amount 25 becomes
    // "Mana,25", and a purchase becomes a fixed line.
    EXPECT_EQ(checkerCalls[2].payload, "Mana,25");
    EXPECT_EQ(checkerCalls[3].payload, "Fan Club Member\n");
    EXPECT_TRUE(checkerCalls[3].opened.empty() && checkerCalls[3].groups.empty());
    EXPECT_EQ(files.saves, saves + 4);
}

TEST_F(AchievementsTest, OnlyCheckersAreMadeAsCheckers) {
    ObjectFactory::instance()->registerClass<NotAChecker>("test_not_a_checker");
    // A registered class of the wrong type and an unregistered name both yield null, so callers
    // need only one test.
    EXPECT_EQ(AchievementsMng::createAchievementsChecker("test_not_a_checker"), nullptr);
    EXPECT_EQ(AchievementsMng::createAchievementsChecker("test_no_such_checker"), nullptr);
    EXPECT_NE(AchievementsMng::createAchievementsChecker(AchievementsMng::kCheckerName), nullptr);
}

TEST_F(AchievementsTest, SaveHasItsFixedFormAndReadsBack) {
    auto keeper = makeKeeper();
    keeper->completeAchievement("a1");
    // A negative wait must pass unchanged through saving, loading and resetAll.
    keeper->findAchievement("605992")->dt = -4;
    ASSERT_TRUE(keeper->saveProgress());
    // Compares the text byte for byte: records in id order, tab indentation and a fixed attribute
    // order. Changing any of these breaks the test even if the file still loads.
    EXPECT_EQ(
        files.files[kSavePath],
        "<Achievements>\n"
        "\t<Achievement done=\"0\" animationComplete=\"0\" openfeintid=\"605992\" dt=\"-4\" />\n"
        "\t<Achievement done=\"0\" animationComplete=\"0\" openfeintid=\"701332\" dt=\"0\" />\n"
        "\t<Achievement done=\"1\" animationComplete=\"1\" openfeintid=\"a1\" dt=\"0\" />\n"
        "\t<Achievement done=\"0\" animationComplete=\"0\" openfeintid=\"b2\" dt=\"0\" />\n"
        "\t<Achievement done=\"0\" animationComplete=\"0\" openfeintid=\"go_to_main_game_3\" dt=\"0\" />\n"
        "</Achievements>\n");
    auto again = makeKeeper();
    EXPECT_EQ(again->saveText(), files.files[kSavePath]);

    // Clears the done and animation flags and saves by itself, but leaves the waits alone.
    again->resetAll();
    EXPECT_FALSE(again->findAchievement("a1")->done || again->findAchievement("a1")->animationComplete);
    EXPECT_EQ(again->findAchievement("605992")->dt, -4);
    EXPECT_NE(files.files[kSavePath].find("done=\"0\" animationComplete=\"0\" openfeintid=\"a1\""),
              std::string::npos);
}

TEST_F(AchievementsTest, FailedSaveIsReportedAndTheNextSaveWritesEverything) {
    auto keeper = makeKeeper();
    files.failSaves = true;
    keeper->completeAchievement("a1");
    EXPECT_FALSE(keeper->saveProgress());
    EXPECT_EQ(files.files.count(kSavePath), 0u);
    files.failSaves = false;
    // Completing b2 writes the whole table, so a1, completed while saving failed, reaches the file
    // along with it.
    keeper->completeAchievement("b2");
    EXPECT_NE(files.files[kSavePath].find("done=\"1\" animationComplete=\"1\" openfeintid=\"a1\""),
              std::string::npos);
}

TEST_F(AchievementsTest, UnreadableSaveIsSetAsideAndEverythingStartsNotDone) {
    files.files[kSavePath] = "<Achievements><Achievement done='1' openfeintid='a1'";
    auto keeper = makeKeeper();
    EXPECT_FALSE(keeper->findAchievement("a1")->done);
    // The damaged text is moved to a name ending in ".damaged" rather than just dropped, and the
    // keeper goes on with fresh records.
    EXPECT_EQ(files.asides, (std::vector<std::string>{std::string(kSavePath) + ".damaged"}));
}

TEST_F(AchievementsTest, DestroyedKeeperHearsNothingMore) {
    auto keeper = makeKeeper();
    // Kept as a bare pointer to look the listener up in the scheduler after the keeper is gone.
    TimerListener* listener = keeper.get();
    EXPECT_TRUE(scheduler.find(listener));
    keeper.reset();
    EXPECT_FALSE(scheduler.find(listener));
    // Six discoveries would be enough to move the counter and complete the roll if the keeper were
    // still registered.
    for (int i = 0; i < 6; ++i) post(event_names::kEventElementDiscovered);
    tick(5000);
    EXPECT_EQ(config.getUInt(AchievementsMng::kDiscoveriesKey), 0u);
}
