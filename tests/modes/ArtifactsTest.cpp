/*
 * Tests the artifact manager, which reads its artifacts from an XML resource, moves each from
 * locked through available to opened, and keeps those states in a small text save. The fixture
 * supplies fake files, the data text and a set of opened elements, and ArtifactEvents turns each
 * event it hears into one line of text. A test usually changes the opened set, calls updateStates
 * or showLockNotices to make artifacts available, and then submits elements to assemble one. The
 * last tests turn to the hint button, which asks by event for a hint to be used or bought.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/CountEvent.h"
#include "foundation/EventDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/ObjectFactory.h"
#include "game/ArtifactProgress.h"
#include "game/GameFixtures.h"
#include "game/GameFlowServices.h"
#include "game/ProgressFixtures.h"
#include "modes/artifacts/ArtHintItem.h"
#include "modes/artifacts/ArtifactMng.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/Label.h"

namespace {

using gametest::FakeFiles;

// Three of the five entries are kept. An id with a space could not be told apart in the save,
// whose lines are split at spaces, and the second "lantern" loses to the first. The compass and
// the bell both need Iron but in different games, so a mix-up of games would show.
constexpr char kData[] = R"(<Artifacts>
  <Artifact id="lantern" Name="ART_LANTERN" Desc="ART_LANTERN_DESC" game="main_game_1">
    <Element>Fire</Element><Element>Glass</Element>
  </Artifact>
  <Artifact id="compass" Name="ART_COMPASS" game="main_game_1">
    <Element>Iron</Element><Element>Stone</Element>
  </Artifact>
  <Artifact id="bell" Name="ART_BELL" game="main_game_2">
    <Element>Iron</Element>
  </Artifact>
  <Artifact id="bad id" Name="ART_BAD" game="main_game_1"><Element>Fire</Element></Artifact>
  <Artifact id="lantern" Name="ART_TWICE" game="main_game_1"><Element>Fire</Element></Artifact>
</Artifacts>)";

// The fixture's userFilePath puts "/user/" before the name the manager asks for.
constexpr char kSavePath[] = "/user/artifacts_save.txt";

// Records the events the artifacts post, with their counts and texts.
class ArtifactEvents : public EventListener {
  public:
    ArtifactEvents() {
        for (const char* name : {ArtifactMng::kNewArtifacts, event_names::kEventArtifactCreation,
                                 event_names::kEventArtifactCreationAttempt, event_names::kEventHintUse,
                                 ArtHintItem::kUseHint, ArtHintItem::kNeedBuyHint})
            EventDispatcher::instance()->addListener(name, this);
    }
    ~ArtifactEvents() override { EventDispatcher::instance()->removeListenerFromAll(this); }

    bool onEvent(Event* event) override {
        std::string entry(event->name);
        if (event->name == ArtifactMng::kNewArtifacts) {
            // countOf can give null; the "?" then makes the comparison fail with a readable entry
            // instead of a crash.
            const int32_t* count = countOf(event);
            entry += count != nullptr ? " " + std::to_string(*count) : " ?";
        } else if (event->name == event_names::kEventArtifactCreation) {
            // These casts are unchecked, and what the pointers refer to depends on the event: the
            // artifact itself for a creation, the artifact as sender and a list of names for an
            // attempt, a single name for the button's requests. Each cast is right only under the
            // name its branch tested.
            entry += " " + static_cast<const Artifact*>(event->userData)->Name;
        } else if (event->name == event_names::kEventArtifactCreationAttempt) {
            entry += " " + static_cast<const Artifact*>(event->sender)->id;
            for (const std::string& e : *static_cast<const std::vector<std::string>*>(event->userData))
                entry += " " + e;
        } else if (event->name == ArtHintItem::kUseHint || event->name == ArtHintItem::kNeedBuyHint) {
            entry += " " + *static_cast<const std::string*>(event->userData);
        }
        // Kept as text, so nothing here depends on the event's pointers after the dispatch ends.
        entries.push_back(entry);
        return false;
    }

    std::vector<std::string> entries;
};

// The files and the opened set belong to the fixture and outlive a manager, so a second make()
// acts like a restart over the same save.
class ArtifactMngTest : public ::testing::Test {
  protected:
    std::unique_ptr<ArtifactMng> make() {
        ProgressServices services;
        services.files = &files;
        services.userFilePath = [](const std::string& name) { return "/user/" + name; };
        services.readResource = [this](const std::string& name, std::string& text) {
            if (name != ArtifactMng::kDataFile) return false;
            text = data;
            return true;
        };
        return std::make_unique<ArtifactMng>(services,
                                             [this](const std::string& game, const std::string& element) {
                                                 // The lambda looks into the set at the time of the
                                                 // call, so a test may change it after make(). The
                                                 // key joins game and element: "main_game_2:Iron"
                                                 // does nothing for the compass, which needs
                                                 // "main_game_1:Iron".
                                                 return opened.count(game + ":" + element) != 0;
                                             });
    }
    // Writes "id=state" for each artifact, where 0 is locked, 1 available and 2 opened, followed
    // by "n" once its notice was shown: "lantern=2n" is assembled and announced.
    static std::string states(const ArtifactMng& artifacts) {
        std::string out;
        for (const auto& a : artifacts.getArtifacts())
            out += a->id + "=" + std::to_string(a->state) + (a->noticeShown ? "n" : "") + " ";
        return out;
    }

    FakeFiles files;
    std::string data = kData;
    std::set<std::string> opened;
    ArtifactEvents events;
};

TEST_F(ArtifactMngTest, ReadsTheDataLeavingOutBadAndRepeatedIds) {
    auto artifacts = make();
    ASSERT_EQ(artifacts->getArtifacts().size(), 3u);
    const Artifact* lantern = artifacts->findArtifact("lantern");
    ASSERT_NE(lantern, nullptr);
    // The repeated entry carries ART_TWICE, so this name shows that the first one was kept.
    EXPECT_EQ(lantern->Name, "ART_LANTERN");
    EXPECT_EQ(lantern->elements, (std::vector<std::string>{"Fire", "Glass"}));
    EXPECT_EQ(artifacts->findArtifact("bad id"), nullptr);
    EXPECT_EQ(states(*artifacts), "lantern=0 compass=0 bell=0 ");
}

TEST_F(ArtifactMngTest, NewlyAvailableArtifactsArePostedOnceWithTheirNumber) {
    auto artifacts = make();
    // Lantern and bell have all they need, but the compass still lacks Stone, so the count is 2
    // and one event carries it for both.
    opened = {"main_game_1:Fire", "main_game_1:Glass", "main_game_2:Iron", "main_game_1:Iron"};
    EXPECT_EQ(artifacts->updateStates(), 2);
    EXPECT_EQ(events.entries, (std::vector<std::string>{"NEW_ARTIFACTS 2"}));
    // Only a change from locked to available counts; a second call with the same set returns 0 and
    // posts nothing.
    EXPECT_EQ(artifacts->updateStates(), 0);
    EXPECT_EQ(events.entries.size(), 1u);
    opened.insert("main_game_1:Stone");
    EXPECT_EQ(artifacts->updateStates(), 1);
    EXPECT_EQ(events.entries.back(), "NEW_ARTIFACTS 1");
    // An element opened in another game does not count.
    EXPECT_EQ(states(*artifacts), "lantern=1 compass=1 bell=1 ");
}

TEST_F(ArtifactMngTest, SaveRoundTripKeepsStatesAndNotices) {
    {
        // The inner block ends the first manager before the second is made, so what the second
        // knows came from the saved file.
        auto artifacts = make();
        opened = {"main_game_1:Fire", "main_game_1:Glass", "main_game_2:Iron"};
        // No updateStates call is needed first: the notices bring the states up to date
        // themselves.
        EXPECT_EQ(artifacts->showLockNotices(), 2);
        EXPECT_TRUE(artifacts->submit("lantern", {"Glass", "Fire"}));
    }
    ASSERT_EQ(files.files.count(kSavePath), 1u);
    // A header with the format's number comes first, then one line per artifact in data order: id,
    // state word, and 1 if the notice was shown.
    EXPECT_EQ(files.files[kSavePath], "artifacts 1\nlantern opened 1\ncompass locked 0\nbell available 1\n");
    // With no element opened any more, a state above 0 can come only from the save.
    opened.clear();
    auto again = make();
    EXPECT_EQ(states(*again), "lantern=2n compass=0 bell=1n ");
    EXPECT_TRUE(files.asides.empty());
    // What was available stays so: nothing is new after the restart.
    EXPECT_EQ(again->updateStates(), 0);
}

TEST_F(ArtifactMngTest, ADamagedSaveIsSetAsideAndTheArtifactsStartAfresh) {
    // Each text breaks one rule: no header, another format number, an unknown state word, a word
    // too many, a flag that is no number, a line cut short, or a different format altogether. In
    // the sixth, a good bell line precedes the broken one and is still not taken, so a save is
    // read whole or not at all.
    const char* damaged[] = {
        "",
        "artifacts 2\nlantern opened 1\n",
        "artifacts 1\nlantern shiny 1\n",
        "artifacts 1\nlantern opened 1 extra\n",
        "artifacts 1\nlantern opened yes\n",
        "artifacts 1\nbell available 0\nlantern\n",
        "<Artifacts/>",
    };
    for (const char* text : damaged) {
        // New files for each case, so the list of files set aside holds exactly one name.
        files = FakeFiles();
        files.files[kSavePath] = text;
        auto artifacts = make();
        EXPECT_EQ(states(*artifacts), "lantern=0 compass=0 bell=0 ") << text;
        EXPECT_EQ(files.asides, (std::vector<std::string>{std::string(kSavePath) + ".damaged"})) << text;
        // The damaged file was moved, not copied: nothing remains at the save path.
        EXPECT_EQ(files.files.count(kSavePath), 0u) << text;
    }
}

TEST_F(ArtifactMngTest, AnUnknownIdInTheSaveIsForgotten) {
    // An id that the data does not have is skipped without counting as damage, and the bell line
    // after it is still read.
    files.files[kSavePath] = "artifacts 1\nrelic opened 1\nbell opened 0\n";
    auto artifacts = make();
    EXPECT_EQ(states(*artifacts), "lantern=0 compass=0 bell=2 ");
    EXPECT_TRUE(files.asides.empty());
}

TEST_F(ArtifactMngTest, CountsAssembledAndAvailable) {
    auto artifacts = make();
    EXPECT_EQ(artifacts->countOpenedAndAvailable(), std::make_pair(0u, 0u));
    opened = {"main_game_1:Fire", "main_game_1:Glass", "main_game_2:Iron"};
    artifacts->updateStates();
    EXPECT_EQ(artifacts->countOpenedAndAvailable(), std::make_pair(0u, 2u));
    artifacts->submit("bell", {"Iron"});
    // The second number includes assembled artifacts: the bell moves the pair from (0, 2) to (1,
    // 2), not to (1, 1).
    EXPECT_EQ(artifacts->countOpenedAndAvailable(), std::make_pair(1u, 2u));
}

TEST_F(ArtifactMngTest, SubmittingPostsTheAttemptAndOnlyTheRightElementsAssemble) {
    auto artifacts = make();
    // Refused because it is locked, although the elements are right; the attempt is posted all the
    // same.
    EXPECT_FALSE(artifacts->submit("lantern", {"Fire", "Glass"}));  // still locked
    opened = {"main_game_1:Fire", "main_game_1:Glass"};
    artifacts->updateStates();
    // The submitted list must hold each needed element exactly once, in any order: one missing or
    // one repeated is refused.
    EXPECT_FALSE(artifacts->submit("lantern", {"Fire"}));
    EXPECT_FALSE(artifacts->submit("lantern", {"Fire", "Glass", "Glass"}));
    EXPECT_TRUE(artifacts->submit("lantern", {"Glass", "Fire"}));
    EXPECT_FALSE(artifacts->submit("lantern", {"Glass", "Fire"}));  // already assembled
    // An unknown id posts no attempt, as there is no artifact to send with it.
    EXPECT_FALSE(artifacts->submit("relic", {"Fire"}));
    // An attempt is posted before its outcome is known, so for the successful one it stands ahead
    // of the creation event.
    EXPECT_EQ(events.entries,
              (std::vector<std::string>{"event_artifact_creation_attempt lantern Fire Glass",
                                        "NEW_ARTIFACTS 1", "event_artifact_creation_attempt lantern Fire",
                                        "event_artifact_creation_attempt lantern Fire Glass Glass",
                                        "event_artifact_creation_attempt lantern Glass Fire",
                                        "event_artifact_creation ART_LANTERN",
                                        "event_artifact_creation_attempt lantern Glass Fire"}));
}

TEST_F(ArtifactMngTest, LockNoticesAreShownOnceIntoTheLog) {
    gametest::RecordingNotifications log;
    setNotificationLog(&log);
    auto artifacts = make();
    opened = {"main_game_1:Fire", "main_game_1:Glass"};
    EXPECT_EQ(artifacts->showLockNotices(), 1);
    EXPECT_EQ(artifacts->showLockNotices(), 0);
    // Assembling the lantern does not announce it again, so the next call counts the bell alone.
    artifacts->submit("lantern", {"Fire", "Glass"});
    opened.insert("main_game_2:Iron");
    EXPECT_EQ(artifacts->showLockNotices(), 1);
    // The log is reached through a global; it is cleared before the ASSERT, which could return
    // early and leave it pointing at a dead local.
    setNotificationLog(nullptr);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[0].message, ArtifactMng::kNoticeKey);
    EXPECT_EQ(log.entries[0].clickCommand, "layout");
    EXPECT_EQ(log.entries[0].clickParam, "ArtifactsMenu");
}

TEST_F(ArtifactMngTest, TheRunningManagerIsWhatTheScreensReach) {
    auto first = make();
    auto second = make();
    setArtifactMng(first.get());
    EXPECT_EQ(artifactProgress(), first.get());
    setArtifactMng(second.get());
    EXPECT_EQ(artifactProgress(), second.get());
    // Destroying a manager that is not the running one leaves the running one reachable.
    first.reset();
    EXPECT_EQ(artifactProgress(), second.get());
    // The running manager takes itself out when destroyed, so screens get null and not a dangling
    // pointer.
    second.reset();
    EXPECT_EQ(artifactMng(), nullptr);
    EXPECT_EQ(artifactProgress(), nullptr);

    auto third = make();
    setArtifactMng(third.get());
    setArtifactMng(nullptr);
    EXPECT_EQ(artifactProgress(), nullptr);
}

class CountedGood : public FlowCommodity {
  public:
    uint32_t count() override { return held; }
    void add(uint32_t amount, bool) override { held += amount; }
    // There is no check here: spending one from an empty good would wrap the unsigned count to
    // 4294967295, so the caller has to ask count() first.
    void use(uint32_t amount) override { held -= amount; }
    uint32_t held = 0;
};

TEST_F(ArtifactMngTest, AHintIsSpentOnlyWhileTheGoodHoldsOne) {
    auto artifacts = make();
    CountedGood good;
    good.held = 1;
    EXPECT_TRUE(artifacts->useHint(&good));
    EXPECT_EQ(good.held, 0u);
    // With none left, the call neither spends nor posts, and a null good is treated the same way;
    // hence the single event below.
    EXPECT_FALSE(artifacts->useHint(&good));
    EXPECT_FALSE(artifacts->useHint(nullptr));
    EXPECT_EQ(events.entries, (std::vector<std::string>{"event_hint_use"}));
}

class GoodsHost : public FakeUiHost {
  public:
    FlowCommodity* findCommodity(const std::string& name) const override {
        // A name missing from the map gives null, which is how "hint9" is met in the click test.
        auto it = goods.find(name);
        return it != goods.end() ? it->second : nullptr;
    }
    // Borrowed pointers: the goods are locals of each test.
    std::map<std::string, FlowCommodity*> goods;
};

TEST(ArtHintItemTest, AClickAsksToUseAHeldHintOrToBuyOne) {
    GoodsHost host;
    CountedGood hint1, hint2, hint3;
    hint1.held = 2;
    hint3.held = 1;
    host.goods = {{"hint1", &hint1}, {"hint2", &hint2}, {"hint3", &hint3}};
    struct Case {
        std::string hint;
        std::string event;
    };
    // An empty good and one that does not exist lead to the same request to buy; a good holding
    // one or more leads to use.
    const Case cases[] = {{"hint1", "event_artifact_use_hint hint1"},
                          {"hint2", "event_artifact_need_buy_hint hint2"},
                          {"hint3", "event_artifact_use_hint hint3"},
                          {"hint9", "event_artifact_need_buy_hint hint9"}};
    for (const Case& c : cases) {
        // A new listener for each case, so its list holds that click's event alone.
        ArtifactEvents events;
        ArtHintItem item;
        item.setHint(c.hint);
        item.click();
        EXPECT_EQ(events.entries, (std::vector<std::string>{c.event})) << c.hint;
    }
    // The button spends nothing itself.
    EXPECT_EQ(hint1.held, 2u);
}

TEST(ArtHintItemTest, ReadsItsGoodFromTheLayoutAndShowsTheCount) {
    GoodsHost host;
    // Registered before loading, since the loader has to turn tag names into widgets.
    ObjectFactory::registerWidgets();
    CountedGood hint2;
    hint2.held = 4;
    host.goods = {{"hint2", &hint2}};
    host.addFile("hints.xml",
                 R"(<Widget><ArtHintItem name="h" hint="hint2"><Text name="count"/></ArtHintItem></Widget>)");
    Widget root;
    Widget::loadXmlFile(&root, "hints.xml");
    root.refresh();
    auto* item = dynamic_cast<ArtHintItem*>(root.findChild("h", true));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getHint(), "hint2");
    // The Text tag yields a Label; the button finds it by the name "count" and fills in how many
    // of its good are held.
    auto* count = dynamic_cast<Label*>(item->findChild("count", true));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getText(), "4");
}

}  // namespace
