// The goods: their counters in the configuration, what add, use and effect do for each class, the
// hints' recharge, the refusal's mark, the frames' hours, the events, the registry's load, and grants
// from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "ShopTestSupport.h"
#include "foundation/EventNames.h"
#include "shop/CommodityHint.h"

namespace {

using shoptest::EventRecorder;
using shoptest::GoodsWorld;

class CommodityTest : public ::testing::Test {
  protected:
    void SetUp() override { world.load(); }
    GoodsWorld world;
};

TEST_F(CommodityTest, EveryGoodOfTheTableIsMadeByItsNameAndTheOthersAreDropped) {
    for (const std::string& name : shoptest::kGoodNames) EXPECT_NE(world.goods->find(name), nullptr) << name;
    EXPECT_EQ(world.goods->goods().size(), shoptest::kGoodNames.size());

    GoodsWorld other;
    other.load(R"(<Commodities>
  <Commodity name="bonus_subscribe"/>
  <Commodity name="no_such_good"/>
  <Commodity name="hint1" amount="7"/>
  <Commodity name="hint1" amount="9"/>
  <Commodity amount="4"/>
</Commodities>)");
    EXPECT_EQ(other.goods->find("bonus_subscribe"), nullptr);
    EXPECT_EQ(other.goods->find("no_such_good"), nullptr);
    ASSERT_NE(other.goods->find("hint1"), nullptr);
    EXPECT_EQ(other.goods->find("hint1")->getAmount(), 7) << "a name given twice keeps the first";
    // Five entries leave one good: two names make none, the repeated hint1 is dropped and so is
    // the entry without a name.
    EXPECT_EQ(other.goods->goods().size(), 1u);
}

TEST_F(CommodityTest, EachGoodTellsWhatOneMorePurchaseMeans) {
    struct Case {
        const char* good;
        std::function<void(GoodsWorld&)> setUp;
        int32_t state;
        float factor;
        uint32_t amount;
    };
    // The rows store expiry times reckoned from this world's clock, which works because a fresh
    // world starts at the same time.
    const int64_t now = world.now;
    // For a frame in force the factor is half of the remaining part of a day, with one day as the
    // most: 43200 / 86400 * 0.5 = 0.25, while 259200 seconds count as 86400 and give 0.5.
    const Case cases[] = {
        {"mana", {}, Commodity::kOwned, 1.0f, 1},
        {"hint1", {}, Commodity::kIdle, 1.0f, 1},
        {"hint2", {}, Commodity::kIdle, 1.0f, 1},
        {"hint3", {}, Commodity::kIdle, 1.0f, 1},
        {"hog_hint", {}, Commodity::kIdle, 1.0f, 1},
        {"ha_fifty_fifty", {}, Commodity::kIdle, 1.0f, 1},
        {"ha_show_group", {}, Commodity::kIdle, 1.0f, 1},
        {"ha_show_ele", {}, Commodity::kIdle, 1.0f, 1},
        {"key", {}, Commodity::kIdle, 1.0f, 1},
        {"undo1", {}, Commodity::kIdle, 1.0f, 1},
        {"bonuspack", {}, Commodity::kIdle, 1.0f, 0},
        {"disable_repetitions", {}, Commodity::kIdle, 1.0f, 2147483647u},
        {"disable_repetitions", [](GoodsWorld& w) { w.good("disable_repetitions").add(1, true); },
         Commodity::kInForce, 0.5f, 1},
        {"dotted", {}, Commodity::kIdle, 1.0f, 24},
        // Half a day left: a quarter of the price comes back.
        {"dotted", [now](GoodsWorld& w) { w.config.setUInt("initgame_params_nonpaired", static_cast<uint32_t>(now + 43200)); },
         Commodity::kInForce, 0.25f, 1},
        // Three days left count as one.
        {"gray", [now](GoodsWorld& w) { w.config.setUInt("initgame_params_final_buy", static_cast<uint32_t>(now + 259200)); },
         Commodity::kInForce, 0.5f, 1},
        {"luck", {}, Commodity::kIdle, 1.0f, 2},
        {"luck", [](GoodsWorld& w) { w.good("luck").add(1, false); }, Commodity::kOwned, 1.0f, 1},
    };
    for (const Case& c : cases) {
        GoodsWorld fresh;
        fresh.load();
        if (c.setUp) c.setUp(fresh);
        // Values that no row expects, so an effect that leaves one of its two results unwritten
        // fails the row.
        float factor = -1.0f;
        uint32_t amount = 12345;
        EXPECT_EQ(fresh.good(c.good).effect(factor, amount), c.state) << c.good;
        EXPECT_FLOAT_EQ(factor, c.factor) << c.good;
        EXPECT_EQ(amount, c.amount) << c.good;
    }
}

TEST_F(CommodityTest, CountedGoodsAddToOneCounterAndSpendTheFreeUnitsFirst) {
    struct Case {
        uint32_t free, bought, use, freeAfter, boughtAfter;
    };
    // With 2 free and 5 bought, using 3 takes both free units and one bought, leaving 0 and 4.
    // Using 9 of 7 empties both counters rather than wrapping below zero, and 6 free units cover a
    // use of 4, so the bought ones stay at 5.
    const Case cases[] = {
        {2, 5, 3, 0, 4}, {2, 5, 7, 0, 0}, {2, 5, 9, 0, 0}, {2, 5, 2, 0, 5}, {6, 5, 4, 2, 5}, {2, 5, 0, 2, 5},
    };
    for (const char* name : {"hint2", "hint3", "undo1", "key", "ha_show_ele", "hog_hint"}) {
        Commodity& good = world.good(name);
        auto* counted = dynamic_cast<CommodityInConfig*>(&good);
        ASSERT_NE(counted, nullptr) << name;
        for (const Case& c : cases) {
            // add accumulates, so without this reset a row would start from what the previous one
            // left.
            world.config.setUInt(counted->freeKey(), 0);
            world.config.setUInt(counted->boughtKey(), 0);
            good.add(c.free, false);
            good.add(c.bought, true);
            EXPECT_EQ(good.count(), c.free + c.bought) << name;
            // Created after the two adds, which post the same event, so the one entry expected
            // below is that of use.
            EventRecorder events({shared_names::kCommodityChanged});
            good.use(c.use);
            EXPECT_EQ(good.freeCount(), c.freeAfter) << name << " use " << c.use;
            EXPECT_EQ(good.boughtCount(), c.boughtAfter) << name << " use " << c.use;
            EXPECT_EQ(events.entries.size(), 1u) << "use posts once, also for 0";
        }
    }
    EXPECT_EQ(world.value("initgame_params_key"), 2u);
    EXPECT_EQ(world.value("initgame_params_key_buy"), 5u);
}

TEST_F(CommodityTest, CountersHoldAtTheirLimitInsteadOfWrappingToASmallNumber) {
    Commodity& mana = world.good("mana");
    // 4294967290 + 100 would wrap to 94, and the limit plus the 10 bought units below would wrap
    // to 9; both results stay at the limit.
    world.config.setUInt("initgame_params_mana", 4294967290u);
    mana.add(100, false);
    EXPECT_EQ(world.value("initgame_params_mana"), 4294967295u);
    world.config.setUInt("initgame_params_mana_buy", 10);
    EXPECT_EQ(mana.count(), 4294967295u) << "the sum of the two counters holds too";
}

TEST_F(CommodityTest, ManaTellsOfEachSpendAndOfRunningLow) {
    EventRecorder events({shared_names::kCommodityChanged, event_names::kManaSubtracted, event_names::kBlinkMana,
                          event_names::kEventManaDepleted});
    world.config.setUInt("social_net_mana_depleted_threshold", 50);
    Commodity& mana = world.good("mana");
    // Adding 0 posts the blink event without a change event, so a listener cannot take the one for
    // the other.
    mana.add(0, true);
    EXPECT_EQ(events.count(shared_names::kCommodityChanged), 0u) << "nothing changed";
    EXPECT_EQ(events.count(event_names::kBlinkMana), 1u);
    mana.add(80, false);
    // 80 - 20 = 60 lies above the threshold of 50 and posts no depletion; the next use of 10 lands
    // on 50, which already counts as depleted.
    mana.use(20);
    EXPECT_EQ(mana.count(), 60u);
    EXPECT_EQ(events.count(event_names::kEventManaDepleted), 0u);
    mana.use(10);
    EXPECT_EQ(events.count(event_names::kEventManaDepleted), 1u) << "50 is at the threshold";

    // With the flag set a use leaves the counter alone but still posts: it makes the third
    // subtraction event and, since 50 is still at the threshold, the second depletion event.
    world.config.setBool("mana_unlimited_purchased", true);
    mana.use(30);
    EXPECT_EQ(mana.count(), 50u) << "unlimited mana spends nothing";
    EXPECT_EQ(events.count(event_names::kManaSubtracted), 3u);
    EXPECT_EQ(events.count(event_names::kEventManaDepleted), 2u);
}

TEST_F(CommodityTest, EveryChangePostsOneEventInOrderWithTheGoodAndItsName) {
    EventRecorder events({shared_names::kCommodityChanged});
    world.good("hint1").add(2, false);
    world.good("key").add(1, true);
    world.good("hint1").use(1);
    world.good("dotted").add(24, false);
    ASSERT_EQ(events.entries.size(), 4u);
    const char* order[] = {"hint1", "key", "hint1", "dotted"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(events.entries[i].good, order[i]);
        EXPECT_EQ(events.entries[i].sender, static_cast<const Commodity*>(world.goods->find(order[i])));
    }
}

// A recharge takes two updates: the first finds the hint empty and stores the due time, a later
// one at or after that time adds a unit and clears the stamp. For hint1 the stamp is now + 60;
// after 59 seconds the count is still 0, after 60 it is 1. Hints that do not recharge keep both
// the stamp and the count at 0.
TEST_F(CommodityTest, TheFirstTwoHintsComeBackAfterTheirIntervalWhenNoneIsLeft) {
    struct Case {
        const char* good;
        const char* stampKey;
        int64_t interval;
        bool recharges;
        const char* icon;  // of its notification
    };
    const Case cases[] = {{"hint1", "hint1_timeout", 60, true, "/hint/hint_1_recharged.png"},
                          {"hint2", "hint2_timeout", 600, true, "/hint/hint_2_recharged.png"},
                          {"hint3", "hint3_timeout", 60, false, "/hint/hint_3_recharged.png"},
                          {"hog_hint", "hint_timeout", 60, false, ""},
                          {"ha_fifty_fifty", "fifty_timeout", 60, false, ""}};
    for (const Case& c : cases) {
        GoodsWorld w;
        w.load();
        auto& hint = dynamic_cast<CommodityHint&>(w.good(c.good));
        EXPECT_EQ(hint.stampKey(), c.stampKey);
        EXPECT_EQ(hint.rechargeInterval(), c.interval) << c.good;
        EXPECT_EQ(hint.canRecharge(), c.recharges) << c.good;
        w.goods->update();
        EXPECT_EQ(w.value(c.stampKey), c.recharges ? static_cast<uint32_t>(w.now + c.interval) : 0u) << c.good;
        w.now += c.interval - 1;
        w.goods->update();
        EXPECT_EQ(hint.count(), 0u) << c.good;
        w.now += 1;
        w.goods->update();
        EXPECT_EQ(hint.count(), c.recharges ? 1u : 0u) << c.good;
        EXPECT_EQ(w.value(c.stampKey), 0u) << c.good;
        // The other hints of the registry recharge beside it; its own notification is counted.
        size_t own = 0;
        for (const NotificationInfo& record : w.log.records) {
            own += record.icon == c.icon ? 1 : 0;
            EXPECT_EQ(record.message, "HINT_RECHARGED");
        }
        EXPECT_EQ(own, c.recharges ? 1u : 0u) << c.good;
        EXPECT_FALSE(hint.canRecharge()) << c.good << ": a held hint does not recharge";
    }
}

TEST_F(CommodityTest, AGrantToAnEmptyHintCancelsItsRecharge) {
    auto& hint = dynamic_cast<CommodityHint&>(world.good("hint1"));
    world.goods->update();
    ASSERT_NE(hint.rechargeStamp(), 0);
    // A held unit means no wait, so the due time is cleared by the add itself, before another
    // update runs.
    hint.add(1, true);
    EXPECT_EQ(hint.rechargeStamp(), 0);
    hint.use(1);
    // The due time is set by the update that finds the hint empty: it runs 30 seconds after the
    // use and stores that moment plus 60.
    world.now += 30;
    world.goods->update();
    EXPECT_EQ(hint.rechargeStamp(), world.now + 60) << "a new wait starts from the spend";
}

TEST_F(CommodityTest, TheRefusalHoldsItsMarkAndStartsFromWhatWasStored) {
    struct Case {
        uint32_t free, bought;
        uint32_t count;
    };
    const uint32_t later = static_cast<uint32_t>(world.now + 10);
    // A stored value counts as a refusal when it lies after the current time: 0 and 1 are past,
    // now + 10 is ahead, whichever counter held it. It then reads as the mark 2147483647 in the
    // bought counter, with the free one at 0.
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {later, 0, 1}, {0, later, 1}, {2147483647u, 0, 1}};
    for (const Case& c : cases) {
        GoodsWorld w;
        // Stored before the load, so that the good starts from values it did not write itself.
        w.config.setUInt("initgame_params_disable_repetitions", c.free);
        w.config.setUInt("initgame_params_disable_repetitions_buy", c.bought);
        w.load();
        Commodity& refusal = w.good("disable_repetitions");
        EXPECT_EQ(refusal.count(), c.count) << c.free << "/" << c.bought;
        EXPECT_EQ(refusal.freeCount(), 0u);
        EXPECT_EQ(refusal.boughtCount(), c.count != 0 ? 2147483647u : 0u);
    }
    Commodity& refusal = world.good("disable_repetitions");
    // Neither the amount nor the free flag changes where the mark goes: adding 5 free units writes
    // the bought counter.
    refusal.add(5, false);
    EXPECT_EQ(refusal.count(), 1u);
    EXPECT_EQ(world.value("initgame_params_disable_repetitions_buy"), 2147483647u) << "a mark, not a count";
    refusal.use(0);
    EXPECT_EQ(refusal.count(), 1u);
    refusal.use(1);
    EXPECT_EQ(refusal.count(), 0u);
    refusal.add(1, true);
    refusal.add(0, true);
    EXPECT_EQ(refusal.count(), 0u) << "adding nothing switches it off";
}

TEST_F(CommodityTest, TimedGoodsRunForTheirHoursAndEndWhenUsed) {
    for (const char* name : {"dotted", "gray", "luck"}) {
        GoodsWorld w;
        w.load();
        auto& frame = dynamic_cast<CommodityFrame&>(w.good(name));
        const int64_t start = w.now;
        frame.add(24, false);
        EXPECT_EQ(frame.expiry(), static_cast<uint32_t>(start + 86400)) << name;
        // An hour passes before the second grant, so an extension from the expiry, start + 86400 +
        // 86400 = start + 172800, can be told from a restart at the current time, which would give
        // start + 90000. The first grant is free and the second bought, yet they share one end.
        w.now += 3600;
        frame.add(24, true);
        EXPECT_EQ(frame.expiry(), static_cast<uint32_t>(start + 172800)) << name << ": extended from the expiry";
        EXPECT_EQ(frame.count(), 1u);
        w.now = start + 172800;
        EXPECT_EQ(frame.count(), 1u) << name << ": in force up to its last second";
        w.now += 1;
        EXPECT_EQ(frame.count(), 0u) << name;
        frame.add(2, false);
        EXPECT_EQ(frame.expiry(), static_cast<uint32_t>(w.now + 7200)) << name << ": from now once passed";
        frame.use(1);
        EXPECT_EQ(frame.count(), 0u) << name;
        EXPECT_EQ(frame.freeCount() + frame.boughtCount(), 0u);
    }
}

TEST_F(CommodityTest, TheRandomPackDrawsADayFivePackWithoutManaAndHandsItToTheBox) {
    world.goods->addBonusPackFromJson(R"({"name":"mana_big","day":5,"chance":9,"items":[{"name":"mana","amount":50}]})");
    world.goods->addBonusPackFromJson(R"({"name":"hints","day":5,"chance":1,"items":[{"name":"hint2","amount":2}]})");
    auto& random = dynamic_cast<CommodityBonuspack&>(world.good("bonuspack"));
    // Both packs are of day 5 and mana_big has nine times the chance, but it is left out of the
    // draw, so hints is the sole candidate and the result does not depend on the number drawn.
    random.add(1, false);
    EXPECT_EQ(world.box.shown, 1);
    EXPECT_EQ(world.good("hint2").count(), 2u);
    EXPECT_EQ(world.good("mana").count(), 0u);
    ASSERT_NE(random.lastPack(), nullptr);
    EXPECT_EQ(random.lastPack()->name, "hints");
    // The random pack is consumed on being added and leaves no unit behind.
    EXPECT_EQ(random.count(), 0u);
}

using CommodityConcurrency = CommodityTest;

TEST_F(CommodityConcurrency, GrantsFromFourThreadsRunOnTheMainThreadWhileItSpendsAndNoneIsLost) {
    Commodity& mana = world.good("mana");
    // The expected sum takes one unit off for each use, so the stock has to outlast the loop.
    mana.add(100000, true);
    constexpr int kThreads = 4;
    constexpr int kGrants = 500;
    std::atomic<int> done{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kGrants; ++i) mana.add(3, i % 2 == 0);
            // Raised after a worker's last grant: once the count reaches kThreads, no further
            // grant can arrive.
            done.fetch_add(1);
        });
    }
    uint32_t spent = 0;
    while (done.load() < kThreads) {
        mana.use(1);
        ++spent;
        // Grants made on a worker wait as hand-overs until update runs them here, between two
        // uses.
        world.goods->update();
    }
    for (std::thread& thread : threads) thread.join();
    // Needed after the join: grants handed over between the loop's last update and its end are
    // still waiting.
    world.goods->update();
    EXPECT_EQ(world.goods->pendingHandOvers(), 0u);
    EXPECT_EQ(mana.count(), 100000u + kThreads * kGrants * 3u - spent);
}

TEST_F(CommodityTest, ThePriceAndTheCountsAreReadFromTheStore) {
    world.config.setUInt("price_hint1", 150);
    EXPECT_EQ(world.good("hint1").getPrice(), 150u);
    EXPECT_EQ(world.good("hint2").getPrice(), 0u);
    // Stored as text, since setUInt cannot take a negative number; turned into 32 unsigned bits
    // without a check, -150 would become 4294967146.
    world.config.setString("price_hint1", "-150");
    EXPECT_EQ(world.good("hint1").getPrice(), 0u) << "a negative price is no huge amount";
    world.config.setUInt("price_hint1", 150);
    world.good("hint1").add(4, false);
    const std::string counts = world.goods->countsToJson();
    EXPECT_NE(counts.find("\"hint1\""), std::string::npos);
    EXPECT_NE(counts.find("4"), std::string::npos);
    EXPECT_LT(counts.find("\"bonuspack\""), counts.find("\"mana\"")) << "in name order";
}

}  // namespace
