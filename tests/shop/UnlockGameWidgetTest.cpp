// The unlock of locked games for mana: the PIN gate, the edition check, the price keys, the offer,
// the bank round trip, the promotion once per game and run, and the hidden-object gate.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "ShopTestSupport.h"
#include "foundation/CommandDispatcher.h"
#include "foundation/EventNames.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "shop/UnlockGameWidget.h"

namespace {

using shoptest::EventRecorder;
using shoptest::GoodsWorld;
using shoptest::ShopHost;

// Games of the test: their unlock records, kinds, lock state and adult flag.
class TestUnlock : public UnlockGameWidget {
  public:
    // An unknown game gives an empty text, which the widget must take as no record at all and
    // answer with no box.
    std::string getUnlockParams(const std::string& name) override {
        const auto found = params.find(name);
        return found != params.end() ? found->second : std::string();
    }
    bool isGameUnlocked(const std::string& name) override { return unlocked.count(name) != 0; }
    // Each game with a record is of the kind "quest", which makes price_unlock_quest the price key
    // for the kind in these tests.
    std::string getGameKind(const std::string& name) override { return params.count(name) != 0 ? "quest" : ""; }
    // Marks the game first, so that isGameUnlocked already agrees when the base method does its
    // own part. Leaving out the base call would skip the real behaviour under test.
    void unlockGame(const std::string& name) override {
        unlocked.insert(name);
        UnlockGameWidget::unlockGame(name);
    }
    // Looks the game up by the name inside the record, so a record without "game" can never be
    // adult here.
    bool isAdultLocked(const JsonDocument& record) override { return adult.count(record.find("game").asString()) != 0; }

    std::map<std::string, std::string> params;
    std::set<std::string> unlocked;
    std::set<std::string> adult;
};

// Records the commands without a handler name.
class CommandLog : public CommandHandler {
  public:
    // The slot is a reference into the dispatcher. The handler found there is saved in the
    // initialiser, before the body replaces it with this log.
    CommandLog() : previous_(CommandDispatcher::instance()->handlerSlot("")) {
        CommandDispatcher::instance()->handlerSlot("") = this;
    }
    // Puts the former handler back; otherwise the dispatcher would keep a pointer to a log that no
    // longer exists. Nested logs must therefore end in reverse order.
    ~CommandLog() override { CommandDispatcher::instance()->handlerSlot("") = previous_; }
    bool handleCommand(const std::string& cmd, const std::vector<std::string>& params) override {
        // Only the first parameter is kept, after a space: "play_episode quest_03". A command
        // without parameters is stored as its bare name.
        commands.push_back(cmd + (params.empty() ? "" : " " + params[0]));
        return true;
    }
    std::vector<std::string> commands;

  private:
    CommandHandler* previous_;
};

// A hidden-object game of the test's state.
class FirstHiddenGame : public HiddenObjectGames {
  public:
    bool readGame(const std::string& id, bool& isUnlocked, int32_t& visits) override {
        // Counted before the check, so a read that finds no game counts too. In that case the two
        // output values are left untouched.
        ++reads;
        if (!exists || id != "hog_game_1") return false;
        isUnlocked = unlocked;
        visits = visited;
        return true;
    }
    bool exists = true;
    bool unlocked = false;
    int32_t visited = 0;
    int reads = 0;
};

// Builds the JSON record of a game. The sell mode is inserted as raw JSON, so it must be an array
// such as ["paid"], and an empty one leaves the key out. The extra text goes in just before the
// closing brace and must begin with its own comma.
std::string record(const std::string& game, const std::string& sellMode, const std::string& extra = "") {
    return "{\"game\":\"" + game + "\"" + (sellMode.empty() ? "" : ",\"sellMode\":" + sellMode) +
           ",\"unlockMsg\":\"UNLOCK_MSG\",\"promoMsg\":\"PROMO_MSG\"" + extra + "}";
}

// The unlock widget is made last in SetUp, once the host has its goods and configuration, and is
// declared last, so it is destroyed before the world and the host. By default the device is of the
// PAID edition and can make purchases, and quest_03 is sold in both modes.
class UnlockGameWidgetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.load();
        host.goods = world.goods.get();
        host.config = &world.config;
        host.device["getGameType"] = "PAID";
        host.device["hasInAppSupport"] = "true";
        // A promotion needs a layout that can be read, so the default one exists with a minimal
        // content.
        host.files["message_box/message_box_quests_advert.xml"] = "<Dialog/>";
        unlock = std::make_unique<TestUnlock>();
        unlock->params["quest_03"] = record("quest_03", "[\"free\",\"paid\"]", ",\"bankMsg\":\"You lack %d mana (%s)\"");
    }
    void ask(const std::string& game) {
        JEvent request("quest_unlock", "{\"game\":\"" + game + "\"}");
        // The request lives on the stack and the tests look at the boxes right after this call, so
        // the handling must be finished when dispatch returns.
        EventDispatcher::instance()->dispatch(&request);
    }
    void promote(const std::string& game) {
        // The event carries a pointer to a changeable string, hence the local copy. It is valid
        // only during the call.
        std::string name = game;
        EventDispatcher::instance()->post(event_names::kPromoteGame, nullptr, &name);
    }
    Commodity& mana() { return world.good("mana"); }

    GoodsWorld world;
    ShopHost host;
    std::unique_ptr<TestUnlock> unlock;
};

// The keys are tried from special to general: game with edition, game, kind with edition, kind,
// default with edition, default. The first one present ends the search even if its value is
// useless: a kind price of 0 gives 50 and not the default's 80, and so does a game price of -20.
TEST_F(UnlockGameWidgetTest, ThePriceIsTheFirstKnownOfSixKeysAndZeroMeansFifty) {
    struct Case {
        std::map<std::string, std::string> set;
        uint32_t price;
    };
    const Case cases[] = {
        {{}, 50},
        {{{"price_unlock_def", "80"}}, 80},
        {{{"price_unlock_def", "80"}, {"price_unlock_quest", "0"}}, 50},
        {{{"price_unlock_game_quest_03_PAID", "120"}, {"price_unlock_game_quest_03", "90"}}, 120},
        {{{"price_unlock_game_quest_03", "90"}, {"price_unlock_quest_PAID", "70"}}, 90},
        {{{"price_unlock_quest_PAID", "70"}, {"price_unlock_quest", "60"}}, 70},
        {{{"price_unlock_quest", "60"}, {"price_unlock_def_PAID", "30"}}, 60},
        {{{"price_unlock_def_PAID", "30"}, {"price_unlock_def", "80"}}, 30},
        {{{"price_unlock_game_quest_03", "-20"}, {"price_unlock_def", "80"}}, 50},
    };
    for (const Case& c : cases) {
        // Each case needs an empty configuration, since one key left from an earlier case could
        // win the search.
        GoodsWorld w;
        host.config = &w.config;
        for (const auto& [key, value] : c.set) w.config.setString(key, value);
        EXPECT_EQ(unlock->getUnlockPrice("quest_03"), c.price) << (c.set.empty() ? "" : c.set.begin()->first);
    }
    // The configurations of the loop are gone, so the host is pointed back before the next price
    // is read. An empty name has no price at all, 0 instead of the usual 50.
    host.config = &world.config;
    EXPECT_EQ(unlock->getUnlockPrice(""), 0u);
}

// Only a game sold in the edition of the device gets the question with the offer's tag. The others
// get a plain notice with tag 0. quest_adult would be sold here, but the PIN notice takes the
// place of its offer.
TEST_F(UnlockGameWidgetTest, ARequestIsOfferedOnlyWhenThisEditionSellsItAndNoPinLockHoldsIt) {
    unlock->params["quest_free"] = record("quest_free", "[\"free\"]");
    unlock->params["quest_none"] = record("quest_none", "");
    unlock->params["quest_adult"] = record("quest_adult", "[\"paid\"]");
    unlock->adult.insert("quest_adult");
    struct Case {
        const char* game;
        size_t boxes;
        const char* message;
        const char* first;
        std::intptr_t tag;
    };
    const Case cases[] = {
        {"quest_03", 1, "UNLOCK_MSG\nUNLOCK_PUZZLE_BY_MANA", "MESSAGEBOX_YES", UnlockGameWidget::kOfferTag},
        {"quest_free", 1, "UNLOCK_MSG", "MESSAGEBOX_CONTINUE", 0},
        {"quest_none", 1, "UNLOCK_MSG", "MESSAGEBOX_CONTINUE", 0},
        {"quest_adult", 1, "PINCODE_TITLE", "MESSAGEBOX_CONTINUE", 0},
        {"no_such_game", 0, "", "", 0},
    };
    for (const Case& c : cases) {
        // Each request is judged on its own, so the boxes of the previous game are dropped first.
        host.boxes.clear();
        ask(c.game);
        ASSERT_EQ(host.boxes.size(), c.boxes) << c.game;
        if (c.boxes == 0) continue;
        EXPECT_EQ(host.boxes[0].message, c.message) << c.game;
        EXPECT_EQ(host.boxes[0].first, c.first) << c.game;
        EXPECT_EQ(host.boxes[0].tag, c.tag) << c.game;
    }
    host.boxes.clear();
    unlock->unlocked.insert("quest_03");
    ask("quest_03");
    EXPECT_TRUE(host.boxes.empty()) << "an unlocked game is not offered";
}

// With the kind's price at 40, accepting takes 100 down to 60, unlocks the game, sends one event
// and opens no further box. Declining the next offer changes neither the mana nor the lock.
TEST_F(UnlockGameWidgetTest, AcceptingSpendsThePriceAndUnlocks) {
    EventRecorder events({event_names::kEGameUnlockedForMana});
    world.config.setUInt("price_unlock_quest", 40);
    mana().add(100, false);
    ask("quest_03");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].box->getPriceText(), "40");
    host.answer(JMessageBox::kLeft);
    EXPECT_EQ(mana().count(), 60u);
    EXPECT_EQ(unlock->unlocked.count("quest_03"), 1u);
    EXPECT_EQ(events.entries.size(), 1u);
    EXPECT_EQ(host.boxes.size(), 1u);

    unlock->params["quest_04"] = record("quest_04", "[\"paid\"]");
    ask("quest_04");
    host.answer(JMessageBox::kRight);
    EXPECT_EQ(mana().count(), 60u) << "declined";
    EXPECT_EQ(unlock->unlocked.count("quest_04"), 0u);
}

// No price is set, so it is 50, and 30 mana leave 20 lacking. The box names that difference, and
// nothing is spent before the player is back from the bank.
TEST_F(UnlockGameWidgetTest, ShortOfManaTheBankIsOfferedAndTheUnlockEndsOnReturn) {
    CommandLog commands;
    mana().add(30, false);
    ask("quest_03");
    host.answer(JMessageBox::kLeft);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].tag, UnlockGameWidget::kBankTag);
    // Only the number is put into the record's text. The %s has no value to take and must come out
    // unchanged.
    EXPECT_EQ(host.boxes[1].message, "You lack 20 mana (%s)") << "the data's text is filled safely";
    EXPECT_EQ(mana().count(), 30u);
    host.answer(JMessageBox::kLeft);
    EXPECT_EQ(commands.commands, std::vector<std::string>{"show_bank"});
    // The mana has to arrive before the bank reports its end, because the unlock is tried again on
    // that event: 60 - 50 = 10, without a second question.
    mana().add(30, true);
    EventDispatcher::instance()->sendEvent(event_names::kEventBankFinished, nullptr, nullptr);
    EXPECT_EQ(mana().count(), 10u);
    EXPECT_EQ(unlock->unlocked.count("quest_03"), 1u);
    // A second report must find no pending unlock, or it would start another purchase.
    EventDispatcher::instance()->sendEvent(event_names::kEventBankFinished, nullptr, nullptr);
    EXPECT_EQ(mana().count(), 10u) << "the wait for the bank ended";

    // Without purchases on the device: a plain box, no bank.
    host.device["hasInAppSupport"] = "false";
    unlock->params["quest_05"] = record("quest_05", "[\"paid\"]");
    ask("quest_05");
    host.answer(JMessageBox::kLeft);
    EXPECT_EQ(host.boxes.back().tag, UnlockGameWidget::kNoBankTag);
    EXPECT_EQ(host.boxes.back().message, "SHOP_NO_MANA");
}

// The offer still appears and has to be accepted, but the count may stay at 0: it is neither
// checked against the price nor reduced.
TEST_F(UnlockGameWidgetTest, UnlimitedManaUnlocksForNothing) {
    world.config.setBool("mana_unlimited_purchased", true);
    ask("quest_03");
    host.answer(JMessageBox::kLeft);
    EXPECT_EQ(unlock->unlocked.count("quest_03"), 1u);
    EXPECT_EQ(mana().count(), 0u);
}

// Follows one promotion to the start of the game, then tries the cases in which it must not
// appear. A promotion counts as shown in this run when its stored time is not before the beginning
// of the session.
TEST_F(UnlockGameWidgetTest, APromotionShowsOncePerGameAndRunAndLeadsToTheOffer) {
    EventRecorder stats({event_names::kEventCommonSendStatCstring});
    CommandLog commands;
    mana().add(100, false);
    world.config.setUInt("social_net_session_begin", static_cast<uint32_t>(host.now));
    // Moves the clock past the start of the session, so that the time stored for the promotion
    // falls inside this run.
    host.now += 5;
    promote("quest_03");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].layout, "message_box/message_box_quests_advert.xml");
    EXPECT_EQ(host.boxes[0].tag, UnlockGameWidget::kPromoTag);
    EXPECT_TRUE(unlock->isPromoShown());
    EXPECT_EQ(world.config.getUInt("quest_promo_last_show_quest_03"), static_cast<uint32_t>(host.now));
    promote("quest_03");
    EXPECT_EQ(host.boxes.size(), 1u) << "once per run";

    host.answer(JMessageBox::kLeft);
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].message.substr(0, 9), "PROMO_MSG") << "the offer begins with the promotion's line";
    // Accepting the offer with 100 mana at a price of 50 starts the game by command and ends the
    // promotion mode.
    host.answer(JMessageBox::kLeft);
    EXPECT_EQ(commands.commands, std::vector<std::string>{"play_episode quest_03"});
    EXPECT_FALSE(unlock->isPromoMode());
    ASSERT_EQ(stats.entries.size(), 2u);
    // The sender is read long after the event, so it must point to a text that outlives the call.
    EXPECT_STREQ(static_cast<const char*>(stats.entries[0].sender), "STAT_GAME_PROMO_SHOWN");
    EXPECT_STREQ(static_cast<const char*>(stats.entries[1].sender), "STAT_GAME_PROMO_CONFIRMED");

    // The next run may show it again; declining clears the promotion.
    unlock->params["quest_06"] = record("quest_06", "[\"paid\"]", ",\"promoDialog\":\"none.xml\"");
    // The record names a layout the host does not have. No time is stored then, so the failed
    // attempt does not use up the promotion.
    promote("quest_06");
    EXPECT_EQ(host.boxes.size(), 2u) << "a layout that cannot be read shows nothing";
    EXPECT_EQ(world.config.getUInt("quest_promo_last_show_quest_06"), 0u);
    unlock->params["quest_07"] = record("quest_07", "[\"paid\"]");
    // The stored time of now + 100 is later than the session's start, so the promotion is held
    // back. Moving the start to now + 200 makes the same time belong to an earlier run.
    world.config.setUInt("quest_promo_last_show_quest_07", static_cast<uint32_t>(host.now + 100));
    promote("quest_07");
    EXPECT_EQ(host.boxes.size(), 2u) << "already shown in this run";
    world.config.setUInt("social_net_session_begin", static_cast<uint32_t>(host.now + 200));
    promote("quest_07");
    ASSERT_EQ(host.boxes.size(), 3u) << "a later run";
    host.answer(JMessageBox::kRight);
    EXPECT_FALSE(unlock->isPromoShown());
    EXPECT_FALSE(unlock->isPromoMode());
}

// If the game exists, it must be both unlocked and visited at least once: three visits to a locked
// game are not enough. If there is no such game, promotions are not held back.
TEST_F(UnlockGameWidgetTest, PromotionsWaitUntilTheFirstHiddenObjectGameWasOpened) {
    FirstHiddenGame hidden;
    setHiddenObjectGames(&hidden);
    struct Case {
        bool exists, unlocked;
        int32_t visited;
        bool shows;
    };
    const Case cases[] = {{true, false, 0, false}, {true, true, 0, false}, {true, false, 3, false},
                          {true, true, 1, true},   {false, false, 0, true}};
    const std::string params = unlock->params["quest_03"];
    // The fixture's widget would answer the same event as the one made in the loop and add boxes
    // of its own. The record is copied before, as it goes with the widget.
    unlock.reset();
    for (const Case& c : cases) {
        hidden.exists = c.exists;
        hidden.unlocked = c.unlocked;
        hidden.visited = c.visited;
        TestUnlock fresh;
        fresh.params["quest_03"] = params;
        // A new configuration for each case, or the time stored by a shown promotion could
        // suppress the next.
        GoodsWorld w;
        w.load();
        host.config = &w.config;
        host.boxes.clear();
        promote("quest_03");
        EXPECT_EQ(host.boxes.size(), c.shows ? 1u : 0u) << c.exists << c.unlocked << c.visited;
    }
    EXPECT_EQ(hidden.reads, 5) << "the save is read again at each promotion";
    // The registered pointer leads to a local object, so it is cleared before that object ends.
    setHiddenObjectGames(nullptr);
    host.config = &world.config;
}

}  // namespace
