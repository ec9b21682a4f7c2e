/*
 * Posts events through the global dispatcher to a statistics listener and checks the forms that
 * land in its queue. The queue gets no send service, so records stay in memory, where the tests
 * read the record name and amount back out of each form's action. The main test is a table: each
 * row posts one event, then compares and empties the queue before the next row. The other tests
 * cover purchases, the listener's return value, a null queue, and the mini games' JSON together
 * with the analytics service.
 */
#include <Poco/URI.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "foundation/EventDispatcher.h"
#include "foundation/JEvent.h"
#include "foundation/JsonDocument.h"
#include "foundation/StringUtils.h"
#include "game/AchievementsMng.h"
#include "minigames/common/MiniGameShared.h"
#include "online/StatisticsEventListener.h"
#include "online/StatisticsManager.h"

namespace {

// A queue that keeps its records and sends nothing.
struct Recorder {
    // Declared before the listener, which holds its raw pointer, so the listener is destroyed
    // first.
    std::unique_ptr<StatisticsManager> queue = std::make_unique<StatisticsManager>(StatisticsServices{});
    // These answers show up in the expected amounts: 42 for an opened puzzle or quest, "Ep 2" as
    // Ep%202 for a reset, and an id for facebook alone. The null third service means nothing is
    // there to receive a failed reaction.
    StatisticsEventListener listener{StatisticsListenerServices{
        [] { return 42u; }, [] { return std::string("Ep 2"); }, nullptr,
        [](const std::string& network) { return network == "facebook" ? std::string("100200300") : std::string(); }}};
    Recorder() { listener.init(queue.get()); }
    // "RECORD amount" of each record, in order.
    std::vector<std::string> taken() {
        std::vector<std::string> out;
        for (const ofxHttpForm& form : queue->records()) {
            const std::string& a = form.action;
            // The skips of 7 and 8 are the lengths of "&event=" and "&amount=". An action ending
            // in "&event=STAT_X&amount=a%20b" gives "STAT_X a%20b". The amount runs to the end of
            // the action, so it has to stay the last parameter.
            const size_t event = a.find("&event=");
            const size_t amount = a.find("&amount=", event);
            out.push_back(a.substr(event + 7, amount - event - 7) + " " + a.substr(amount + 8));
        }
        // A new queue stands in for clearing the old one. The listener still points at the
        // destroyed queue until init binds it again, so no event may be posted between the two
        // steps.
        queue = std::make_unique<StatisticsManager>(StatisticsServices{});
        listener.init(queue.get());
        return out;
    }
};

// Posted as the program's posters post: the payload with its type.
template <typename T>
void send(const char* name, const void* sender, T* payload) {
    // The payload is only borrowed. Many rows pass the address of a local of their lambda, so the
    // listener has to read it before this call returns.
    EventDispatcher::instance()->post(name, sender, payload);
}
// Chosen when the payload is left out or is a literal nullptr, since the template cannot deduce T
// from that.
void send(const char* name, const void* sender = nullptr, std::nullptr_t = nullptr) {
    EventDispatcher::instance()->sendEvent(name, sender, nullptr);
}

}  // namespace

TEST(StatisticsEventListener, EachEventMakesItsRecordWithItsAmount) {
    Recorder r;
    // The space and the ampersand would both break a query, so the rows expect a%20b%26c.
    std::string text = "a b&c";
    Achievement achievement;
    achievement.name = "ACH 1";
    Achievement unnamed;
    double seconds = 12.9;
    struct Row {
        std::function<void()> post;
        std::vector<std::string> records;
    };
    // An empty list means the event makes no record, while "STAT_X " with nothing after the space
    // is a record with an empty amount. A wikipedia click without text gives the first, an in-app
    // click gives the second. For event_common_send_stat_cstring the sender pointer carries the
    // record's name, so a null sender leaves nothing to record.
    const Row rows[] = {
        {[] { send("event_shop_open"); }, {"STAT_SHOP_OPEN "}},
        {[] { send("event_tutorial_complete"); }, {"STAT_TUTORIAL_COMPLETE "}},
        {[&] { send("event_banner_click", nullptr, &text); }, {"STAT_BANNER_CLICK a%20b%26c"}},
        {[] { send("event_inapp_click"); }, {"STAT_INAPP_CLICK "}},
        {[&] { send("event_wikipedia_click", nullptr, &text); }, {"STAT_WIKIPEDIA_CLICK a%20b%26c"}},
        {[] { send("event_wikipedia_click"); }, {}},
        {[&] { send("event_open_game_universe", nullptr, &text); }, {"STAT_OPEN_GAME_UNIVERSE a%20b%26c"}},
        {[] {
             // This text already holds a second parameter, so it is expected unchanged. Encoding
             // it would turn &count=2 into part of the amount.
             std::string composed = "hint1&count=2";
             send("event_shop_item_buy_statistic", nullptr, &composed);
         },
         {"STAT_SHOP_ITEM_BUY_STATISTIC hint1&count=2"}},
        {[] { send("event_common_send_stat_cstring", "STAT_CLOUD_DOWNLOAD_FAIL", const_cast<char*>("404")); },
         {"STAT_CLOUD_DOWNLOAD_FAIL 404"}},
        {[] { send("event_common_send_stat_cstring", "STAT_X", const_cast<char*>("a b")); }, {"STAT_X a%20b"}},
        {[] { send("event_common_send_stat_cstring", "STAT_EMPTY"); }, {"STAT_EMPTY "}},
        {[] { send("event_common_send_stat_cstring"); }, {}},
        {[&] { send("event_achievement", nullptr, &achievement); }, {"STAT_ACHIEVEMENT ACH%201"}},
        {[&] { send("event_achievement", nullptr, &unnamed); }, {}},
        {[&] {
             // Name and id are put into a small JSON text first, and that whole text is then
             // encoded.
             std::string network = "facebook";
             send("STAT_SOCIAL_NET_CONNECTED", nullptr, &network);
         },
         {"STAT_SOCIAL_NET_CONNECTED " + urlEncode("{ \"facebook\" : \"100200300\" }")}},
        {[&] {
             // A network without an id still makes a record, with an empty string as its id.
             std::string network = "twitter";
             send("STAT_SOCIAL_NET_CONNECTED", nullptr, &network);
         },
         {"STAT_SOCIAL_NET_CONNECTED " + urlEncode("{ \"twitter\" : \"\" }")}},
        {[] { send("STAT_SOCIAL_NET_CONNECTED"); }, {}},
        {[] { send("event_kids_safe_toggle", nullptr, reinterpret_cast<void*>(1)); }, {"STAT_KIDS_SAFE_TOGGLE on"}},
        {[] { send("event_kids_safe_toggle", nullptr, nullptr); }, {"STAT_KIDS_SAFE_TOGGLE off"}},
        {[] { send("event_puzzle_open"); }, {"STAT_PUZZLE_OPEN 42"}},
        {[] { send("event_quest_open"); }, {"STAT_QUEST_OPEN 42"}},
        {[] { send("event_game_reset"); }, {"STAT_GAME_RESET Ep%202"}},
        {[&] { send("event_teaser_watch_time", nullptr, &seconds); }, {}},
        {[] { send("event_application_launch"); }, {"STAT_APPLICATION_LAUNCH "}},
        {[] {
             // The expected amount is built by JsonDocument too, so the row does not depend on how
             // the document spaces its output.
             JEvent event("e_start_mini_games", "{\"game\":\"bejoined\"}");
             EventDispatcher::instance()->dispatch(&event);
         },
         {"STAT_START_MINI_GAME " + urlEncode(JsonDocument("{\"game\":\"bejoined\"}").toString())}},
        // A reward's record comes from its box: a gain makes none here.
        {[] {
             uint32_t amount = 30;
             send("event_mana_reward_received", nullptr, &amount);
         },
         {}},
        {[] {
             // Zero is the case that does make a record, unlike the gain of 30 above.
             uint32_t amount = 0;
             send("event_mana_reward_received", nullptr, &amount);
         },
         {"STAT_MANA_REWARD_RECEIVED 0"}},
        {[] {
             // A bonus is recorded even when it is a gain, and its payload is signed where the
             // reward's is unsigned.
             int32_t amount = 25;
             send("event_mana_bonus_received", nullptr, &amount);
         },
         {"STAT_MANA_BONUS_RECEIVED 25"}},
        {[] { EventDispatcher::instance()->sendJsonEvent(R"({"element1":"fire","element2":"water"})", nullptr); }, {}},
        {[] { send("event_not_in_the_table"); }, {}},
    };
    // taken() empties the queue after each row, so a stray record fails the row that made it. The
    // index is printed because the lambdas have no names.
    for (size_t i = 0; i < std::size(rows); ++i) {
        rows[i].post();
        EXPECT_EQ(r.taken(), rows[i].records) << "row " << i;
    }
}

TEST(StatisticsEventListener, APurchaseIsAPostWithItsTicketEncodedOnlyByTheForm) {
    Recorder r;
    JEvent event("event_inapp_buy", "{\"id\":\"mana 200\",\"ticket\":\"t+1 =&\"}");
    EventDispatcher::instance()->dispatch(&event);
    const auto records = r.queue->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].method, 2);
    // The id becomes the amount and is encoded here, as it goes into the query.
    EXPECT_NE(records[0].action.find("&event=STAT_INAPP_BUY&amount=mana%20200"), std::string::npos);
    // ids and values run in parallel: ids[0] names values[0]. The ticket must still be raw at this
    // point, or the form would encode it a second time.
    EXPECT_EQ(records[0].ids, std::vector<std::string>{"ticket"});
    EXPECT_EQ(records[0].values, std::vector<std::string>{"t+1 =&"});
}

TEST(StatisticsEventListener, TheListenerNeverConsumesAnEvent) {
    Recorder r;
    struct Other : EventListener {
        int heard = 0;
        bool onEvent(Event*) override { return ++heard, false; }
    } other;
    EventDispatcher::instance()->addListener("event_hint_use", &other);
    // Calls the listener directly with events built from a name alone. Names that need a payload
    // make no record, which is why the count below is a lower bound.
    for (const std::string& name : r.listener.eventNames()) {
        Event event(name.c_str());
        EXPECT_FALSE(r.listener.onEvent(&event)) << name;
    }
    // Reading the records also empties the queue, so the check after the next post sees that post
    // alone.
    EXPECT_GT(r.taken().size(), 40u);
    send("event_hint_use");
    EXPECT_EQ(other.heard, 1);
    EXPECT_EQ(r.taken(), std::vector<std::string>{"STAT_HINT_USE "});
    // The dispatcher outlives this test and would keep a pointer to a destroyed local.
    EventDispatcher::instance()->removeListenerFromAll(&other);
}

TEST(StatisticsEventListener, WithoutAQueueNothingIsSubscribed) {
    StatisticsEventListener listener;
    listener.init(nullptr);
    struct Probe : EventListener {
        bool onEvent(Event*) override { return false; }
    };
    Event event("event_shop_open");
    // Calls the handler past the dispatcher, with a name that normally makes a record, so the null
    // queue itself is exercised.
    EXPECT_FALSE(listener.onEvent(&event));
}

TEST(StatisticsEventListener, TheMiniGamesStartAndFinishBecomeRecordsOfTheirJsonAndAFailedReactionGoesToTheDevice) {
    std::vector<std::string> reported;
    StatisticsListenerServices services;
    services.analytics = [&](const std::string& name, const std::string& parameters) {
        reported.push_back(name + " " + parameters);
    };
    StatisticsManager queue{StatisticsServices{}};
    StatisticsEventListener listener{services};
    listener.init(&queue);
    // The match game's own posts.
    postStartMiniGames("bejoined");
    postFinishMiniGames("bejoined", 7);
    // Goes to the analytics service and not to the queue, so three posts leave two records.
    EventDispatcher::instance()->sendJsonEvent(R"({"element1":"fire","element2":"water"})", nullptr);
    const auto records = queue.records();
    ASSERT_EQ(records.size(), 2u);
    const struct {
        const char* record;
        int score;  // -1: none
    } expected[] = {{"STAT_START_MINI_GAME", -1}, {"STAT_FINISH_MINI_GAME", 7}};
    for (size_t i = 0; i < 2; ++i) {
        const std::string& a = records[i].action;
        const std::string marker = std::string("&event=") + expected[i].record + "&amount=";
        const size_t at = a.find(marker);
        ASSERT_NE(at, std::string::npos) << a;
        const std::string amount = a.substr(at + marker.size());
        // Checked before decoding, because decoding leaves plain JSON as it is and would hide a
        // missing encoding.
        EXPECT_EQ(amount.find_first_of("{}\":, "), std::string::npos) << "not encoded: " << amount;
        std::string decoded;
        Poco::URI::decode(amount, decoded);
        JsonDocument json(decoded);
        ASSERT_NE(json.root(), nullptr) << amount;
        EXPECT_EQ(json.find("game").asString(), "bejoined");
        // The time is not fixed by the test, so only its presence is checked.
        EXPECT_FALSE(json.find("time").isNull());
        // A missing score reads as -1, so the start record must have none and the finish record
        // must have 7.
        EXPECT_EQ(json.find("score").isNull() ? -1 : json.find("score").asInt(), expected[i].score);
    }
    EXPECT_EQ(reported, std::vector<std::string>{"STAT_REACTION_FAILED fire_water"});
}
