/*
 * Drives the shop's presents and the first-visit bonus through refreshes and named events, then
 * checks the goods granted, the counters kept in the configuration and the notifications asked
 * for. PresentWorld points the process-wide services and the game flow at its own members and
 * clears them again in its destructor, so a test builds one before it creates a presenter. The
 * usual path is: hand a list to use(), create a CommodityPresenter on a screen, refresh it, then
 * send events. Goods are compared with the count taken beforehand, because the loaded goods may
 * start with some stock.
 */
#include <gtest/gtest.h>

#include "ShopTestSupport.h"
#include "game/Game.h"
#include "game/ProgressServices.h"
#include "shop/Presents.h"

namespace {

// A game reduced to its type: getName() returns the string that a present's gameType is compared
// with. The key in Flow::games is the game's own name, so two quests can share one type and still
// be told apart.
class TypedGame : public Game {
  public:
    explicit TypedGame(std::string type) : type_(std::move(type)) {}
    std::string getName() override { return type_; }

  private:
    std::string type_;
};

// Finds games by name in a map that owns them, so the pointer it hands out lives as long as the
// map entry. An unknown name gives null, which is how a test stands for "no game is current": it
// sets current to a name that is not in the map.
class Flow : public GameFlowView {
  public:
    Game* getCurrentGame(const std::string& name) override {
        auto it = games.find(name);
        return it == games.end() ? nullptr : it->second.get();
    }
    std::string getCurrentName() override { return current; }
    // The presents tested here count events themselves, so fixed zeros are enough for the
    // interface.
    std::pair<uint32_t, uint32_t> countOpenedElements(const std::string&, bool) override { return {0, 0}; }
    std::map<std::string, std::unique_ptr<Game>> games;
    std::string current;
};

// Remembers each box: its pack's goods, stat and text.
class RecordingBox : public RewardBox {
  public:
    struct Shown {
        std::string stat;
        size_t items;
        std::string text;
    };
    void showBonus(const BonusPack& freePack, const BonusPack*, const std::string& text) override {
        // The box does the granting: a pack marked needApply reaches the player's goods through
        // this call. Without it the first-visit test would see the box shown but no mana added.
        if (freePack.needApply) freePack.grant(false);
        shown.push_back({freePack.stat, freePack.items.size(), text});
    }
    std::vector<Shown> shown;
};

// The goods, a game flow with a main game, two quests and a game of no type, the presents'
// services and the notifications they asked for.
struct PresentWorld {
    // The order matters: the goods are loaded before their pointer is taken for the services, and
    // the games exist before the flow is published. Four games cover the type rules: one "main",
    // two of type "quest" that differ just in name, and one with no type.
    PresentWorld() {
        world.load();
        flow.games["main_game_1"] = std::make_unique<TypedGame>("main");
        flow.games["quest_1"] = std::make_unique<TypedGame>("quest");
        flow.games["quest_2"] = std::make_unique<TypedGame>("quest");
        flow.games["plain"] = std::make_unique<TypedGame>("");
        flow.current = "main_game_1";
        setGameFlowView(&flow);
        PresentServices& services = presentServices();
        services.config = &world.config;
        services.goods = world.goods.get();
        services.rewardBox = &box;
        // The callback captures this, so a PresentWorld has to stay where it was built. Only the
        // infoID is kept, which is enough to count the notifications.
        services.notify = [this](const PresentInfo& present) { notified.push_back(present.infoID); };
    }
    // The body runs before the members are destroyed, so the global flow and services drop their
    // pointers while the objects still exist. The present list is emptied as well, since the
    // manager is a single shared instance and would carry the presents into the next test.
    ~PresentWorld() {
        setGameFlowView(nullptr);
        presentServices() = PresentServices();
        PresentManager::instance().setPresents({});
    }
    void use(std::vector<PresentInfo> presents) { PresentManager::instance().setPresents(std::move(presents)); }
    // Sends the event with neither sender nor data. The tests read goods and counters right after
    // the call, so they rely on the listeners having run by the time it returns.
    void send(const char* name, int times = 1) {
        for (int i = 0; i < times; ++i) EventDispatcher::instance()->sendEvent(name, nullptr, nullptr);
    }
    uint32_t count(const std::string& good) { return world.good(good).count(); }

    shoptest::GoodsWorld world;
    Flow flow;
    RecordingBox box;
    std::vector<std::string> notified;
};

// A present for the "main" type that grants quantity of a good after a number of element
// discoveries. All four texts are filled in, so a grant also leads to a notification; a test that
// wants none clears one of them. Without a gameID its counter is named after the good alone, as in
// "reward_commodity_hint1".
PresentInfo counted(int every, int quantity, const std::string& good = "hint1") {
    PresentInfo present;
    present.infoID = "counted";
    present.gameType = "main";
    present.rewards = good;
    present.quantity = quantity;
    present.event = "event_element_discovered";
    present.openedNumber = every;
    present.format = "PRESENT_FORMAT";
    present.name = "PRESENT_NAME";
    present.title = "PRESENT_TITLE";
    present.icon = "shop/icons/hint1.png";
    return present;
}

// A present tied to one game, made from counted() with a round length of 0 so that counting events
// cannot grant it. The gameID extends the counter's key, giving
// "reward_commodity_mana_for_game_quest_1", which keeps its count apart from that of a present for
// the same good without a game.
PresentInfo forGame(const std::string& game, int quantity) {
    PresentInfo present = counted(0, quantity, "mana");
    present.infoID = "for_game";
    present.gameType = "quest";
    present.gameID = game;
    present.event = "event_quest_open";
    return present;
}

}  // namespace

// Each completed round grants the quantity of 10 once and takes the round out of the counter. With
// a round of 3 and 4 events, the third event grants 10 and brings the counter to 0, and the fourth
// leaves it at 1. A round length of 0 never completes: five events leave the counter at 5 and
// grant nothing.
TEST(Presents, EventCountsGrantEachFullRoundAndKeepTheRest) {
    struct Case {
        int every;
        int events;
        uint32_t granted;
        uint32_t counter;
        // One notification is expected per completed round, so 6 events with a round of 3 give 2.
        size_t notes;
    } cases[] = {
        {3, 2, 0, 2, 0}, {3, 3, 10, 0, 1}, {3, 4, 10, 1, 1}, {3, 6, 20, 0, 2}, {0, 5, 0, 5, 0}, {1, 2, 20, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("every " + std::to_string(c.every) + ", " + std::to_string(c.events) + " events");
        // A fresh world per case starts the counter from nothing; a rest left by the case before
        // would shift the rounds.
        PresentWorld w;
        const uint32_t before = w.count("hint1");
        w.use({counted(c.every, 10)});
        // Declared after the world, so the screen is destroyed first, while the services are still
        // in place.
        Widget screen;
        CommodityPresenter* presenter = CommodityPresenter::create(screen);
        presenter->refresh();
        presenter->refresh();  // a second subscription changes nothing
        // The double refresh above would show here: if the events were heard twice, the case of 3
        // and 2 would count 4 and grant 10 instead of nothing.
        w.send("event_element_discovered", c.events);
        EXPECT_EQ(w.count("hint1") - before, c.granted);
        EXPECT_EQ(w.world.config.getUInt("reward_commodity_hint1"), c.counter);
        EXPECT_EQ(w.notified.size(), c.notes);
    }
}

TEST(Presents, ACountKeptFromEarlierRunsCompletesTheRound) {
    PresentWorld w;
    // The counter is taken from the configuration, not from the presenter's memory. Starting at 19
    // with a round of 20, a single event completes the round, grants 2 and sets the counter back
    // to 0.
    w.world.config.setUInt("reward_commodity_hint1", 19);
    const uint32_t before = w.count("hint1");
    w.use({counted(20, 2)});
    Widget screen;
    CommodityPresenter::create(screen)->refresh();
    w.send("event_element_discovered");
    EXPECT_EQ(w.count("hint1"), before + 2);
    EXPECT_EQ(w.world.config.getUInt("reward_commodity_hint1"), 0u);
}

// A present with a gameID needs no event: the refresh gives it when that game is current, and the
// counter, now 1, marks it as given. The later refresh and the three events find the mark, so the
// mana stays at 30 more and there is one notification.
TEST(Presents, GamePresentIsGivenOnceWhileItsGameIsCurrent) {
    PresentWorld w;
    w.flow.current = "quest_1";
    const uint32_t before = w.count("mana");
    w.use({forGame("quest_1", 30)});
    Widget screen;
    CommodityPresenter* presenter = CommodityPresenter::create(screen);
    presenter->refresh();
    EXPECT_EQ(w.count("mana"), before + 30);
    EXPECT_EQ(w.world.config.getUInt("reward_commodity_mana_for_game_quest_1"), 1u);
    presenter->refresh();
    w.send("event_quest_open", 3);
    EXPECT_EQ(w.count("mana"), before + 30);
    EXPECT_EQ(w.notified.size(), 1u);
}

// Both the game's name and its type must match. The last case is the one that grants, which shows
// that the others fail for the reason they name and not for a broken setup.
TEST(Presents, GamePresentWaitsForItsGameAndType) {
    struct Case {
        const char* current;
        const char* presentType;
        uint32_t granted;
    } cases[] = {
        {"quest_2", "quest", 0},       // another game of the type
        {"main_game_1", "quest", 0},   // another type
        {"quest_1", "main", 0},        // the game, but the type differs
        {"", "quest", 0},              // no game
        {"quest_1", "quest", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        PresentWorld w;
        // The current game has to be set before the refresh, since that is the moment the present
        // is given.
        w.flow.current = c.current;
        PresentInfo present = forGame("quest_1", 30);
        present.gameType = c.presentType;
        w.use({present});
        const uint32_t before = w.count("mana");
        Widget screen;
        CommodityPresenter::create(screen)->refresh();
        EXPECT_EQ(w.count("mana") - before, c.granted);
        // A refused present must leave its counter at 0. If the mark were set here, the present
        // would be lost for the time its game does become current.
        EXPECT_EQ(w.world.config.getUInt("reward_commodity_mana_for_game_quest_1"), c.granted > 0 ? 1u : 0u);
    }
}

// An empty gameType is compared like any other type and is not a wildcard: the event counts for
// "plain", whose type is empty, and not for the main game.
TEST(Presents, EmptyTypeMatchesOnlyAGameOfNoType) {
    for (const char* current : {"plain", "main_game_1"}) {
        SCOPED_TRACE(current);
        PresentWorld w;
        w.flow.current = current;
        PresentInfo present = counted(1, 4);
        present.gameType = "";
        w.use({present});
        const uint32_t before = w.count("hint1");
        Widget screen;
        CommodityPresenter::create(screen)->refresh();
        w.send("event_element_discovered");
        EXPECT_EQ(w.count("hint1") - before, std::string(current) == "plain" ? 4u : 0u);
    }
}

// Enabled set to 0 switches off the events but not the gift made on refresh. The game's present is
// moved to the event that is sent, and the counted one to the type of the current game, so neither
// can pass the test merely because its event or type did not match.
TEST(Presents, DisabledPresentsAreAppliedOnRefreshOnly) {
    PresentWorld w;
    w.flow.current = "quest_1";
    PresentInfo game = forGame("quest_1", 30);
    game.enabled = 0;
    game.event = "event_element_discovered";
    PresentInfo count = counted(1, 5);
    count.enabled = 0;
    count.gameType = "quest";
    w.use({game, count});
    const uint32_t mana = w.count("mana");
    const uint32_t hints = w.count("hint1");
    Widget screen;
    CommodityPresenter::create(screen)->refresh();
    w.send("event_element_discovered", 2);
    EXPECT_EQ(w.count("mana"), mana + 30);
    EXPECT_EQ(w.count("hint1"), hints);
    // A counter of 0 shows that the two events were not counted at all, which is stronger than
    // finding that no hints were granted.
    EXPECT_EQ(w.world.config.getUInt("reward_commodity_hint1"), 0u);
}

// With a round of 2, five granted events would leave a counter of 1. The expected 5 shows that the
// counter is reduced when a grant succeeds and otherwise goes on rising.
TEST(Presents, AMissingGoodGrantsNothingButStillCounts) {
    PresentWorld w;
    w.use({counted(2, 10, "no_such_good")});
    Widget screen;
    CommodityPresenter::create(screen)->refresh();
    w.send("event_element_discovered", 5);
    EXPECT_EQ(w.world.config.getUInt("reward_commodity_no_such_good"), 5u);
    EXPECT_TRUE(w.notified.empty());
}

// Clears one text per pass, and none in the fifth pass. The good is granted each time; the
// notification alone depends on the texts.
TEST(Presents, TheLogEntryNeedsAllFourTexts) {
    for (int missing = 0; missing < 5; ++missing) {
        SCOPED_TRACE(missing);
        PresentWorld w;
        PresentInfo present = counted(1, 1);
        // The pointers lead into the local present, so a text has to be cleared before use()
        // receives its copy.
        std::string* fields[] = {&present.format, &present.name, &present.title, &present.icon};
        if (missing < 4) fields[missing]->clear();
        w.use({present});
        const uint32_t before = w.count("hint1");
        Widget screen;
        CommodityPresenter::create(screen)->refresh();
        w.send("event_element_discovered");
        EXPECT_EQ(w.count("hint1"), before + 1);
        EXPECT_EQ(w.notified.size(), missing < 4 ? 0u : 1u);
    }
}

// The search for an existing presenter goes below the given widget. The first call puts it in the
// holder, and a call on the screen above finds that one instead of adding another.
TEST(Presents, OnePresenterPerScreen) {
    Widget screen;
    auto* holder = new Widget();
    // The holder comes from new and is marked as owned before the screen takes it, so the test
    // does not delete it.
    holder->setOwned(true);
    screen.addChild(holder);
    CommodityPresenter* first = CommodityPresenter::create(*holder);
    EXPECT_EQ(CommodityPresenter::create(screen), first);
    EXPECT_EQ(first->getName(), "CommodityPresenter");
    EXPECT_EQ(first->getParent(), holder);
}

// The first present leaves out enabled and the second leaves out quantity, which shows their
// defaults of 1 and 0. An element of another name between the two is passed over without ending
// the list.
TEST(Presents, FileReadsFieldsInOrderWithDefaults) {
    const auto presents = PresentManager::parse(R"(<presents>
  <present><infoID>a</infoID><gameType>main</gameType><rewards>hint1</rewards><quantity>2</quantity>
    <event>event_element_reaction</event><openedNumber>20</openedNumber><format>F</format><name>N</name>
    <title>T</title><icon>I</icon></present>
  <other><infoID>skipped</infoID></other>
  <present><infoID>b</infoID><enabled>0</enabled><gameID>quest_1</gameID></present>
</presents>)");
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(presents[0].infoID, "a");
    EXPECT_EQ(presents[0].openedNumber, 20);
    EXPECT_EQ(presents[0].quantity, 2);
    EXPECT_EQ(presents[0].enabled, 1);
    EXPECT_EQ(presents[0].counterKey(), "reward_commodity_hint1");
    EXPECT_EQ(presents[1].enabled, 0);
    EXPECT_EQ(presents[1].quantity, 0);
    // Without rewards the good's part of the key is empty, which is why two underscores meet
    // before "for_game".
    EXPECT_EQ(presents[1].counterKey(), "reward_commodity__for_game_quest_1");
    // Text that breaks off before its elements are closed gives an empty list, not a half-read
    // present.
    EXPECT_TRUE(PresentManager::parse("<presents><present>").empty());
    EXPECT_TRUE(PresentManager::parse("").empty());
}

// The flag named by cfg_id lives in the configuration, so it holds across refreshes and across
// widgets. The first refresh sets it and gives 40 mana; the same widget and a second one with the
// same cfg_id then show no box and give nothing.
TEST(FirstVisitBonus, GivesItsPackOncePerFlag) {
    PresentWorld w;
    w.world.goods->addBonusPackFromJson(R"({"name":"welcome_pack","items":[{"name":"mana","amount":40}]})");
    const uint32_t before = w.count("mana");
    FirstVisitBonus first;
    first.addProperty("cfg_id", "first_visit_bank");
    first.addProperty("pack_id", "welcome_pack");
    first.addProperty("desc", "FIRST_VISIT_BANK");
    first.refresh();
    ASSERT_EQ(w.box.shown.size(), 1u);
    EXPECT_EQ(w.box.shown[0].stat, "first_visit_bonus");
    EXPECT_EQ(w.box.shown[0].text, "FIRST_VISIT_BANK");
    EXPECT_EQ(w.count("mana"), before + 40);
    EXPECT_TRUE(w.world.config.getBool("first_visit_bank"));
    first.refresh();
    FirstVisitBonus second;  // another widget of the same flag
    second.addProperty("cfg_id", "first_visit_bank");
    second.addProperty("pack_id", "welcome_pack");
    second.refresh();
    EXPECT_EQ(w.box.shown.size(), 1u);
    EXPECT_EQ(w.count("mana"), before + 40);
}

// A pack_id that names no known pack still shows a box, with no items, and uses up the flag.
// Without a pack_id the widget does nothing and leaves its flag unset, so the visit is not spent.
TEST(FirstVisitBonus, MissingPackShowsTheTextAloneAndMissingPropertiesNothing) {
    PresentWorld w;
    FirstVisitBonus missingPack;
    missingPack.addProperty("cfg_id", "first_visit_x");
    missingPack.addProperty("pack_id", "no_pack");
    missingPack.addProperty("desc", "FIRST_VISIT_X");
    missingPack.refresh();
    // An assertion that ends the test, because the lines after it index the first box.
    ASSERT_EQ(w.box.shown.size(), 1u);
    EXPECT_EQ(w.box.shown[0].items, 0u);
    EXPECT_EQ(w.box.shown[0].text, "FIRST_VISIT_X");
    EXPECT_TRUE(w.world.config.getBool("first_visit_x"));
    FirstVisitBonus noPack;
    noPack.addProperty("cfg_id", "first_visit_y");
    noPack.refresh();
    EXPECT_EQ(w.box.shown.size(), 1u);
    EXPECT_FALSE(w.world.config.getBool("first_visit_y"));
}
