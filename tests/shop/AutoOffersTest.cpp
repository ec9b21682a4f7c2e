/*
 * Checks the timed offers: what starts them, how long they run, and what they change in the shop.
 * OffersWorld feeds them presets as text, a clock the test moves, and maps and lists in place of
 * files and screens. A test sets elements or mana and calls tick(), sends an event, or calls
 * startOffer() directly, then moves the clock and asks for discounts, doubled products or boxes.
 * Records of started offers outlive their windows and the save brings them back, which is how an
 * offer knows that it has already run. The last tests put the doubled-mana box on top, which finds
 * the offers through a global pointer.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/EventNames.h"
#include "game/Game.h"
#include "shop/AutoOffers.h"
#include "shop/Commodity.h"
#include "ShopTestSupport.h"
#include "ui/widgets/Label.h"

namespace {

using shoptest::GoodsWorld;

// Packs of the discount offers and of the doubled products.
const char kGoods[] = R"(<Commodities>
  <Commodity name="mana" amount="100"/>
  <Commodity name="hint1" price="price_hint1" amount="3"/>
  <Commodity name="hint2" price="price_hint2" amount="3"/>
  <Commodity name="key" price="price_key"/>
  <BonusPack name="mana3000"><Commodity name="mana" amount="3000"/></BonusPack>
  <BonusPack name="x2_mana3000"><Commodity name="mana" amount="6000"/></BonusPack>
  <BonusPack name="sale_a"><Commodity name="hint1" amount="-20"/><Commodity name="hint2" amount="-40"/></BonusPack>
  <BonusPack name="sale_b"><Commodity name="hint1" amount="-50"/></BonusPack>
  <BonusPack name="sale_up"><Commodity name="hint1" amount="15"/></BonusPack>
  <BonusPack name="sale_huge"><Commodity name="key" amount="-150"/></BonusPack>
</Commodities>)";

// Every trigger's offer as a discount of 100 s, so that the table sees which ones start.
const char kAllDiscounts[] = R"(<Presets>
  <Offer id="auto_offer_gt_32_elements" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_gt_50_elements" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_lt_100_mp" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_lt_100_mp3" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_lt_100_mp4" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_lt_100_mp5" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_lt_100_mp6" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_gt_2500_mp" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_create_i_artifact" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_create_gt_i_artifact" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_episode_unlock" period="100" bonus_type="discount"/>
  <Offer id="auto_offer_quest_completed" period="100" bonus_type="discount"/>
</Presets>)";

// A game of a type, as the game flow posts it when it is complete.
struct TypedGame : Game {
    explicit TypedGame(std::string type) : type(std::move(type)) {}
    // The quest check of OffersWorld compares this name with "quest", so the type alone decides
    // whether a finished game counts as a quest.
    std::string getName() override { return type; }
    std::string type;
};

class OffersWorld {
  public:
    // The master switch and the discounts are on, the doubled products are not: a test that needs
    // them sets inapp_mulx2_bonuses_enabled itself. The presets text is stored before the body
    // runs because make() already reads it.
    explicit OffersWorld(const std::string& presets = kAllDiscounts) : presetsText(presets) {
        world.load(kGoods);
        config().setBool("auto_offers_enabled", true);
        config().setBool("auto_shop_discount_bonuses_enabled", true);
        make();
    }
    Config& config() { return world.config; }
    // May be called again on the same world. The old offers are destroyed and new ones start from
    // the same saves and clock, which plays a restart of the program.
    void make() {
        AutoOffersServices services;
        services.config = &world.config;
        services.goods = world.goods.get();
        services.timers = &timers;
        services.clock = [this] { return world.now; };
        services.presetsPath = "presets.xml";
        services.readData = [this](const std::string& path, std::string& text) {
            text = presetsText;
            // Succeeds only for the presets path given above and only when there is text.
            return path == "presets.xml" && !presetsText.empty();
        };
        services.readSave = [this](const std::string& path, std::string& text) {
            return shoptest::readKeptSave(saves, path, text);
        };
        services.writeSave = [this](const std::string& path, const std::string& text) {
            return shoptest::keepSave(saves, path, text);
        };
        // This and the action time are read from the fields at each call, so a test can change
        // them after the offers were started.
        services.openedElements = [this] { return opened; };
        services.isQuestGame = [](Game* game) { return game != nullptr && game->getName() == "quest"; };
        // Keeps the product key of each box instead of opening it, so the list shows both how many
        // boxes came and for which product.
        services.showX2Box = [this](const std::string& key) { boxes.push_back(key); };
        services.reloadInApp = [this] { ++reloads; };
        services.actionTimeLeft = [this] { return actionLeft; };
        offers = std::make_unique<AutoOffers>(std::move(services));
        offers->start();
    }
    // Sets the balance to an exact number. The counts are unsigned, so the larger one has to be
    // found before subtracting.
    void setMana(uint32_t count) {
        Commodity& mana = world.good("mana");
        const uint32_t now = mana.count();
        if (count > now) mana.add(count - now, false);
        else mana.use(now - count);
    }
    // Lists every offer on record, also those whose window is over. Whether one still runs is a
    // question for isRunning().
    std::set<std::string> started() const {
        std::set<std::string> names;
        for (const auto& [name, window] : offers->offers()) names.insert(name);
        return names;
    }
    void tick() {
        // The windows follow world.now, so the time handed to the timer can stay 0.
        double at = 0;
        offers->onTimer(&at);
    }

    GoodsWorld world;
    SchedulerTime timers;
    std::string presetsText;
    std::map<std::string, std::string> saves;
    uint32_t opened = 0;
    int64_t actionLeft = 0;
    std::vector<std::string> boxes;
    int reloads = 0;
    // Declared last and so destroyed first, before the goods, the timers and the maps that its
    // services use.
    std::unique_ptr<AutoOffers> offers;
};

TEST(AutoOffersTest, EachTriggerStartsItsOwnOffers) {
    const std::set<std::string> lowMana = {"auto_offer_lt_100_mp", "auto_offer_lt_100_mp3", "auto_offer_lt_100_mp4",
                                           "auto_offer_lt_100_mp5", "auto_offer_lt_100_mp6"};
    struct Case {
        const char* label;
        uint32_t opened;
        uint32_t mana;
        std::vector<const char*> events;  // "quest" and "main" stand for a completed game of that kind
        std::set<std::string> expected;
    };
    // The limits themselves count: 32 and 50 elements, 100 mana or less, 2500 mana or more. 50
    // elements start both element offers, and 100 mana starts the whole low-mana group. The event
    // cases use 101 mana and 0 elements, which reach no limit, so only the event can start
    // something.
    const Case cases[] = {
        {"nothing reached", 31, 101, {}, {}},
        {"32 elements exactly", 32, 101, {}, {"auto_offer_gt_32_elements"}},
        {"50 elements", 50, 101, {}, {"auto_offer_gt_32_elements", "auto_offer_gt_50_elements"}},
        {"100 mana exactly: the low-mana group", 0, 100, {}, lowMana},
        {"2499 mana", 0, 2499, {}, {}},
        {"2500 mana exactly", 0, 2500, {}, {"auto_offer_gt_2500_mp"}},
        {"first artifact", 0, 101, {"event_artifact_creation"}, {"auto_offer_create_i_artifact"}},
        {"second artifact",
         0,
         101,
         {"event_artifact_creation", "event_artifact_creation"},
         {"auto_offer_create_i_artifact", "auto_offer_create_gt_i_artifact"}},
        {"next episode", 0, 101, {"event_step_next_episode"}, {"auto_offer_episode_unlock"}},
        {"quest completed", 0, 101, {"quest"}, {"auto_offer_quest_completed"}},
        {"main game completed", 0, 101, {"main"}, {}},
    };
    for (const Case& c : cases) {
        OffersWorld w;
        w.opened = c.opened;
        w.setMana(c.mana);
        // The limits on elements and mana are looked at on the timer. Cases with events get no
        // tick, so that what starts can be put down to the event.
        if (c.events.empty()) w.tick();
        for (const char* name : c.events) {
            const bool game = std::string(name) == "quest" || std::string(name) == "main";
            TypedGame played(name);
            // "quest" and "main" become the same event and differ only in the game it carries. The
            // other names are the event names themselves.
            Event event(game ? std::string_view(event_names::kEventGameComplete) : std::string_view(name), nullptr);
            event.setPayload(static_cast<Game*>(&played));
            EXPECT_FALSE(EventDispatcher::instance()->dispatch(&event)) << c.label;
        }
        EXPECT_EQ(w.started(), c.expected) << c.label;
    }
}

TEST(AutoOffersTest, TheArtifactOfferWithoutPresetIsTriedAgainNotTheLaterOne) {
    OffersWorld w(R"(<P><Offer id="auto_offer_create_gt_i_artifact" period="100" bonus_type="discount"/></P>)");
    // The first event tries the first artifact's offer, which has no preset and leaves no record.
    // The second event therefore tries it again instead of moving on to the later offer, though
    // that one has a preset. The records decide which is next, not the number of artifacts.
    for (int i = 0; i < 2; ++i) {
        Event event(event_names::kEventArtifactCreation);
        EventDispatcher::instance()->dispatch(&event);
    }
    EXPECT_TRUE(w.started().empty());
}

TEST(AutoOffersTest, NothingStartsWithTheFlagsAtTheirDefaults) {
    OffersWorld w(R"(<P><Offer id="auto_offer_gt_32_elements" period="100" bonus_type="discount"/>
      <Offer id="auto_offer_gt_50_elements" period="100" bonus_type="inapp_mana_x2" inapp_info_id="inapp4"/></P>)");
    // The doubled product is configured and 60 elements pass both limits, so the switches are the
    // only thing that can hold the offers back.
    w.config().setString("inapp4_x2", R"({"id":"mana3000_x2","what":"mana3000"})");
    struct Case {
        const char* label;
        bool master, discount, x2;
    };
    // The master switch stops both kinds even when their own switches are on, and each kind needs
    // its own switch besides the master. A kind of -1 means that no offer concerns the product.
    const Case cases[] = {{"all off", false, false, false},
                          {"master off", false, true, true},
                          {"kinds off", true, false, false}};
    for (const Case& c : cases) {
        w.config().setBool("auto_offers_enabled", c.master);
        w.config().setBool("auto_shop_discount_bonuses_enabled", c.discount);
        w.config().setBool("inapp_mulx2_bonuses_enabled", c.x2);
        w.opened = 60;
        w.tick();
        EXPECT_TRUE(w.started().empty()) << c.label;
        EXPECT_EQ(w.offers->getOfferKind("inapp4"), -1) << c.label;
        EXPECT_EQ(w.offers->getX2OfferTimeLeft(), 0) << c.label;
        EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("hint1")), 0) << c.label;
    }
}

TEST(AutoOffersTest, AnOfferWithoutRepeatRunsOncePerPlayerAlsoAfterARestart) {
    OffersWorld w(R"(<P><Offer id="auto_offer_episode_unlock" period="100" bonus_type="discount"/></P>)");
    w.offers->startOffer("auto_offer_episode_unlock", true);
    // A copy, since the record would not survive the second make() below.
    const AutoOfferWindow first = w.offers->offers().at("auto_offer_episode_unlock");
    EXPECT_EQ(first.timeStart, w.world.now);
    EXPECT_EQ(first.timeEnd, w.world.now + 100);
    // The window ended 400 s ago, but the preset has no repeat, so the record still blocks a new
    // start. After make() the same holds through the save.
    w.world.now += 500;
    w.offers->startOffer("auto_offer_episode_unlock", true);
    EXPECT_EQ(w.offers->offers().at("auto_offer_episode_unlock").timeStart, first.timeStart) << "expired, not again";
    w.make();
    w.offers->startOffer("auto_offer_episode_unlock", true);
    EXPECT_EQ(w.offers->offers().at("auto_offer_episode_unlock").timeStart, first.timeStart) << "the save remembers";
}

TEST(AutoOffersTest, ARepeatingOfferRestartsOnlyAfterItsWindowSoItsBoxComesOncePerWindow) {
    OffersWorld w(R"(<P><Offer id="auto_offer_gt_32_elements" period="100" repeat="1" bonus_type="inapp_mana_x2"
        inapp_info_id="inapp4"/></P>)");
    w.config().setBool("inapp_mulx2_bonuses_enabled", true);
    w.config().setString("inapp4_x2", R"({"id":"mana3000_x2","what":"mana3000"})");
    w.opened = 40;
    const int64_t start = w.world.now;
    // The 21 ticks fall at 0, 5 and so on up to 100 s. The last one is still inside the window
    // because its end is included, so none of them may start the offer again.
    for (int i = 0; i <= 20; ++i) {  // a tick every 5 s for the whole window
        w.tick();
        w.world.now += 5;
    }
    EXPECT_EQ(w.offers->offers().at("auto_offer_gt_32_elements").timeStart, start);
    EXPECT_EQ(w.boxes, std::vector<std::string>{"inapp4"}) << "one box in one window";
    EXPECT_EQ(w.reloads, 1);
    // The loop left the clock at 105 s. It is put back to 101, the first second outside the
    // window, where the next tick must start a new one with its own box.
    w.world.now = start + 101;
    w.tick();
    EXPECT_EQ(w.offers->offers().at("auto_offer_gt_32_elements").timeStart, start + 101);
    EXPECT_EQ(w.boxes.size(), 2u) << "the next window has its box";
}

TEST(AutoOffersTest, AnOfferRunsFromItsStartToItsEndBothIncluded) {
    OffersWorld w(R"(<P><Offer id="auto_offer_gt_32_elements" period="60" bonus_type="discount"/></P>)");
    w.offers->startOffer("auto_offer_gt_32_elements", false);
    const int64_t start = w.world.now;
    // With a period of 60 the offer runs at start + 60 and no longer at start + 61. The clock is
    // also set to before the start, where the offer does not count yet.
    for (const auto& [at, running] : std::vector<std::pair<int64_t, bool>>{
             {start - 1, false}, {start, true}, {start + 60, true}, {start + 61, false}}) {
        w.world.now = at;
        EXPECT_EQ(w.offers->isRunning("auto_offer_gt_32_elements"), running) << at - start;
    }
}

TEST(AutoOffersTest, ADoubledManaOfferCountsOnlyWithItsDoubledProduct) {
    OffersWorld w(R"(<P>
      <Offer id="auto_offer_gt_32_elements" period="300" bonus_type="inapp_mana_x2" inapp_info_id="inapp4"/>
      <Offer id="auto_offer_gt_50_elements" period="100" bonus_type="inapp_mana_x2" inapp_info_id="inapp5"/>
      <Offer id="auto_offer_episode_unlock" period="50" bonus_type="inapp_discount_x2" inapp_info_id="inapp4"/>
    </P>)");
    w.config().setBool("inapp_mulx2_bonuses_enabled", true);
    w.offers->startOffer("auto_offer_gt_32_elements", true);
    // A doubled offer needs the text of the product with "_x2" added to its key. Without it
    // nothing is recorded, so the same call can succeed once the text is there.
    EXPECT_TRUE(w.started().empty()) << "no doubled product text";
    w.config().setString("inapp4_x2", R"({"id":"mana3000_x2","what":"mana3000"})");
    w.config().setString("inapp5_x2", R"({"id":"mana10000_x2","what":"mana10000"})");
    w.offers->startOffer("auto_offer_gt_32_elements", true);
    // The second argument asks for the box. This offer passes false and gets none, though it is of
    // the doubled-mana kind; the next one passes true and gets none because of its kind.
    w.offers->startOffer("auto_offer_gt_50_elements", false);
    w.offers->startOffer("auto_offer_episode_unlock", true);
    EXPECT_EQ(w.boxes, std::vector<std::string>{"inapp4"}) << "only doubled-mana offers have a box";
    EXPECT_EQ(w.reloads, 3) << "both doubled kinds reload the purchases";
    EXPECT_EQ(w.offers->getOfferKind("inapp4"), 2);
    EXPECT_EQ(w.offers->getOfferKind("inapp5"), 2);
    EXPECT_EQ(w.offers->getOfferKind("inapp3"), -1);
    // The offers end after 300, 100 and 50 s. The one with 50 s is a doubled discount and is left
    // out, so the nearest end among the doubled-mana offers is 100.
    EXPECT_EQ(w.offers->getX2OfferTimeLeft(), 100) << "the nearest end";
    EXPECT_TRUE(w.offers->doWeHaveOffers());
    // The text is looked at again on each question, so an offer that is already running stops
    // counting without it. That leaves the 300 s of inapp4.
    w.config().setString("inapp5_x2", "");
    EXPECT_EQ(w.offers->getOfferKind("inapp5"), -1) << "counts only while the text is there";
    EXPECT_EQ(w.offers->getX2OfferTimeLeft(), 300);
    EXPECT_EQ(w.offers->getX2ProductKey("inapp4"), "inapp4_x2");
    EXPECT_EQ(w.offers->getX2PackName("mana3000"), "x2_mana3000");
    // Switching the kind off takes effect at once on running offers: no time is left and the
    // product key comes back without "_x2".
    w.config().setBool("inapp_mulx2_bonuses_enabled", false);
    EXPECT_EQ(w.offers->getX2OfferTimeLeft(), 0);
    EXPECT_EQ(w.offers->getX2ProductKey("inapp4"), "inapp4");
}

TEST(AutoOffersTest, DoWeHaveOffersAlsoAsksTheActions) {
    OffersWorld w;
    EXPECT_FALSE(w.offers->doWeHaveOffers());
    // No offer was started, so the answer rests on the actions' time alone. Only a time above 0
    // counts.
    w.actionLeft = 30;
    EXPECT_TRUE(w.offers->doWeHaveOffers());
    w.actionLeft = -5;
    EXPECT_FALSE(w.offers->doWeHaveOffers());
}

TEST(AutoOffersTest, TheLargestRunningReductionWinsAndStaysWithinAHundredPercent) {
    OffersWorld w(R"(<P><Offer id="sale_a" period="100" bonus_type="discount"/>
      <Offer id="sale_b" period="200" bonus_type="discount"/><Offer id="sale_up" period="100" bonus_type="discount"/>
      <Offer id="sale_huge" period="100" bonus_type="discount"/><Offer id="no_pack" period="100" bonus_type="discount"/></P>)");
    // A discount offer takes its reductions from the pack that has the offer's own id. "no_pack"
    // has none and must not disturb the others.
    for (const char* name : {"sale_a", "sale_b", "sale_up", "sale_huge", "no_pack"}) w.offers->startOffer(name, false);
    // The reductions of -20 and -50 are not added up, the larger one wins, and the +15 of sale_up
    // does not weaken it. For the key, -150 is held at -100, so a price cannot fall below 0. A
    // good named in no pack, or a null pointer, gives 0.
    EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("hint1")), -50);
    EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("hint2")), -40);
    EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("key")), -100) << "clamped";
    EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("mana")), 0);
    EXPECT_EQ(w.offers->getShopDiscount(nullptr), 0);
    // The shop's items ask by the good's name.
    ShopOffers shop(w.offers.get(), nullptr);
    EXPECT_EQ(shop.getShopDiscount("hint2"), -40);
    EXPECT_EQ(shop.getShopDiscount("no_such_good"), 0);
    // After 150 s the offers with a period of 100 are over and sale_b with 200 still runs. Another
    // 100 s ends that one too.
    w.world.now += 150;
    EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("hint1")), -50) << "sale_b still runs";
    EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("hint2")), 0);
    w.world.now += 100;
    EXPECT_EQ(w.offers->getShopDiscount(&w.world.good("hint1")), 0);
}

TEST(AutoOffersTest, TheLowManaBoxConcernsInapp4AndComesBackWhileTheOfferRuns) {
    OffersWorld w(R"(<P><Offer id="auto_offer_lt_100_mp" period="100" bonus_type="inapp_mana_x2" inapp_info_id="inapp9"/>
      <Offer id="auto_offer_lt_100_mp4" period="100" bonus_type="inapp_mana_x2" inapp_info_id="inapp4"/></P>)");
    EXPECT_FALSE(w.offers->checkLowManaOffer());
    w.config().setBool("inapp_mulx2_bonuses_enabled", true);
    w.setMana(50);
    w.tick();
    // Neither inapp9 nor inapp4 has a doubled text here. The first offer of the group is recorded
    // all the same, while auto_offer_lt_100_mp4 with the same kind of bonus is not.
    EXPECT_EQ(w.started(), std::set<std::string>{"auto_offer_lt_100_mp"}) << "the group's own record needs no product";
    // The box is for inapp4, though the preset of the recorded offer names inapp9.
    EXPECT_EQ(w.boxes, std::vector<std::string>{"inapp4"});
    w.tick();
    EXPECT_EQ(w.boxes.size(), 1u) << "not again in the same window";
    // A tick shows the box once per window, but this call shows it again each time as long as the
    // offer runs. Its result tells the caller whether a box came.
    EXPECT_TRUE(w.offers->checkLowManaOffer());
    EXPECT_EQ(w.boxes.size(), 2u);
    // The window is over, and 500 mana lies above the limit, so the call has no reason to show the
    // box or to start anew.
    w.world.now += 101;
    w.setMana(500);
    EXPECT_FALSE(w.offers->checkLowManaOffer());
}

TEST(AutoOffersTest, NoEventIsConsumed) {
    OffersWorld w;
    // Registered after the offers, so it hears an event only if they let it pass. Two entries mean
    // that both events came through, while the offers still reacted to each.
    shoptest::EventRecorder later({"event_step_next_episode", "event_game_complete"});
    TypedGame quest("quest");
    for (const char* name : {"event_step_next_episode", "event_game_complete"}) {
        Event event(name, nullptr);
        event.setPayload(static_cast<Game*>(&quest));
        EXPECT_FALSE(EventDispatcher::instance()->dispatch(&event)) << name;
    }
    EXPECT_EQ(later.entries.size(), 2u);
    EXPECT_EQ(w.started().size(), 2u);
}

TEST(AutoOffersTest, TheSaveKeepsSixtyFourBitTimesAsPlainDecimals) {
    // Put in as b, a. The map sorts by name, so the text has a first and the written save does not
    // depend on the order in which offers started.
    std::map<std::string, AutoOfferWindow> offers = {{"b", {5000000000LL, 5000086400LL}}, {"a", {1700000000, 1700000100}}};
    const std::string text = AutoOffers::writeSave(offers);
    EXPECT_EQ(text,
              "<AutoOffers>\n\t<Offer id=\"a\" timeStart=\"1700000000\" timeEnd=\"1700000100\" />\n"
              "\t<Offer id=\"b\" timeStart=\"5000000000\" timeEnd=\"5000086400\" />\n</AutoOffers>\n");
    // Reading empties the map first, so the record "stale" must be gone afterwards.
    std::map<std::string, AutoOfferWindow> read = {{"stale", {1, 2}}};
    AutoOffers::readSave(text, read);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at("b").timeEnd, 5000086400LL);
    // Text that cannot be read leaves no record, and the two from before must be gone as well. The
    // check on the size leaves open whether a foreign root tag is accepted; if it is, a time that
    // is not a number reads as 0.
    for (const char* bad : {"", "<x", "<Other><Offer id=\"c\" timeStart=\"x\"/></Other>"}) {
        AutoOffers::readSave(bad, read);
        EXPECT_LE(read.size(), 1u) << bad;
        if (!read.empty()) EXPECT_EQ(read.at("c").timeStart, 0) << "a number that does not read is 0";
    }
}

TEST(AutoOffersTest, ARecordWhoseNameIsNoPlainTextIsDroppedSoTheSaveReadsBackTheSame) {
    // An ampersand can be escaped and comes back as it was. The character 3 is not allowed in XML
    // 1.0 even as a reference, so a name holding it could not be written again, and its record is
    // dropped while the one beside it stays.
    const std::string text = "<AutoOffers><Offer id=\"ok &amp; fine\" timeStart=\"1\" timeEnd=\"2\"/>"
                             "<Offer id=\"bad&#x03;a\" timeStart=\"3\" timeEnd=\"4\"/></AutoOffers>";
    std::map<std::string, AutoOfferWindow> read;
    AutoOffers::readSave(text, read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read.count("ok & fine"), 1u);
    std::map<std::string, AutoOfferWindow> again;
    AutoOffers::readSave(AutoOffers::writeSave(read), again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.at("ok & fine").timeEnd, 2);
}

TEST(AutoOffersTest, PresetsReadTheirDefaultsAndALaterOneReplacesTheEarlier) {
    // The name of the root tag plays no part. The second "o" replaces the first as a whole, so the
    // period is 20 and not 10, and a repeat of 3 simply means yes.
    OffersWorld w(R"(<Anything><Offer id="o" period="10" bonus_type="discount"/>
      <Offer id="o" period="20" repeat="3" bonus_type="inapp_mana_x2" inapp_info_id="inapp2"/>
      <Offer id="bare"/><Offer id="odd" period="-5" bonus_type="surprise"/></Anything>)");
    const AutoOfferPreset o = w.offers->getPreset("o");
    EXPECT_EQ(o.period, 20);
    EXPECT_TRUE(o.repeat);
    EXPECT_EQ(o.inapp_info_id, "inapp2");
    EXPECT_EQ(o.kind, AutoOfferKind::DoubledMana);
    const AutoOfferPreset odd = w.offers->getPreset("odd");
    // A negative period is read as 0, the same as a missing one or a missing preset. No offer
    // starts with a period of 0, which is why both "bare" and "odd" leave no record below.
    EXPECT_EQ(odd.period, 0) << "a negative period never starts";
    EXPECT_EQ(odd.kind, AutoOfferKind::None);
    EXPECT_EQ(w.offers->getPreset("missing").period, 0);
    w.offers->startOffer("bare", false);
    w.offers->startOffer("odd", false);
    EXPECT_TRUE(w.started().empty());
}

// takeSaleOffer() hands out the kind, name and JSON that ActionNotification::postSale() takes:
// false asks for the shop sale, true for the bank sale. Each is given once per window, and the two
// are counted apart.
TEST(AutoOffersTest, EachSaleBoxComesOncePerOfferWindow) {
    OffersWorld w(R"(<P><Offer id="sale_a" period="100" repeat="1" bonus_type="discount"/>
      <Offer id="auto_offer_gt_50_elements" period="100" bonus_type="inapp_mana_x2" inapp_info_id="inapp4"/></P>)");
    w.config().setBool("inapp_mulx2_bonuses_enabled", true);
    w.config().setString("inapp4_x2", R"({"id":"mana3000_x2","what":"mana3000"})");
    SaleOffer sale;
    EXPECT_FALSE(w.offers->takeSaleOffer(false, sale));
    w.offers->startOffer("sale_a", false);
    w.offers->startOffer("auto_offer_gt_50_elements", false);
    ASSERT_TRUE(w.offers->takeSaleOffer(false, sale));
    EXPECT_EQ(sale.kind, 1);
    // sale_a cuts hint1 by 20 and hint2 by 40 percent, and the sale shows the good with the larger
    // cut.
    EXPECT_EQ(sale.name, "hint2") << "the largest reduction";
    EXPECT_NE(sale.json.find("-40"), std::string::npos) << sale.json;
    EXPECT_FALSE(w.offers->takeSaleOffer(false, sale)) << "once per window";
    ASSERT_TRUE(w.offers->takeSaleOffer(true, sale));
    EXPECT_EQ(sale.kind, 2);
    EXPECT_EQ(sale.name, "inapp4");
    // The JSON is the text of the doubled product, while the name stays the plain key inapp4.
    EXPECT_NE(sale.json.find("mana3000_x2"), std::string::npos) << sale.json;
    EXPECT_FALSE(w.offers->takeSaleOffer(true, sale));
    w.world.now += 101;
    // The preset repeats and its 100 s are over, so this call opens a new window, and the sale can
    // be taken once more.
    w.offers->startOffer("sale_a", false);
    EXPECT_TRUE(w.offers->takeSaleOffer(false, sale)) << "a new window";
}

// The doubled-mana box over a small layout of its labels.
class MessageBoxX2Test : public ::testing::Test {
  protected:
    MessageBoxX2Test()
        : w(R"(<P><Offer id="auto_offer_gt_32_elements" period="100" bonus_type="inapp_mana_x2" inapp_info_id="inapp4"/></P>)") {
        // The labels start with texts of their own, so a test can tell a label that was filled
        // from one that was left as loaded.
        host.files["x2.xml"] = R"(<Dialog name="x2" width="400" height="300">
  <Widget name="prices"><Text name="old_price" text="OLD"/><Text name="new_price" text="NEW"/></Widget>
  <Text name="sale" text="SALE"/>
  <Button name="middle" x="150" y="220" width="100" height="50"/>
  <Button name="close" x="350" y="0" width="40" height="40"/>
</Dialog>)";
        w.config().setBool("inapp_mulx2_bonuses_enabled", true);
        w.config().setString("inapp4", R"({"id":"mana3000","what":"mana3000"})");
        // The plain product leads to the pack with 3000 mana and the doubled one to 6000. The two
        // numbers in the box come from these packs.
        w.config().setString("inapp4_x2", R"({"id":"mana3000_x2","what":"x2_mana3000"})");
        // The box gets only a layout and a product key, so it has to find the offers through this
        // pointer. The destructor clears it before the world with the offers goes away.
        AutoOffers::setCurrent(w.offers.get());
    }
    ~MessageBoxX2Test() override { AutoOffers::setCurrent(nullptr); }
    std::string label(MessageBoxX2& box, const char* name) {
        auto* found = dynamic_cast<Label*>(box.findChild(name, true));
        return found != nullptr ? found->getText() : "(none)";
    }

    shoptest::ShopHost host;
    OffersWorld w;
};

TEST_F(MessageBoxX2Test, ShowsThePlainAndTheDoubledManaWhileTheOfferRuns) {
    MessageBoxX2 idle("x2.xml", "inapp4");
    idle.refresh();
    // Without a running offer the box leaves its labels alone, even though the doubled product is
    // configured.
    EXPECT_EQ(label(idle, "old_price"), "OLD") << "as loaded without an offer";
    // Started without asking for a box, as the test builds its own. A new box is made afterwards
    // because the first one was refreshed before the offer ran.
    w.offers->startOffer("auto_offer_gt_32_elements", false);
    MessageBoxX2 box("x2.xml", "inapp4");
    box.refresh();
    EXPECT_EQ(label(box, "old_price"), "3000");
    EXPECT_EQ(label(box, "new_price"), "6000");
    // 6000 instead of 3000 mana is 3000 more, which is 100 percent of the plain amount.
    EXPECT_EQ(label(box, "sale"), "Bonus 100%");
}

TEST_F(MessageBoxX2Test, AnyButtonButCloseLeadsToTheBank) {
    for (const char* name : {"middle", "close"}) {
        MessageBoxX2 box("x2.xml", "inapp4");
        box.refresh();
        // Emptied after the refresh, so that the list holds only what the click itself opens. No
        // offer runs in this test, so the way to the bank does not depend on one.
        host.layouts.clear();
        box.buttonClicked(dynamic_cast<JButton*>(box.findChild(name, true)));
        EXPECT_EQ(host.layouts, std::string(name) == "close" ? std::vector<std::string>{}
                                                             : std::vector<std::string>{"ShopMoney"})
            << name;
    }
}

}  // namespace
