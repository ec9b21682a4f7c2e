// The reward box (what it shows, what it grants and when, its rows on the real layout) and the
// bonus checker: daily stamps, the connect reward, social and custom checks with answers that
// arrive on another thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ShopTestSupport.h"
#include "foundation/EventNames.h"
#include "foundation/JsonDocument.h"
#include "online/social/SocialNetworks.h"
#include "shop/BonusChecker.h"
#include "shop/ShopBonusMessageBox.h"
#include "ui/layouts/Layout.h"
#include "ui/widgets/Label.h"

namespace {

using shoptest::GoodsWorld;

// A file that can't be opened yields an empty string and no error, so a wrong data path shows up
// later, as a layout without its widgets.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Records the boxes handed to the dialog queue and lays each out as the queue would.
class BoxHost : public shoptest::ShopHost {
  public:
    // Holds plain pointers and owns nothing. An entry outlives its box once the checker lets that
    // box go, so read an answered box before the next show.
    struct Posted {
        JMessageBox* box;
        DialogDelegate* delegate;
        std::string first;
    };
    // Puts the shipped layout under the name the box asks for, so the row names and sizes checked
    // below come from the game's data and not from a stub.
    BoxHost() {
        files[ShopBonusMessageBox::kLayout] =
            readFile(std::filesystem::path(ZENTRI_DATA_DIR) / "aspect" / "1366x768" / ShopBonusMessageBox::kLayout);
    }
    // Refreshes at once, on the caller's stack. The rows can therefore be read, and the grant
    // counted, as soon as showBonus returns.
    JMessageBox* fillMessageBox(JMessageBox* box, DialogDelegate* delegate, std::intptr_t, const std::string&,
                                const std::string& first, const std::string&) override {
        posted.push_back({box, delegate, first});
        box->refresh();
        return box;
    }
    // Answers the box as its close button does and tells the queue's listener.
    void close(const Posted& p) {
        // The click comes first, so the box has already dealt with its button when the listener
        // hears of it.
        p.box->buttonClicked(p.box->getCloseButton());
        if (p.delegate != nullptr) p.delegate->onDialogResult(p.box, 0);
    }
    std::vector<Posted> posted;
};

// Counts the free mana amounts the box reports.
class ManaBonusRecorder : public EventListener {
  public:
    // Two events are enough to fill both lists; onEvent tells them apart by name.
    ManaBonusRecorder() {
        EventDispatcher::instance()->addListener(event_names::kEventManaBonusReceived, this);
        EventDispatcher::instance()->addListener(event_names::kEventCommonSendStatCstring, this);
    }
    // The dispatcher is a singleton and outlives this object. A recorder is made per table row, so
    // without this the dispatcher would keep pointers to dead ones.
    ~ManaBonusRecorder() override { EventDispatcher::instance()->removeListenerFromAll(this); }
    bool onEvent(Event* event) override {
        // The two events carry their value in different places: the mana event points userData at
        // an int32_t, the statistics event passes its text as the sender. The else branch relies
        // on the constructor subscribing to nothing else; a third event would be read as a C
        // string.
        if (event->name == event_names::kEventManaBonusReceived)
            amounts.push_back(*static_cast<const int32_t*>(event->userData));
        else
            stats.push_back(static_cast<const char*>(event->sender));
        return false;
    }
    std::vector<int32_t> amounts;
    std::vector<std::string> stats;
};

class BonusCheckerTest : public ::testing::Test {
  protected:
    // The world has to be loaded before its goods pointer is handed to the host and the services.
    // Both get plain pointers into the fixture.
    void SetUp() override {
        world.load();
        host.goods = world.goods.get();
        host.config = &world.config;
        BonusCheckerServices services;
        services.config = &world.config;
        services.goods = world.goods.get();
        // The clocks are separate and read through the fixture at call time, so a test can move
        // world.now after the checker is built without touching systemNow.
        services.frameClock = [this] { return world.now; };
        services.systemClock = [this] { return systemNow; };
        services.social = &social;
        // Knows a single class name and gives null for others. The count goes up per handler made,
        // which is how a test sees whether a custom check was started.
        services.createHandler = [this](const std::string& name) -> std::unique_ptr<BonusHandler> {
            if (name != "bonus_subscribe") return nullptr;
            ++handlersMade;
            return std::make_unique<Handler>(*this);
        };
        checker = std::make_unique<BonusChecker>(services);
    }
    // Item names are looked up in the goods given here, so goods that a pack refers to must be
    // loaded first.
    BonusPack pack(const std::string& json) {
        BonusPack p;
        p.readJson(json, *world.goods);
        return p;
    }
    // Needs at least one posted box: back() on an empty vector is undefined. Earlier boxes stay in
    // the list, so this is the latest one.
    ShopBonusMessageBox& lastBox() { return *dynamic_cast<ShopBonusMessageBox*>(host.posted.back().box); }
    // Rows count from 1, matching the widget names pos_1 to pos_3.
    Widget* row(int i) { return lastBox().findChild("pos_" + std::to_string(i), true); }
    // The "(none)" result keeps a missing label apart from one that is there but empty, a
    // difference the timed goods test relies on.
    std::string rowText(int i, const char* label) {
        auto* l = dynamic_cast<Label*>(row(i)->findChild(label, false));
        return l != nullptr ? l->getText() : "(none)";
    }
    // The void default is what lets a call without a payload compile, since T can't be deduced
    // from a default argument. With a payload, T follows from the pointer.
    template <typename T = void>
    void post(const char* name, T* payload = nullptr) {
        if (payload == nullptr) EventDispatcher::instance()->sendEvent(name, this, nullptr);
        else EventDispatcher::instance()->post(name, this, payload);
    }

    // Answers a social check on a thread of its own, as the network would.
    class Social : public BonusSocial {
      public:
        // The empty default matches no named network, so a test has to set connected before its
        // social checks can run.
        bool isConnected(const std::string& network) override { return network == connected; }
        // Unless held, the answer is given on another thread that is joined before this returns.
        // That keeps the tests repeatable, and it means the callback runs while the caller is
        // still inside startCheck: a lock held there and needed by the callback would hang.
        bool startCheck(const std::string& network, const std::string& action, const std::string& link,
                        std::function<void(bool, const std::string&)> done) override {
            // Recorded before answering, in the order network, action, link, so the list counts
            // the requests even when their answers are held back.
            asked.push_back(network + " " + action + " " + link);
            if (hold) held.push_back(done);
            else std::thread([done, a = answer] { done(false, a); }).join();
            return true;
        }
        // Held checks are answered later, by the test.
        bool hold = false;
        std::vector<std::function<void(bool, const std::string&)>> held;
        std::string connected;
        std::string answer = "true";
        std::vector<std::string> asked;
    };
    // Stands for a custom check whose answer comes when the test chooses: check() just parks the
    // callback.
    class Handler : public BonusHandler {
      public:
        explicit Handler(BonusCheckerTest& test) : test_(test) {}
        void init(const JsonDocument&) override {}
        // There is one slot, so a second check would overwrite the first callback. Tests count
        // handlersMade to see that this doesn't happen.
        void check(const std::string&, std::function<void(int32_t)> done) override { test_.pendingCustom = done; }
        // Looked up by name at call time, so the test must load a pack called "subscribe" before
        // the answer arrives.
        const BonusPack* getBonusPack() const override { return test_.world.goods->findBonusPack("subscribe"); }
        std::string getMessageKey() const override { return "SHOP_BONUS_MESSAGEBOX_SUBSCRIBE"; }

      private:
        BonusCheckerTest& test_;
    };

    GoodsWorld world;
    BoxHost host;
    Social social;
    int64_t systemNow = 1700000000;
    int handlersMade = 0;
    std::function<void(int32_t)> pendingCustom;
    // Declared last and so destroyed first, while the world, host and social stub it points to
    // still exist.
    std::unique_ptr<BonusChecker> checker;
};

TEST_F(BonusCheckerTest, TheBoxShowsTheMergedPackAndGrantsItOnceWhenItsPackAsksForIt) {
    // The expected values are absolute totals, not differences, which is why the loop clears the
    // counters first.
    struct Case {
        const char* label;
        std::string purchased;  // empty: none
        std::string bonus;      // empty: none
        std::vector<std::string> rows;  // the shown rows' amounts, in order
        bool unlimited;
        uint32_t freeMana, boughtMana, hint1;
        std::vector<int32_t> manaEvents;
    };
    // Five goods against three rows: key and mana get no row, yet the mana must still be granted.
    const std::string five = R"({"needApply":true,"items":[{"name":"hint1","amount":1},{"name":"hint2","amount":2},
        {"name":"hint3","amount":3},{"name":"key","amount":4},{"name":"mana","amount":5}]})";
    // When both packs are given, the bought one's needApply decides for the whole merge. In the
    // second case 100 + 20 mana shows as 120 and all of it lands in the bought count, though the
    // free pack says false; in the third the flags are swapped and nothing is granted. The mana
    // event carries the free pack's share alone, 20 in both, and is sent even when nothing is
    // applied.
    const std::vector<Case> cases = {
        {"neither pack", "", "", {}, false, 0, 0, 0, {}},
        {"bought and free mana summed", R"({"name":"mana200","needApply":true,"items":[{"name":"mana","amount":100}]})",
         R"({"needApply":false,"items":[{"name":"mana","amount":20},{"name":"hint1","amount":2}]})",
         {"120", "2"}, false, 0, 120, 2, {20}},
        {"bought pack not to be applied", R"({"needApply":false,"items":[{"name":"mana","amount":100}]})",
         R"({"needApply":true,"items":[{"name":"mana","amount":20}]})", {"120"}, false, 0, 0, 0, {20}},
        {"unlimited", R"({"name":"mana_unlimited","needApply":false,"items":[{"name":"mana","amount":1}]})", "", {},
         true, 0, 0, 0, {}},
        {"five items: three rows, five granted", "", five, {"1", "2", "3"}, false, 5, 0, 1, {5}},
        {"free pack only shown", "", R"({"needApply":false,"items":[{"name":"mana","amount":7}]})", {"7"}, false, 0,
         0, 0, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The cases share one world, so mana or hints left by one would spoil the next one's
        // totals.
        world.config.setUInt("initgame_params_mana", 0);
        world.config.setUInt("initgame_params_mana_buy", 0);
        world.config.setUInt("initgame_params_hint1", 0);
        world.config.setUInt("initgame_params_hint1_buy", 0);
        // Made anew per case, so both lists start empty, and before showBonus, which sends the
        // events.
        ManaBonusRecorder recorder;
        const BonusPack bought = pack(c.purchased);
        const BonusPack free = pack(c.bonus);
        // An absent pack is passed as null, not as an empty pack. With neither, a box with its
        // message and no rows is still posted.
        checker->showBonus(c.purchased.empty() ? nullptr : &bought, c.bonus.empty() ? nullptr : &free,
                           "SHOP_INAPP_SUCCESS_MESSAGE", nullptr);
        ASSERT_FALSE(host.posted.empty());
        EXPECT_EQ(host.posted.back().first, "DISMISS");
        EXPECT_EQ(lastBox().getMessageText(), "SHOP_INAPP_SUCCESS_MESSAGE");
        std::vector<std::string> rows;
        // Hidden rows are skipped, so the comparison covers both the amounts and how many rows are
        // shown.
        for (int i = 1; i <= 3; ++i) {
            if (row(i)->isVisible()) rows.push_back(rowText(i, "pos_amount"));
        }
        EXPECT_EQ(rows, c.unlimited ? std::vector<std::string>{} : c.rows);
        EXPECT_EQ(lastBox().findChild("pos_unlim", true)->isVisible(), c.unlimited);
        EXPECT_EQ(world.good("mana").freeCount(), c.freeMana);
        EXPECT_EQ(world.good("mana").boughtCount(), c.boughtMana);
        EXPECT_EQ(world.good("hint1").count(), c.hint1);
        EXPECT_EQ(recorder.amounts, c.manaEvents);
        // Mana in the pack is reported to the statistics once.
        const bool mana = !c.purchased.empty() || c.bonus.find("mana") != std::string::npos;
        // The purchased packs in the table contain mana, so their presence is enough here. A new
        // case with a purchased pack without mana would need this condition changed.
        EXPECT_EQ(recorder.stats, mana ? std::vector<std::string>{"STAT_MANA_REWARD_RECEIVED"}
                                       : std::vector<std::string>{});
        // Laid out again (shown a second time), it grants nothing more.
        lastBox().refresh();
        EXPECT_EQ(world.good("mana").count(), c.freeMana + c.boughtMana);
    }
}

TEST_F(BonusCheckerTest, RowsSpreadOverTheContentAndTheTimedGoodsShowTheirTime) {
    const BonusPack timed = pack(R"({"needApply":false,"items":[
        {"name":"disable_repetitions","amount":24},{"name":"dotted","amount":5}]})");
    checker->showBonus(nullptr, &timed, "X", nullptr);
    // Two rows split the height into three parts, so their centres lie at one and two thirds: at a
    // height of 300, at 100 and 200.
    const float height = lastBox().findChild("bonus_content", true)->getRect().height;
    for (int i = 1; i <= 2; ++i) {
        const ofRectangle& r = row(i)->getRect();
        EXPECT_FLOAT_EQ(r.y + r.height * 0.5f, static_cast<float>(i) * height / 3.0f) << i;
    }
    EXPECT_FALSE(row(3)->isVisible());
    // An amount of 24 is shown as 24:00, with the colon in its own colour tags.
    EXPECT_EQ(rowText(1, "pos_desc"), " (24{{color=ffffffff}}:{{/color}}00)");
    EXPECT_EQ(rowText(2, "pos_desc"), "SHOP_DOTTED_DESC_2");
    // The label exists and is blank; a missing one would read "(none)".
    EXPECT_EQ(rowText(2, "pos_amount"), "");
    // Only number fields and %% are replaced; %s and %n come out as written. %5d pads 7 to five
    // places, after the literal space. The second number field has no value left and prints -1,
    // which %03d turns into -01.
    EXPECT_EQ(formatRefusalTime("%s%n %5d|%%|%03d", 7), "%s%n     7|%|-01");
}

TEST_F(BonusCheckerTest, BoxesStayUntilAnsweredAndAnAnsweredOneGoesWithTheNextShow) {
    const BonusPack mana = pack(R"({"needApply":false,"items":[{"name":"mana","amount":1}]})");
    checker->showBonus(nullptr, &mana, "A", nullptr);
    checker->showBonus(nullptr, &mana, "B", nullptr);
    EXPECT_EQ(checker->getOpenBoxCount(), 2u);
    // Answering lowers the open count at once, but the box object can still be read for its result
    // two lines on.
    host.close(host.posted[0]);
    EXPECT_EQ(checker->getOpenBoxCount(), 1u);
    EXPECT_EQ(host.posted[0].box->getResult(), JMessageBox::kClose);
    checker->showBonus(nullptr, &mana, "C", nullptr);
    // B and C are open. The shown count is a running total, so it stands at 3 and doesn't drop
    // when a box is answered.
    EXPECT_EQ(checker->getOpenBoxCount(), 2u);
    EXPECT_EQ(checker->getShownCount(), 3);
    // Shown from another thread, the box waits for the main thread.
    std::thread([&] { checker->showBonus(mana, nullptr, "D"); }).join();
    EXPECT_EQ(checker->getShownCount(), 3);
    // Work queued from other threads is run by the goods' update, not by the checker, so a test
    // that forgets this call sees no box.
    world.goods->update();
    EXPECT_EQ(checker->getShownCount(), 4);
    EXPECT_EQ(lastBox().getMessageText(), "D");
}

TEST_F(BonusCheckerTest, DailyStampsCountTheDaysAroundAndConnectRewardsWaitAWeekAfterALogout) {
    checker->start();
    std::vector<uint32_t> days;
    for (int i = 0; i < 6; ++i) {
        post(event_names::kEventDailyBonusReceive);
        days.push_back(world.config.getUInt("db_current_day"));
        // The clock stands still here, yet the stamp moves on by 72000 seconds (20 hours) per
        // event: the sixth is 432000 ahead. It therefore can't be worked out from the current time
        // alone.
        EXPECT_EQ(world.config.getUInt("db_next"), systemNow + 72000u * static_cast<uint32_t>(i + 1));
    }
    // The day is stored already advanced, so the first event leaves 2. The cycle has five days:
    // after 5 comes 1.
    EXPECT_EQ(days, (std::vector<uint32_t>{2, 3, 4, 5, 1, 2}));
    EXPECT_EQ(world.config.getUInt("db_first"), systemNow);

    world.goods->loadText(R"(<Commodities>
        <BonusPack name="facebook_login"><Commodity name="mana" amount="30"/></BonusPack></Commodities>)");
    world.config.setBool("social_net_config_hidden", false);
    world.config.setBool("facebook_login_enable", true);
    struct Case {
        int64_t logoutAgo;  // -1: never logged out
        int boxes;
    };
    // Six days since the logout is too soon, eight is enough. A stored 0 means no logout and
    // doesn't hold the reward back.
    for (const Case& c : {Case{6 * 86400, 0}, Case{8 * 86400, 1}, Case{-1, 1}}) {
        world.config.setUInt("facebook_last_logout", c.logoutAgo < 0 ? 0 : static_cast<uint32_t>(systemNow - c.logoutAgo));
        // Boxes and mana pile up over the cases, so differences are compared: the second case ends
        // at 30 mana in total, the third at 60.
        const int before = checker->getShownCount();
        const uint32_t mana = world.good("mana").count();
        // As the social networks post it.
        dispatchSocialEvent(event_names::kEventSocialNetConnectionSuccess, "facebook");
        EXPECT_EQ(checker->getShownCount() - before, c.boxes) << c.logoutAgo;
        EXPECT_EQ(world.good("mana").count() - mana, c.boxes * 30u) << c.logoutAgo;
    }
}

TEST_F(BonusCheckerTest, AFollowedAccountAnsweredOnTheWorkerIsGrantedOnTheMainThreadOnce) {
    world.goods->loadText(R"(<Commodities>
        <BonusPack name="follow"><Commodity name="mana" amount="25"/></BonusPack></Commodities>)");
    // A bonus lives in the config as a JSON entry plus a separate _state key; "check" marks it as
    // waiting to be checked.
    world.config.setString("shop_bonus_7", R"({"type":"twitter","action":"checked","id":"follow","uri":"me"})");
    world.config.setString("shop_bonus_7_state", "check");
    social.connected = "twitter";
    struct Step {
        std::string answer;
        const char* state;
        uint32_t mana;
    };
    // The order matters: a "false" answer leaves the state at "check", so the next start asks
    // again, while "true" completes the entry and would leave nothing for a later step to ask.
    for (const Step& s : {Step{"false", "check", 0}, Step{"true", "completed", 25}}) {
        social.answer = s.answer;
        checker->start();
        world.now += 1;  // the pass runs once the bonus was registered a second before
        post(event_names::kEventElementReaction);
        // The entry's "checked" action goes out as check_follow for this network, with its uri as
        // the link.
        EXPECT_EQ(social.asked.back(), "twitter check_follow me");
        // The stub has already delivered its answer by now, so a balance of 0 shows that the grant
        // is queued and waits for update().
        EXPECT_EQ(world.good("mana").count(), 0u) << "granted before the main thread ran";
        world.goods->update();
        EXPECT_EQ(world.config.getString("shop_bonus_7_state"), s.state);
        EXPECT_EQ(world.good("mana").count(), s.mana);
    }
    // The time of use comes from the frame clock, not from systemNow.
    EXPECT_EQ(world.config.getUInt("shop_bonus_7_last_use"), static_cast<uint32_t>(world.now));
    EXPECT_EQ(lastBox().getPack()->stat, "twitter");
    EXPECT_TRUE(checker->getStates().empty());
    // A completed entry is gone from the states, so one more reaction sends nothing: the two
    // requests are those of the two steps.
    post(event_names::kEventElementReaction);
    world.goods->update();
    EXPECT_EQ(social.asked.size(), 2u);
    EXPECT_EQ(world.good("mana").count(), 25u);
}

TEST_F(BonusCheckerTest, ASecondStartWhileACheckRunsSendsNothingAndTheBonusIsGrantedOnce) {
    world.goods->loadText(R"(<Commodities>
        <BonusPack name="like"><Commodity name="mana" amount="30"/></BonusPack></Commodities>)");
    world.config.setString("shop_bonus_3", R"({"type":"facebook","action":"checked","id":"like","uri":"page"})");
    world.config.setString("shop_bonus_3_state", "check");
    social.connected = "facebook";
    // Keeps the callback back, so the entry stays in its checking state across the presses below.
    social.hold = true;
    checker->start();
    world.now += 1;
    post(event_names::kEventElementReaction);
    ASSERT_EQ(social.asked.size(), 1u);
    // The player presses again while the answer is on its way: the entry keeps running.
    for (int press = 0; press < 2; ++press) {
        // Starting reads the entries again while the config still says "check". The running state
        // must survive that, or the reaction a second later would send a second request.
        checker->start();
        world.now += 1;
        post(event_names::kEventElementReaction);
        EXPECT_EQ(checker->getStates(), (std::map<std::string, int>{{"shop_bonus_3", BonusChecker::kChecking}}));
    }
    EXPECT_EQ(social.asked.size(), 1u) << "a second request while the first runs";
    // Answers whatever was held, so a duplicate request would also be answered and could show up
    // as a second grant.
    for (auto& done : social.held) std::thread([done] { done(false, "true"); }).join();
    world.goods->update();
    // The second update would run anything the first left queued; the balance must still be 30.
    world.goods->update();
    EXPECT_EQ(world.good("mana").count(), 30u);
    EXPECT_EQ(world.config.getString("shop_bonus_3_state"), "completed");
}

TEST_F(BonusCheckerTest, AForcedCustomCheckAsksOnlyItsClassAndIsNotAskedAgainWhileItRuns) {
    world.goods->loadText(R"(<Commodities>
        <BonusPack name="subscribe"><Commodity name="mana" amount="40"/></BonusPack></Commodities>)");
    world.config.setString("shop_bonus_4", R"({"type":"custom","class":"bonus_subscribe","id":"subscribe"})");
    world.config.setString("shop_bonus_4_state", "check");
    // Its network is connected and its state is "check", so what keeps this entry from being asked
    // is the forced class name, along with the second that hasn't passed.
    world.config.setString("shop_bonus_5", R"({"type":"facebook","class":"other","uri":"facebook"})");
    world.config.setString("shop_bonus_5_state", "check");
    social.connected = "facebook";
    checker->start();
    // Passed by address as the event's payload, so it has to stay alive while the events are
    // handled.
    std::string name = "bonus_subscribe";
    // Within the second of the load: only the forced class is checked.
    post(event_names::kEventForceCheckBonus, &name);
    EXPECT_EQ(handlersMade, 1);
    EXPECT_TRUE(social.asked.empty());
    post(event_names::kEventForceCheckBonus, &name);
    // A restart between two forced checks must not forget that the first is still running.
    checker->start();
    post(event_names::kEventForceCheckBonus, &name);
    EXPECT_EQ(handlersMade, 1) << "asked again while its check runs";
    // Calling an empty std::function throws, so the test stops here if no check was started.
    ASSERT_TRUE(pendingCustom);
    // For a custom check, 0 is the answer that completes the bonus. It comes from another thread,
    // so the grant again waits for update().
    std::thread([done = pendingCustom] { done(0); }).join();
    world.goods->update();
    EXPECT_EQ(world.good("mana").count(), 40u);
    EXPECT_EQ(world.config.getString("shop_bonus_4_state"), "completed");
    // The text is the key the handler supplies, not one from the config entry.
    EXPECT_EQ(lastBox().getMessageText(), "SHOP_BONUS_MESSAGEBOX_SUBSCRIBE");
    // The finished entry is dropped; the other one stays listed and idle, untouched by the forced
    // checks.
    EXPECT_EQ(checker->getStates(), (std::map<std::string, int>{{"shop_bonus_5", BonusChecker::kIdle}}));
}

}  // namespace
